// The web build's program: the same scenes and runtime as the desktop, drawn into the page's canvas.
// The browser owns the loop: each animation frame runs one FrameLoop step. The runtime, the window and
// the loop live on the heap for the life of the page (main() returns at once).
#include <emscripten/emscripten.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/FrameLoop.h"
#include "app/GamepadControls.h"
#include "app/Paths.h"
#include "app/Replay.h"
#include "app/ReplayDesk.h"
#include "core/DailyRecord.h"
#include "core/DailyVoyage.h"
#include "core/Menu.h"
#include "core/Names.h"
#include "core/ProfileKeys.h"
#include "core/SeedCode.h"
#include "platform/ClassWide.h"
#include "platform/GameObject.h"
#include "platform/Haptics.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Share.h"
#include "platform/SoundDevice.h"
#include "platform/Ui.h"
#include "platform/Window.h"
#include "scenes/SceneBuilders.h"
#include "scenes/Scenes.h"

namespace {

std::unique_ptr<sw::Runtime> gRuntime;
std::unique_ptr<sw::Window> gWindow;
std::unique_ptr<sw::FrameLoop> gLoop;
std::unique_ptr<sw::GamepadControls> gGamepad;
std::unique_ptr<sw::ReplayRecorder> gRecorder;
std::unique_ptr<sw::ReplayDesk> gReplays;
std::string gState;
// The store's save count and the recorder's files written when the page last copied the profile's
// folder.
std::uint64_t gMirroredSaves = 0;
std::uint64_t gMirroredReplays = 0;

// The body is JavaScript, which the C++ formatter would mangle.
// clang-format off
EM_JS(void, swReport, (const char* text), {
    if (typeof Module.showMessage === 'function') {
        Module.showMessage(UTF8ToString(text));
    }
});
// clang-format on

// The body is JavaScript, which the C++ formatter would mangle.
// clang-format off
EM_JS(void, swFirstFrame, (), {
    if (typeof Module.onFirstFrame === 'function') {
        Module.onFirstFrame();
    }
});
// clang-format on

// The body is JavaScript, which the C++ formatter would mangle.
// clang-format off
// Copies the profile's folder into the page's storage when a file there changed (the shell keeps
// the copy and compares).
EM_JS(void, swMirrorProfile, (), {
    if (typeof Module.mirrorProfile === 'function') {
        Module.mirrorProfile();
    }
});
// clang-format on

// The body is JavaScript, which the C++ formatter would mangle.
// clang-format off
// The value of `name` in the page address's query, written into `out` (at most `size` bytes with its
// terminating zero); its length in bytes, or -1 when the query has no such name.
EM_JS(int, swPageQuery, (const char* name, char* out, int size), {
    const value = new URLSearchParams(location.search).get(UTF8ToString(name));
    if (value === null) {
        return -1;
    }
    stringToUTF8(value, out, size);
    return lengthBytesUTF8(value);
});
// clang-format on

std::optional<std::string> pageQuery(const char* name) {
    char value[256] = {};
    int length = swPageQuery(name, value, sizeof value);
    if (length < 0) {
        return std::nullopt;
    }
    return std::string(value, std::min<std::size_t>(static_cast<std::size_t>(length), sizeof value - 1));
}

// Copies the profile's folder into the page's storage if a save or a recording has written it since
// the last copy.
void mirrorSaves() {
    std::uint64_t saves = gRuntime->prefs().saves();
    std::uint64_t replays = gRecorder ? gRecorder->writes() : 0;
    if (saves != gMirroredSaves || replays != gMirroredReplays) {
        gMirroredSaves = saves;
        gMirroredReplays = replays;
        swMirrorProfile();
    }
}

// The sound device, opened after the first frame: the browser plays nothing before the player's first
// touch anyway, and making its audio context took a sixth of the time to the first frame on one busy
// core. The music chosen and the volumes set until then carry over (Runtime::setAudio).
void openAudio() {
    sw::SoundOpen sound = sw::openSound();
    if (sound.audio) {
        gRuntime->setAudio(std::move(sound.audio));
    } else {
        gRuntime->log().notice(sound.error);
    }
}

void step(void*) {
    if (!gLoop->step()) {
        emscripten_cancel_main_loop();
    }
    mirrorSaves();
    if (gLoop->frames() == 1) {
        swFirstFrame();
        openAudio();
    }
}

} // namespace

