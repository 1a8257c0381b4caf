#pragma once
// The scene-test harness: a headless runtime with a temporary profile and a seed, driven through the
// same input paths a player uses.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Ui.h"

namespace sw::test {

// A new, empty folder under the system's temp folder, named `prefix` and a random tail, so that two runs
// of the tests at once never share one (under node every WebAssembly run has the same process id).
std::filesystem::path freshTempDir(const std::string& prefix);

class Harness {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    struct Config {
        std::uint64_t seed = 1;
        // Register the game's scenes ("Menu", "Game", "Store", ...).
        bool gameScenes = true;
        // Start from the class-wide state of a fresh process.
        bool resetState = true;
        // Keep the profile of an earlier harness (a new process reading the same file).
        std::filesystem::path profile;
    };

    Harness();
    explicit Harness(Config config);
    // Scene tests that need only the runtime, not the game's scenes.
    static Config bare() {
        Config c;
        c.gameScenes = false;
        return c;
    }
    ~Harness();

    Runtime& runtime() { return *runtime_; }
    Scene& scene();
    const std::filesystem::path& profilePath() const { return profile_; }

    // Loads a registered scene at once, or builds a fixture scene from a function.
    void load(std::string_view name);
    void loadFixture(std::function<void(Scene&)> build, std::string name = "Fixture");

    // Steps `frames` frames of `dt` real seconds each.
    void step(int frames = 1, double dt = kFrame);
    // Steps frames of `dt` until `seconds` of game time have passed (at most maxFrames).
    void advance(double seconds, double dt = kFrame, int maxFrames = 1000000);

    void holdKey(Key key, bool held = true) { runtime_->input().setKey(key, held); }
    // Taps a key: down in one frame, up in the next.
    void tapKey(Key key);

    // Puts a finger on the joystick at `path` and drags it to the reading (x right, y up, -1..1);
    // (0, 0) lifts the finger. The joystick sees the move in the next frame.
    void pushJoystick(Vec2 reading, std::string_view path = {});
    // Presses and releases the button at `path` through pointer events; steps the frames that needs.
    void press(std::string_view path, std::int64_t finger = 1);
    // Puts a finger down or up at a canvas point (several fingers at once).
    void fingerDown(std::int64_t finger, Vec2 canvasPoint);
    void fingerMove(std::int64_t finger, Vec2 canvasPoint);
    void fingerUp(std::int64_t finger, Vec2 canvasPoint);

    GameObject& object(std::string_view path);
    std::string text(std::string_view path);
    Vec2 centreOf(std::string_view path);

private:
    Config config_;
    std::filesystem::path dir_;
    std::filesystem::path profile_;
    std::unique_ptr<Runtime> runtime_;
    std::int64_t joystickFinger_ = 900;
    bool joystickDown_ = false;
    std::string joystickPath_;
};

} // namespace sw::test
