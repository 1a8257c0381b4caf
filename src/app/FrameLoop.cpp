#include "app/FrameLoop.h"

#include <cmath>
#include <thread>

#include "app/ReplayDesk.h"
#include "platform/Audio.h"
#include "platform/Prefs.h"
#include "platform/Render.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Window.h"

namespace sw {

FrameLoop::FrameLoop(Runtime& runtime, Window& window, LoopOptions options)
    : runtime_(runtime), window_(window), options_(std::move(options)) {
    // A phone or a desktop may end a program in the background without a word: what was earned so
    // far is on disk before that.
    window_.onBackground([&runtime] { runtime.prefs().save(); });
}

bool FrameLoop::step() {
    if (options_.stop && *options_.stop) {
        return false;
    }
    if (!window_.pumpEvents(runtime_)) {
        return false;
    }
    double dt = options_.fixedStep;
    if (dt <= 0) {
        Clock::time_point now = Clock::now();
        dt = static_cast<double>(std::chrono::duration_cast<std::chrono::microseconds>(now - last_).count()) /
             1e6;
        // The microseconds not counted in this frame go to the next one.
        last_ += std::chrono::microseconds(std::llround(dt * 1e6));
    }
    ReplayDesk* replays = options_.replays;
    if (replays && replays->playing()) {
        replays->step();
    } else {
        if (options_.beforeFrame && !options_.beforeFrame()) {
            return false;
        }
        runtime_.frame(dt);
        if (options_.afterFrame) {
            options_.afterFrame();
        }
        if (replays) {
            replays->afterLiveFrame();
        }
    }
    const long frame = frame_++;
    bool lastFrame = options_.frames && frame + 1 >= *options_.frames;
    if (options_.drawFirstAndLastOnly && frame != 0 && !lastFrame) {
        // Not drawn: the game steps on.
    } else if (window_.minimised()) {
        // Nothing to see: do not spin.
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    } else {
        if (replays) {
            replays->beforeDraw();
        }
        window_.render(runtime_);
        if (replays) {
            replays->afterDraw();
        }
#ifndef __EMSCRIPTEN__
        if (lastFrame && !options_.screenshot.empty()) {
            error_ = window_.writePng(options_.screenshot);
        }
#endif
        window_.present();
    }
    followCameraWithListener(runtime_);
    return !lastFrame;
}

std::string FrameLoop::run() {
    while (step()) {
    }
    return error_;
}

void followCameraWithListener(Runtime& runtime) {
    Scene* scene = runtime.scene();
    if (!scene) {
        return;
    }
    for (const auto& o : scene->objects()) {
        if (!o->activeInHierarchy() || o->destroyPending()) {
            continue;
        }
        if (auto* cam = o->getComponent<Camera>(); cam && cam->enabled()) {
            runtime.audio().update(o->transform().position(), o->transform().rotation());
            return;
        }
    }
}

} // namespace sw
