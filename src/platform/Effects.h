#pragma once
// Particle effects and animation controllers.
//
// A ParticleSystem simulates its particles on the CPU in game time (so effects freeze with the game);
// the renderer draws them as camera-facing billboards. An Animator holds named boolean parameters and
// drives a procedural motion of its object from them.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Random.h"

namespace sw {

struct ParticleDesc {
    // Particles per second while emitting, plus a burst at play().
    float rate = 0;
    int burst = 10;
    float lifetime = 1;
    float speed = 2;
    // Spread of the initial direction around the object's forward, in degrees (180 = all around).
    float spread = 25;
    float startSize = 0.4f;
    float endSize = 1.2f;
    Color startColor = Color::white();
    Color endColor = Color::white().withAlpha(0);
    Vec3 gravity{};
    // Drawn additively (flashes) rather than blended (smoke).
    bool additive = false;
    // Stop emitting by itself after this many seconds (0 = only when stopped).
    float duration = 0;
    bool playOnStart = false;
    // Not 0: the particles' scatter comes from a generator of the system's own, seeded with this, not
    // from the runtime's random source, so that an effect no rule asks for never shifts the game's draws.
    std::uint64_t ownSeed = 0;
};

struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age;
    float lifetime;
};

class ParticleSystem : public Component {
public:
    explicit ParticleSystem(ParticleDesc desc = {}) : desc_(desc) {}
    // Starts emitting (with a burst), and so do the particle systems on child objects.
    void play();
    // Stops emitting, here and on child objects; particles already out live their time.
    void stop();
    int playCount() const { return plays_; }
    const std::vector<Particle>& particles() const { return particles_; }
    const ParticleDesc& desc() const { return desc_; }

    void onStart() override;
    void onFrame() override;

private:
    void spawn(int count);
    ParticleDesc desc_;
    std::optional<Random> own_;
    std::vector<Particle> particles_;
    bool emitting_ = false;
    float emitted_ = 0;
    float playTime_ = 0;
    int plays_ = 0;
};

class Animator;
// A procedural clip: poses the animated object from the controller's parameters. `dt` is game time.
using AnimatorMotion = std::function<void(Animator& animator, Transform& transform, float dt)>;

class Animator : public Component {
public:
    explicit Animator(AnimatorMotion motion = nullptr) : motion_(std::move(motion)) {}

    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    // Game seconds since the parameter last changed (motions ease in from it).
    float timeInState(std::string_view name) const;
    const std::map<std::string, bool, std::less<>>& parameters() const { return params_; }

    void onFrame() override;

    // Scratch space for motions: the pose they started from, a phase.
    Vec3 restPosition{};
    Quat restRotation{};
    bool restTaken = false;

private:
    AnimatorMotion motion_;
    std::map<std::string, bool, std::less<>> params_;
    std::map<std::string, float, std::less<>> since_;
};

} // namespace sw
