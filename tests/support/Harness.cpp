/*
 * Runs the game headless for tests by turning their calls into frames and input events on a
 * Runtime with its own temporary folder. Construction goes from folder to class-wide reset,
 * profile path, runtime and scenes, and destruction takes the runtime down before the folder. The
 * finger calls and pushJoystick only hand over events, which a later step makes visible, while
 * press and tapKey step frames themselves. Lookups throw with the path in the message, so a
 * misspelt name fails at once and not through a null pointer.
 */
#include "support/Harness.h"

#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

#include "core/ProfileKeys.h"
#include "platform/ClassWide.h"
#include "scenes/Scenes.h"

namespace sw::test {

std::filesystem::path freshTempDir(const std::string& prefix) {
    std::string name = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp creates the folder and overwrites the six X characters in place, so name holds the
    // real path afterwards.
    if (!::mkdtemp(name.data())) {
        throw std::runtime_error("cannot make a folder like " + name);
    }
    return name;
}

Harness::Harness() : Harness(Config{}) {}

Harness::Harness(Config config) : config_(std::move(config)), dir_(freshTempDir("saltwind-test")) {
    if (config_.resetState) {
        resetClassWideState();
    }
    // A profile passed in is used where it lies. The default one sits in this harness's own folder
    // and is deleted with it, so a harness whose profile is shared must outlive the one reading
    // it.
    profile_ = config_.profile.empty() ? dir_ / "profile.json" : config_.profile;
    RuntimeConfig rc;
    rc.seed = config_.seed;
    rc.profile = profile_;
    rc.profileKeys = knownProfileKeys();
    rc.abortOnProgrammerError = false;
    runtime_ = std::make_unique<Runtime>(rc);
    runtime_->log().capture(true);
    runtime_->log().echo(false);
    if (config_.gameScenes) {
        registerScenes(*runtime_);
    }
}

Harness::~Harness() {
    // As a member, the runtime would otherwise be destroyed after this body, when its folder was
    // already gone.
    runtime_.reset();
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing, which matters because an
    // exception leaving a destructor ends the program.
    std::filesystem::remove_all(dir_, ec);
}

Scene& Harness::scene() {
    if (!runtime_->scene()) {
        throw std::logic_error("no scene loaded");
    }
    return *runtime_->scene();
}

void Harness::load(std::string_view name) {
    if (!runtime_->loadNow(name)) {
        throw std::invalid_argument("no scene named " + std::string(name));
    }
}

void Harness::loadFixture(std::function<void(Scene&)> build, std::string name) {
    runtime_->scenes().add(name, std::move(build));
    load(name);
}

void Harness::step(int frames, double dt) {
    for (int i = 0; i < frames; ++i) {
        runtime_->frame(dt);
    }
}

void Harness::advance(double seconds, double dt, int maxFrames) {
    // The small slack absorbs rounding: sixty frames of 1/60 may add up to a hair under 1 and
    // would otherwise cost an extra frame. maxFrames ends the loop even if game time stands still.
    double end = runtime_->time().time() + seconds - 1e-9;
    for (int i = 0; i < maxFrames && runtime_->time().time() < end; ++i) {
        runtime_->frame(dt);
    }
}

void Harness::tapKey(Key key) {
    holdKey(key, true);
    step();
    holdKey(key, false);
    step();
}

GameObject& Harness::object(std::string_view path) {
    GameObject* o = scene().find(path);
    if (!o) {
        throw std::invalid_argument("no object at " + std::string(path));
    }
    return *o;
}

std::string Harness::text(std::string_view path) {
    auto* t = object(path).getComponent<Text>();
    if (!t) {
        throw std::invalid_argument("no text at " + std::string(path));
    }
    return t->text;
}

Vec2 Harness::centreOf(std::string_view path) {
    // Brings the rectangles up to date first, since the scene may have changed since the last
    // frame.
    runtime_->ui().layout();
    auto* rt = object(path).getComponent<RectTransform>();
    if (!rt) {
        throw std::invalid_argument("no rectangle at " + std::string(path));
    }
    return rt->rect().centre();
}

void Harness::fingerDown(std::int64_t finger, Vec2 p) {
    runtime_->input().pointer({PointerEvent::Kind::Down, finger, runtime_->ui().toScreen(p)});
}

void Harness::fingerMove(std::int64_t finger, Vec2 p) {
    runtime_->input().pointer({PointerEvent::Kind::Move, finger, runtime_->ui().toScreen(p)});
}

void Harness::fingerUp(std::int64_t finger, Vec2 p) {
    runtime_->input().pointer({PointerEvent::Kind::Up, finger, runtime_->ui().toScreen(p)});
}

void Harness::press(std::string_view path, std::int64_t finger) {
    // Measured once, so the finger lifts where it went down even if the button moves in between.
    Vec2 c = centreOf(path);
    fingerDown(finger, c);
    step();
    fingerUp(finger, c);
    step();
}

void Harness::pushJoystick(Vec2 reading, std::string_view path) {
    // The path is remembered, so later calls without one keep using the same joystick until
    // another path is given.
    if (joystickPath_.empty() || !path.empty()) {
        if (!path.empty()) {
            joystickPath_ = std::string(path);
        } else {
            // The first joystick of the scene.
            for (const auto& o : scene().objects()) {
                if (o->getComponent<Joystick>()) {
                    joystickPath_ = o->path();
                    break;
                }
            }
        }
    }
    runtime_->ui().layout();
    auto* rt = object(joystickPath_).getComponent<RectTransform>();
    Vec2 c = rt->rect().centre();
    float radius = std::min(rt->rect().w, rt->rect().h) * 0.5f;
    if (reading.x == 0 && reading.y == 0) {
        // Centring a stick that is not held sends no event, so repeated (0, 0) calls are harmless.
        if (joystickDown_) {
            fingerUp(joystickFinger_, c);
            joystickDown_ = false;
        }
        return;
    }
    if (!joystickDown_) {
        fingerDown(joystickFinger_, c);
        joystickDown_ = true;
    }
    // Canvas y grows downwards while the reading's y grows upwards, hence the minus. On a 240 by
    // 240 stick the radius is 120, so (0.5, 1) puts the finger 60 right of the centre and 120
    // above it.
    fingerMove(joystickFinger_, {c.x + reading.x * radius, c.y - reading.y * radius});
}

} // namespace sw::test
