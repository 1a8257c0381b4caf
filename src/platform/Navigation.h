#pragma once
// The navigation mesh and the agents that follow it.
//
// The mesh of a scene with a NavMeshSurface is baked once, after the scene's creation hooks and before
// any onStart(): the surface's square minus every active collider marked navObstacle, padded by the
// surface's agent radius. An agent without a mesh (none baked, or the bake failed) stands still; the
// scene logs one error for it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace sw {

class Runtime;
class Scene;

// Marks the walkable square of a scene (the sea), at height y = 0.
class NavMeshSurface : public Component {
public:
    NavMeshSurface(float minXZ, float maxXZ, float agentRadius)
        : min_(minXZ), max_(maxXZ), radius_(agentRadius) {}
    float minimum() const { return min_; }
    float maximum() const { return max_; }
    float agentRadius() const { return radius_; }

private:
    float min_, max_, radius_;
};

struct NavMeshAgentDesc {
    float speed = 3.5f;
    // Degrees per second.
    float angularSpeed = 120;
    float acceleration = 8;
    float radius = 1;
    // How close counts as arrived at an intermediate corner.
    float stoppingDistance = 0;
};

// Moves its object along a path on the mesh at its speed (accelerating and braking at its acceleration),
// turns it towards its direction of travel at its angular speed, and lands exactly on the end of the
// path. Moves by game time, in onFrame().
class NavMeshAgent : public Component {
public:
    // A destination renewed sooner than this after a full search bends the end of the current path
    // instead of searching again (a chase); the full search follows once the interval is over.
    static constexpr double kReplanInterval = 0.25;

    explicit NavMeshAgent(NavMeshAgentDesc desc = {}) : desc_(desc) {}

    // Heads for the point, or for the nearest reachable point of the mesh when the point is off it or
    // cannot be reached. Does not clear isStopped. False when there is no mesh.
    bool setDestination(Vec3 point);
    Vec3 destination() const { return destination_; }
    bool isStopped() const { return stopped_; }
    void setStopped(bool stopped) { stopped_ = stopped; }
    bool hasPath() const { return !corners_.empty(); }
    Vec3 velocity() const { return velocity_; }
    float speed() const { return desc_.speed; }
    float angularSpeed() const { return desc_.angularSpeed; }
    float acceleration() const { return desc_.acceleration; }
    float radius() const { return desc_.radius; }
    const std::vector<Vec3>& path() const { return corners_; }

    void onFrame() override;

private:
    // A full search from here to the destination.
    bool plan();

    NavMeshAgentDesc desc_;
    Vec3 destination_{};
    Vec3 velocity_{};
    float currentSpeed_ = 0;
    std::vector<Vec3> corners_;
    bool stopped_ = false;
    // Game time of the last full search, or -1.
    double lastPlan_ = -1;
    bool replanWanted_ = false;
};

class Navigation {
public:
    explicit Navigation(Runtime& runtime);
    ~Navigation();

    // Bakes the scene's mesh when it has a NavMeshSurface; otherwise drops any old mesh. A failed bake
    // logs one error line and leaves no mesh.
    void bake(Scene& scene);
    bool hasMesh() const;
    // A path from start to the nearest reachable point of goal, as corner points: the first is where
    // the path starts on the mesh, the last is its end (goal's x and z exactly when goal lies on the
    // mesh). Empty when there is no mesh.
    std::vector<Vec3> findPath(Vec3 start, Vec3 goal);
    // The nearest point on the mesh, or the point itself without a mesh.
    Vec3 nearestPoint(Vec3 p);
    // Whether the straight line from `from` to the nearest mesh point of `to` stays on the mesh; `end`
    // receives that point. False without a mesh.
    bool lineOfSight(Vec3 from, Vec3 to, Vec3& end);
    // Full path searches run since the runtime started (agents, findPath).
    std::uint64_t pathSearches() const;
    // An agent found no mesh: logs one error line per scene (none more when the bake already failed).
    void reportMissingMesh(std::string_view agentName);
    void clear();

    struct Impl;

private:
    // Logs the one error line of a failed bake; agents then log nothing more.
    void bakeFailed(const Scene& scene, const std::string& why);
    Runtime& runtime_;
    std::unique_ptr<Impl> impl_;
    bool failed_ = false;
    bool reported_ = false;
    std::uint64_t searches_ = 0;
};

} // namespace sw
