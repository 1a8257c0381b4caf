#include "app/FrameLoop.h"

#include <cmath>
#include <thread>

#include "app/ReplayDesk.h"
#include "platform/Audio.h"
#include "platform/Prefs.h"
#include "platform/Render.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Window.h"

namespace sw {

namespace {

// What the enabled cameras of the active scene show, as far as drawing them goes.
ViewMotion viewMotion(Runtime& runtime) {
    Scene* scene = runtime.scene();
    if (!scene) {
        return ViewMotion::None;
    }
    bool any = false, live = false;
    for (const auto& o : scene->objects()) {
        if (!o->activeInHierarchy() || o->destroyPending()) {
            continue;
        }
        if (auto* cam = o->getComponent<Camera>(); cam && cam->enabled()) {
            any = true;
            live = live || !cam->desc().backdrop;
        }
    }
    if (!any) {
        return ViewMotion::None;
    }
    if (runtime.time().timeScale() <= 0) {
        return ViewMotion::Still;
    }
    return live ? ViewMotion::Live : ViewMotion::Backdrop;
}

} // namespace

FrameLoop::FrameLoop(Runtime& runtime, Window& window, LoopOptions options)
    : runtime_(runtime), window_(window), options_(std::move(options)),
      paced_(options_.paced && options_.fixedStep <= 0 && window_.onScreen()) {
    // A phone or a desktop may end a program in the background without a word: what was earned so
    // far is on disk before that.
    window_.onBackground([&runtime] { runtime.prefs().save(); });
}

bool FrameLoop::step() {
    if (options_.stop && *options_.stop) {
        return false;
    }
    if (paced_ && !due()) {
        return true;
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
    // A recording is laid out for the window from before the pacer looks at what would be drawn.
    if (replays) {
        replays->beforeDraw();
    }
    if (options_.drawFirstAndLastOnly && frame != 0 && !lastFrame) {
        // Not drawn: the game steps on.
    } else if (paced_ ? !drawWanted() : window_.minimised()) {
        // Nothing new to see (a paced loop waits in due()); an unpaced one must not spin.
        if (!paced_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
    } else {
        ++drawn_;
        window_.render(runtime_);
#ifndef __EMSCRIPTEN__
        if (lastFrame && !options_.screenshot.empty()) {
            error_ = window_.writePng(options_.screenshot);
        }
#endif
        window_.present();
    }
    if (replays) {
        replays->afterDraw();
    }
    followCameraWithListener(runtime_);
    return !lastFrame;
}

double FrameLoop::now() const {
    return std::chrono::duration<double>(Clock::now() - start_).count();
}

bool FrameLoop::due() {
    double t = now();
    double hz = window_.refreshRate();
    if (hz <= 0) {
        display_.tick(t);
        hz = display_.hz();
    }
    RenderSettings& settings = runtime_.renderSettings();
    governor_.configure(settings.frameRate, hz);
    governor_.firstStep(window_.firstPaceStep());
    governor_.floorCost(window_.paceFloorCost());
    settings.settledRate = settings.frameRate == FrameRate::Auto && governor_.settled()
                               ? static_cast<int>(std::lround(governor_.rate()))
                               : 0;
    bool busy = idle_.busy(t);
    skipper_.setRates(hz, busy ? governor_.rate() : IdleDraw::kIdleHz);
    // A busy loop holds its rate whatever comes; an idle one answers input at once.
    if (!skipper_.due(t) && !window_.wait(skipper_.untilDue(t), !busy)) {
        return false;
    }
    ranAt_ = now();
    skipper_.ran(ranAt_);
    return true;
}

bool FrameLoop::drawWanted() {
    Input& input = runtime_.input();
    FrameFacts facts{.now = ranAt_,
                     .hidden = window_.minimised(),
                     .input = input.reported() != reported_,
                     .width = static_cast<int>(input.screenSize().x),
                     .height = static_cast<int>(input.screenSize().y),
                     .loads = runtime_.scenes().loads(),
                     .view = viewMotion(runtime_)};
    reported_ = input.reported();
    bool busy = idle_.busy(ranAt_);
    facts.ui = facts.hidden ? 0 : window_.prepare(runtime_);
    bool draw = idle_.draw(facts);
    // Only frames drawn back to back at the paced rate say whether the device holds it.
    if (draw && busy && drawnAt_) {
        governor_.drawn(ranAt_ - *drawnAt_);
    }
    drawnAt_ = draw && busy ? std::optional<double>(ranAt_) : std::nullopt;
    window_.setScaleShare(governor_.scale());
    return draw;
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
