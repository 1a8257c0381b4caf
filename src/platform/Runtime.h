#pragma once
// The runtime: owns the services, the active scene and the frame loop.
//
// One frame, in order (frame()):
//   1. input: key transitions are latched; pointer events hit-test the UI and run button handlers;
//   2. onStart() of every component that is due;
//   3. physics advances by the frame's game time in fixed steps; contact hooks are delivered;
//   4. onFrame() of every active component, in scene order;
//   5. delayed calls and routine steps whose game-time wait has run out, in due order;
//   6. end of frame: destructions take effect, then a requested scene load, then the profile is
//      committed if a write changed it (Prefs::commit).
// Rendering (window backend only) follows, outside the runtime.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Ref.h"

// The services are only named here: a file that uses one includes its header (platform/Time.h for
// time(), and so on), so a change to one service rebuilds only its users.
namespace sw {

class Audio;
class Component;
class Haptics;
class Input;
class Log;
class Navigation;
class Physics;
class Prefs;
class Random;
struct RenderSettings;
class Scene;
class Scenes;
class Share;
class Time;
class Ui;
struct KnownKey;

struct RuntimeConfig {
    // Seeds the play stream, and is the world seed of the first sea generated. Unset: the play stream
    // is seeded from the clock and every sea gets a fresh seed.
    std::optional<std::uint64_t> seed;
    // Empty: an in-memory profile that never touches the disk.
    std::filesystem::path profile;
    // The keys the game reads and their kinds (Prefs::open); the table outlives the runtime.
    std::span<const KnownKey> profileKeys;
    // Programmer errors abort in debug builds unless this is false (the test harness records them).
    bool abortOnProgrammerError = true;
};

class Runtime {
public:
    explicit Runtime(RuntimeConfig config = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Time& time() { return *time_; }
    Input& input() { return *input_; }
    Physics& physics() { return *physics_; }
    Navigation& navigation() { return *navigation_; }
    Prefs& prefs() { return *prefs_; }
    Scenes& scenes() { return *scenes_; }
    // The play stream: enemy launches and wandering, damage, chest kinds, cannon sounds.
    Random& random() { return *random_; }
    // The sea's own stream: islands, wrecks, their dressing and the voyages' islands draw from it, and
    // nothing else does, so the same world seed always gives the same sea whatever the player does.
    Random& worldRandom() { return *worldRandom_; }
    // The seed of the sea now in play: what the last newWorld() seeded worldRandom() with.
    std::uint64_t worldSeed() const { return worldSeed_; }
    // The seed the next newWorld() uses (--seed, the daily voyage, a shared code). Without one,
    // newWorld() draws a fresh seed from the play stream, so a seeded run still replays exactly.
    void setWorldSeed(std::uint64_t seed) { pendingWorldSeed_ = seed; }
    // Called by a scene that generates a sea, before its creation hooks run: seeds worldRandom() from
    // the seed set for it, or from a fresh one.
    void newWorld();
    Log& log() { return *log_; }
    Audio& audio() { return *audio_; }
    Haptics& haptics() { return *haptics_; }
    // Where a shared text goes (the clipboard, the share sheet; headless: kept for tests).
    Share& share() { return *share_; }
    Ui& ui() { return *ui_; }
    // The player's render scale and shadows, which the window backend applies each frame.
    RenderSettings& renderSettings() { return *renderSettings_; }
    // The active scene, or nullptr before the first load.
    Scene* scene() const;

    // Runs one whole frame that lasted `realSeconds` of real time (steps 1 to 6).
    void frame(double realSeconds);
    // Replaces the active scene at once (start-up and tests). False for an unknown name.
    bool loadNow(std::string_view name);
    // Commits the profile; called on an orderly exit.
    void shutdown();

    // Schedules `fn` after `delaySeconds` of game time on behalf of `owner`; dies with the owner.
    void schedule(Component& owner, double delaySeconds, std::function<void()> fn);
    // Number of delayed calls and routine steps waiting.
    std::size_t pendingCalls() const { return calls_.size(); }

    // A broken scene reference, an unknown method name: one error line, then an assertion in debug
    // builds unless the config turned it off.
    void programmerError(std::string_view message);
    int programmerErrors() const { return programmerErrors_; }

    // Replaces the audio backend (the window build plays through OpenAL).
    void setAudio(std::unique_ptr<Audio> audio);
    // Replaces the vibration backend (the window build plays on its controllers); the player's on/off
    // switch carries over.
    void setHaptics(std::unique_ptr<Haptics> haptics);
    // Replaces the sharing backend (the window build's clipboard or the page's share sheet).
    void setShare(std::unique_ptr<Share> share);

private:
    struct Call {
        double due;
        std::uint64_t order;
        Ref<Component> owner;
        std::function<void()> fn;
    };
    void runDueCalls();
    void applySceneLoad();
    void buildScene(const std::string& name);
    void dropDeadCalls();

    // Built in this order, torn down in the reverse one.
    RuntimeConfig config_;
    std::unique_ptr<Log> log_;
    std::unique_ptr<Time> time_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Random> worldRandom_;
    std::optional<std::uint64_t> pendingWorldSeed_;
    std::uint64_t worldSeed_ = 0;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<Ui> ui_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<Navigation> navigation_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Haptics> haptics_;
    std::unique_ptr<Share> share_;
    std::unique_ptr<RenderSettings> renderSettings_;
    std::unique_ptr<Scenes> scenes_;
    std::vector<Call> calls_;
    std::uint64_t callOrder_ = 0;
    int programmerErrors_ = 0;
};

} // namespace sw
