#pragma once
// The navigation mesh and the agents that follow it.
//
// The mesh of a scene with a NavMeshSurface is baked once, after the scene's creation hooks and before
// any onStart(): the surface's square minus every collider marked navObstacle, padded by the agent
// radius. An agent without a mesh logs one error and stands still.

#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace sw {

class Runtime;
class Scene;

// Marks the walkable square of a scene (the sea), at height y = 0.
class NavMeshSurface : public Component {
public:
    NavMeshSurface(float minXZ, float maxXZ, float agentRadius) : min_(minXZ), max_(maxXZ), radius_(agentRadius) {}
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

class NavMeshAgent : public Component {
public:
    explicit NavMeshAgent(NavMeshAgentDesc desc = {}) : desc_(desc) {}

    // Plans a path to the point, or to the nearest reachable point. Does not clear isStopped.
    bool setDestination(Vec3 point);
    Vec3 destination() const { return destination_; }
    bool isStopped() const { return stopped_; }
    void setStopped(bool stopped) { stopped_ = stopped; }
    bool hasPath() const { return !corners_.empty(); }
    Vec3 velocity() const { return velocity_; }
    float speed() const { return desc_.speed; }
    void setSpeed(float s) { desc_.speed = s; }
    float angularSpeed() const { return desc_.angularSpeed; }
    float acceleration() const { return desc_.acceleration; }
    float radius() const { return desc_.radius; }
    const std::vector<Vec3>& path() const { return corners_; }

    void onFrame() override;

private:
    NavMeshAgentDesc desc_;
    Vec3 destination_{};
    Vec3 velocity_{};
    std::vector<Vec3> corners_;
    bool stopped_ = false;
    bool reportedNoMesh_ = false;
    double lastPlan_ = -1;
    bool replanWanted_ = false;
};

class Navigation {
public:
    explicit Navigation(Runtime& runtime);
    ~Navigation();

    // Bakes the scene's mesh when it has a NavMeshSurface; otherwise drops any old mesh.
    void bake(Scene& scene);
    bool hasMesh() const;
    // A path from start to the nearest reachable point of goal, as corner points (the last one is the
    // end). Empty when there is no mesh.
    std::vector<Vec3> findPath(Vec3 start, Vec3 goal);
    // The nearest point on the mesh, or the point itself without a mesh.
    Vec3 nearestPoint(Vec3 p);
    void clear();

    struct Impl;

private:
    Runtime& runtime_;
    std::unique_ptr<Impl> impl_;
};

} // namespace sw
