// build/saltwind: reads the command line, picks the window, screenshot or headless backend, runs the loop.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <future>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/GamepadControls.h"
#include "app/GhostRun.h"
#include "app/Options.h"
#include "app/Paths.h"
#include "core/DailyRecord.h"
#include "core/DailyVoyage.h"
#include "core/Menu.h"
#include "core/ProfileKeys.h"
#include "platform/Haptics.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Share.h"
#include "scenes/Scenes.h"
#include "scenes/presentation/SettingsPanel.h"
#ifdef SALTWIND_WINDOW
#include "app/FrameLoop.h"
#include "platform/SoundDevice.h"
#include "platform/Window.h"
#endif

namespace {

volatile std::sig_atomic_t gStop = 0;

void onSignal(int) {
    gStop = 1;
}

std::string joinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) {
        out += (out.empty() ? "" : ", ") + n;
    }
    return out;
}

// Headless and screenshot frames are a fixed 1/60 s so that a seeded run replays exactly.
constexpr double kFixedFrame = 1.0 / 60.0;

using Clock = std::chrono::steady_clock;
const Clock::time_point gStart = Clock::now();

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// --timings: the figures the benchmark table quotes for start-up and memory.
struct Timings {
    bool on = false;
    double sceneLoadMs = 0;
    double firstFrameMs = 0;
    // The most memory of the process's own, at the start of a frame: its resident pages that belong to
    // no file (RssAnon), so neither the GL driver's code, which every program using it shares, nor
    // anything else mapped from disk. bench/TriangleFloor.cpp prints the same figure for one triangle.
    double peakPrivateMiB = 0;
    void sampleMemory() {
        if (!on) {
            return;
        }
        if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
            char line[256];
            unsigned long kib = 0;
            while (std::fgets(line, sizeof line, f)) {
                if (std::sscanf(line, "RssAnon: %lu kB", &kib) == 1) {
                    peakPrivateMiB = std::max(peakPrivateMiB, static_cast<double>(kib) / 1024.0);
                    break;
                }
            }
            std::fclose(f);
        }
    }
    void loadScene(sw::Runtime& runtime, const std::string& scene) {
        Clock::time_point t = Clock::now();
        runtime.loadNow(scene);
        sceneLoadMs = msSince(t);
    }
    void print() const {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::cout << "timings: start to first frame " << firstFrameMs << " ms, scene load " << sceneLoadMs
                  << " ms, peak memory " << usage.ru_maxrss / 1024.0 << " MiB, private " << peakPrivateMiB
                  << " MiB\n";
    }
};
Timings gTimings;

// Runs before each frame: notes when the first frame has been through, and with --autopilot lets the
// bot play until it has sailed --minutes of game time.
class Pilot {
public:
    Pilot(sw::Runtime& runtime, const sw::Options& opt) : minutes_(opt.minutes) {
        if (opt.autopilot) {
            bot_ = std::make_unique<sw::Autopilot>(runtime);
        }
    }
    // Before each frame: false once the bot's time is up.
    bool beforeFrame() {
        gTimings.sampleMemory();
        if (++frames_ == 2) {
            gTimings.firstFrameMs = msSince(gStart);
        }
        if (!bot_) {
            return true;
        }
        if (bot_->summary().gameMinutes >= minutes_) {
            return false;
        }
        bot_->beforeFrame();
        return true;
    }
    void report() const {
        if (bot_) {
            std::cout << bot_->summaryText() << "\n";
        }
    }

private:
    double minutes_;
    long frames_ = 0;
    std::unique_ptr<sw::Autopilot> bot_;
};

int runHeadless(sw::Runtime& runtime, const sw::Options& opt, const std::string& scene) {
    gTimings.loadScene(runtime, scene);
    Pilot pilot(runtime, opt);
    for (long frame = 0; !gStop && (!opt.frames || frame < *opt.frames) && pilot.beforeFrame(); ++frame) {
        runtime.frame(kFixedFrame);
    }
    runtime.shutdown();
    pilot.report();
    return 0;
}