// A read-only look at the game for the page's tests: the scene, the frames run and drawn, the coins, the
// code of the last sea generated, the player's ship (where it is, and its heading in degrees), the
// gamepads plugged in, a replay playing, what draws and how many samples the 3D views take, the button a pad's confirm
// would press, and where each shown button is on the canvas (in canvas pixels).
extern "C" EMSCRIPTEN_KEEPALIVE const char* sw_state() {
    using namespace sw;
    nlohmann::json out;
    Runtime& rt = *gRuntime;
    Scene* scene = rt.scene();
    out["scene"] = scene ? scene->name() : "";
    out["frames"] = gLoop ? gLoop->frames() : 0;
    out["drawn"] = gLoop ? gLoop->drawn() : 0;
    out["coins"] = rt.prefs().getInt(keys::kCoin, 0);
    out["sea"] = seedText(rt.worldSeed());
    out["canvas"] = {rt.input().screenSize().x, rt.input().screenSize().y};
    if (GameObject* ship = scene ? scene->findWithTag(names::kPlayer) : nullptr) {
        Vec3 p = ship->transform().position();
        out["ship"] = {p.x, p.z};
        out["heading"] = ship->transform().eulerAngles().y;
    }
    out["gamepads"] = rt.input().gamepad().count();
    // Whether a recording plays, and why the last one stopped ("" when it played to its end or was left).
    out["replay"] = {{"playing", gReplays && gReplays->playing()},
                     {"stopped", gReplays ? gReplays->lastStop() : std::string()}};
    if (gWindow) {
        out["renderer"] = gWindow->rendererName();
        out["samples"] = gWindow->stats().samples;
    }
    nlohmann::json buttons = nlohmann::json::object();
    if (scene) {
        rt.ui().layout();
        for (const auto& o : scene->objects()) {
            auto* rect = o->getComponent<RectTransform>();
            if (!rect || !o->activeInHierarchy() ||
                (!o->getComponent<Button>() && !o->getComponent<Joystick>())) {
                continue;
            }
            Vec2 c = rt.ui().toScreen(rect->rect().centre());
            buttons[o->path()] = {c.x, c.y};
        }
    }
    out["buttons"] = std::move(buttons);
    Button* focused = scene ? rt.ui().focused() : nullptr;
    out["focus"] = focused ? focused->gameObject().path() : "";
    gState = out.dump();
    return gState.c_str();
}

int main() {
    using namespace sw;
    RuntimeConfig config;
    config.profile = defaultProfileFile();
    config.profileKeys = knownProfileKeys();
    config.abortOnProgrammerError = false;
    gRuntime = std::make_unique<Runtime>(config);
    // ?log: the developer log in the browser's console, as --log writes it on the desktop.
    if (pageQuery("log")) {
        gRuntime->log().verbose(true);
    }
    registerScenes(*gRuntime);
    // A shared link: ?seed=coral-anchor-gull (or a number) opens that sea; ?daily sails today's daily
    // voyage as practice.
    std::string first = kFirstScene;
    if (std::optional<std::string> seed = pageQuery("seed")) {
        if (std::optional<std::uint64_t> parsed = parseSeed(*seed)) {
            gRuntime->setWorldSeed(*parsed);
            first = kGameScene;
        } else {
            gRuntime->log().notice("the link's sea \"" + *seed + "\" is no sea's code: opening the menu");
        }
    }
    if (pageQuery("daily")) {
        DailyVoyage::startRun(DailyVoyage::PracticeRun, dailyToday());
        first = kGameScene;
    }
    WindowOptions wo;
    wo.fontDirs = fontFolders();
    wo.fontCache = fontCacheFile();
    Window::Open opened = Window::open(wo);
    if (!opened.window) {
        swReport(opened.error.c_str());
        return 1;
    }
    gWindow = std::move(opened.window);
    gRuntime->setHaptics(gWindow->haptics());
    gRuntime->setShare(gWindow->share());
    // The pad plays through the paths a finger takes, as on the desktop.
    gGamepad = std::make_unique<GamepadControls>(*gRuntime);
    // Sittings are kept beside the profile, in the folder the page copies into its storage, and the
    // menu plays the latest back.
    ReplayShelf shelf = ReplayShelf::besideProfile(config.profile);
    gRecorder = std::make_unique<ReplayRecorder>(*gRuntime, ReplayProgram{nullptr, gGamepad.get()},
                                                 ReplayRecorder::Options{.shelf = shelf});
    gReplays = std::make_unique<ReplayDesk>(*gRuntime, *gRecorder, *gGamepad, shelf);
    gRuntime->loadNow(first);
    LoopOptions loop;
    // ?unpaced: every animation frame runs and draws a frame at the full render scale, for
    // scripts/web-bench.mjs to time what a frame costs.
    loop.paced = !pageQuery("unpaced");
    loop.beforeFrame = [] {
        gRecorder->unrecorded([] { gGamepad->beforeFrame(); });
        return true;
    };
    loop.afterFrame = [] { gRecorder->afterFrame(); };
    loop.replays = gReplays.get();
    gLoop = std::make_unique<FrameLoop>(*gRuntime, *gWindow, std::move(loop));
    // Hidden pages run no frames: the save and its copy into the page's storage happen at once.
    gWindow->onBackground([] {
        gRuntime->prefs().save();
        gRecorder->saveNow();
        mirrorSaves();
    });
    // What was there (a moved-aside corrupt profile among it) is in the page's storage from the start.
    gMirroredSaves = gRuntime->prefs().saves();
    swMirrorProfile();
    emscripten_set_main_loop_arg(step, nullptr, 0, 0);
    return 0;
}