#ifdef SALTWIND_WINDOW
int runWindowed(sw::Runtime& runtime, const sw::Options& opt, const std::string& scene) {
    using namespace sw;
    const bool screenshot = !opt.screenshot.empty();
    WindowOptions wo;
    wo.width = opt.width;
    wo.height = opt.height;
    wo.offscreen = screenshot;
    wo.quality.level = opt.quality;
    wo.quality.renderScale = opt.renderScale;
    wo.quality.shadows = opt.shadows;
    wo.fontDirs = fontFolders();
    wo.fontCache = fontCacheFile();
    // The sound device and the scene come up on a thread of their own while the window, its GL context
    // and the shaders do: neither needs the other, and the runtime is not touched here until then.
    std::future<void> loading = std::async(std::launch::async, [&] {
        if (!screenshot) {
            SoundOpen sound = openSound();
            if (sound.audio) {
                runtime.setAudio(std::move(sound.audio));
            } else {
                runtime.log().notice(sound.error);
            }
        }
        gTimings.loadScene(runtime, scene);
    });
    Window::Open opened = Window::open(wo);
    loading.get();
    if (!opened.window) {
        std::cerr << "saltwind: " << opened.error << "\n";
        return opened.sizeTooLarge ? 2 : 1;
    }
    if (!screenshot) {
        runtime.setHaptics(opened.window->haptics());
        runtime.setShare(opened.window->share());
    }
    Pilot pilot(runtime, opt);
    LoopOptions loop;
    loop.stop = &gStop;
    // A screenshot shows the same frame whatever is plugged in.
    GamepadControls gamepad(runtime);
    loop.beforeFrame = [&pilot, &gamepad, screenshot] {
        if (!screenshot) {
            gamepad.beforeFrame();
        }
        return pilot.beforeFrame();
    };
    if (screenshot) {
        loop.frames = opt.frames ? std::max(*opt.frames, 1L) : 1;
        loop.fixedStep = kFixedFrame;
        loop.screenshot = opt.screenshot;
        loop.drawFirstAndLastOnly = true;
    } else {
        loop.frames = opt.frames;
    }
    FrameLoop frames(runtime, *opened.window, std::move(loop));
    Clock::time_point looping = Clock::now();
    std::string error = frames.run();
    if (opt.timings) {
        // What the frame pacer let through: frames run and frames drawn, a second.
        double seconds = msSince(looping) / 1000;
        std::cout << "frames: " << frames.frames() << " run, " << frames.drawn() << " drawn in " << seconds
                  << " s (" << frames.frames() / seconds << " and " << frames.drawn() / seconds
                  << " a second)\n";
    }
    runtime.shutdown();
    pilot.report();
    if (!error.empty()) {
        std::cerr << "saltwind: " << error << "\n";
        return 1;
    }
    return 0;
}
#endif

} // namespace

int main(int argc, char** argv) {
    using namespace sw;
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = parseOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << "saltwind: " << parsed.error << "\n" << usage();
        return 2;
    }
    const Options& opt = parsed.options;
    if (opt.help) {
        std::cout << usage();
        return 0;
    }
    if (opt.version) {
        std::cout << "saltwind " << SALTWIND_VERSION << "\n";
        return 0;
    }

    // A folder is never a profile: the store would refuse to save there, and the player gets told now.
    std::error_code ec;
    if (!opt.profile.empty() && std::filesystem::is_directory(opt.profile, ec)) {
        std::cerr << "saltwind: --profile " << opt.profile
                  << " is a folder; it wants the path of a file, such as "
                  << (std::filesystem::path(opt.profile) / "profile.json").string() << "\n";
        return 2;
    }

    RuntimeConfig config;
    config.seed = opt.seed;
    config.profile = opt.profile.empty() ? defaultProfileFile() : std::filesystem::path(opt.profile);
    // Held before the profile is read and until the program ends (see ProfileLock for why a second copy
    // refuses rather than merges).
    ProfileLock profileLock;
    if (profileLock.take(config.profile) == ProfileLock::Take::HeldElsewhere) {
        std::cerr << "saltwind: the profile " << config.profile.string()
                  << " is in use by another running copy of the game; close that one first, or play on "
                     "another --profile\n";
        return 1;
    }
    config.profileKeys = knownProfileKeys();
    config.abortOnProgrammerError = false;
    Runtime runtime(config);
    if (opt.log) {
        runtime.log().verbose(true);
    }
    registerScenes(runtime);
    // The player's volumes, vibration switch and render settings, before any scene or backend.
    applyStoredSettings(runtime);

    std::string scene = opt.scene.empty() ? kFirstScene : opt.scene;
    if (opt.daily) {
        // The play scene arms the day's sea itself, over whatever --seed set.
        DailyVoyage::startRun(DailyVoyage::PracticeRun, dailyToday());
        scene = opt.scene.empty() ? kGameScene : opt.scene;
    }
    if (!runtime.scenes().has(scene)) {
        std::cerr << "saltwind: no scene named \"" << scene
                  << "\"; the scenes are: " << joinNames(runtime.scenes().names()) << "\n";
        return 2;
    }

    GhostRun ghosts;
    if (std::string error = ghosts.begin(runtime, opt); !error.empty()) {
        std::cerr << "saltwind: " << error << "\n";
        return 1;
    }

    gTimings.on = opt.timings;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    int code = 0;
    if (opt.headless) {
        code = runHeadless(runtime, opt, scene);
    } else {
#ifdef SALTWIND_WINDOW
        code = runWindowed(runtime, opt, scene);
#else
        if (!opt.screenshot.empty()) {
            std::cerr << "saltwind: this build has no renderer (SALTWIND_WINDOW=OFF), so it cannot take "
                         "screenshots\n";
            return 1;
        }
        runtime.log().notice("this build has no window: running the headless loop (Ctrl-C ends it)");
        code = runHeadless(runtime, opt, scene);
#endif
    }
    if (std::string error = ghosts.finish(); !error.empty()) {
        std::cerr << "saltwind: " << error << "\n";
        code = code ? code : 1;
    }
    if (opt.timings) {
        gTimings.print();
    }
    return code;
}
