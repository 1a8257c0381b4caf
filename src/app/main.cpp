// build/saltwind: reads the command line, picks the window, screenshot or headless backend, runs the loop.
#include <sys/resource.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/GamepadControls.h"
#include "app/GhostRun.h"
#include "app/Options.h"
#include "app/Paths.h"
#include "app/PlaySummary.h"
#include "app/Replay.h"
#include "app/ReplayDesk.h"
#include "core/DailyRecord.h"
#include "core/DailyVoyage.h"
#include "core/Menu.h"
#include "core/ProfileKeys.h"
#include "platform/Haptics.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Replay.h"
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

// Runs before each frame: notes when the first frame has been through, counts the run for its summary,
// and with --autopilot lets the bot play until it has sailed --minutes of game time.
class Pilot {
public:
    Pilot(sw::Runtime& runtime, const sw::Options& opt)
        : minutes_(opt.minutes), summary_(runtime), printSummary_(opt.autopilot || !opt.record.empty()) {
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
        if (bot_ && summary_.counts().gameMinutes >= minutes_) {
            return false;
        }
        summary_.beforeFrame();
        if (bot_) {
            bot_->beforeFrame();
        }
        return true;
    }
    void report() const {
        if (printSummary_) {
            std::cout << summary_.text() << "\n";
        }
    }
    sw::PlaySummary& summary() { return summary_; }

private:
    double minutes_;
    long frames_ = 0;
    sw::PlaySummary summary_;
    bool printSummary_;
    std::unique_ptr<sw::Autopilot> bot_;
};

// Every live run records its sittings beside the profile (and the whole run with --record).
sw::ReplayRecorder::Options recording(const sw::Options& opt, const sw::RuntimeConfig& config,
                                      bool fixedFrames) {
    sw::ReplayRecorder::Options o;
    // A ghost sails in a recording's scene but could not in its replay.
    if (opt.ghost.empty()) {
        o.shelf = sw::ReplayShelf::besideProfile(config.profile);
    }
    o.wholeRun = opt.record;
    o.ticksPerSecond = fixedFrames ? 60 : 1000000;
    return o;
}

// What a recorder leaves to say at the end: "" or one line, and the exit status it calls for.
int finishRecording(sw::ReplayRecorder& recorder, int code) {
    std::string error = recorder.finish();
    if (!error.empty()) {
        std::cerr << "saltwind: --record: " << error << "\n";
        return code == 0 ? 1 : code;
    }
    return code;
}

// --replay FILE: the recording's own start, its frames, the summary line it comes to.
int runReplay(sw::Runtime& runtime, const std::string& file) {
    using namespace sw;
    std::string bytes;
    if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
        char buffer[65536];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0 && bytes.size() <= kMaxTapeBytes * 2) {
            bytes.append(buffer, n);
        }
        std::fclose(f);
    } else {
        std::cerr << "saltwind: cannot read the replay " << file << "\n";
        return 1;
    }
    TapeRead read = readTape(bytes);
    if (!read.tape) {
        std::cerr << "saltwind: cannot play the replay " << file << ": " << read.error << "\n";
        return 1;
    }
    PlaySummary summary(runtime);
    GamepadControls pad(runtime);
    TapePlayer player(runtime, *read.tape, {&summary, &pad});
    runtime.onSceneLoad([&player](const std::string& name) { player.sceneLoad(name); });
    std::string error = player.begin();
    if (!error.empty()) {
        std::cerr << "saltwind: cannot play the replay " << file << ": " << error << "\n";
        return 1;
    }
    while (!gStop && player.step()) {
    }
    runtime.onSceneLoad(nullptr);
    if (!player.mismatch().empty()) {
        std::cout << player.mismatch() << "\n";
        return 1;
    }
    std::cout << summary.text() << "\n";
    return gStop ? 1 : 0;
}

int runHeadless(sw::Runtime& runtime, const sw::Options& opt, const sw::RuntimeConfig& config,
                const std::string& scene) {
    Pilot pilot(runtime, opt);
    sw::ReplayRecorder recorder(runtime, {&pilot.summary(), nullptr}, recording(opt, config, true));
    runtime.onSceneLoad([&recorder](const std::string& name) { recorder.sceneLoad(name); });
    gTimings.loadScene(runtime, scene);
    for (long frame = 0; !gStop && (!opt.frames || frame < *opt.frames) && pilot.beforeFrame(); ++frame) {
        runtime.frame(kFixedFrame);
        recorder.afterFrame();
    }
    runtime.shutdown();
    int code = finishRecording(recorder, 0);
    runtime.onSceneLoad(nullptr);
    pilot.report();
    return code;
}

#ifdef SALTWIND_WINDOW
// Once the window, its renderer and the first scene are up, what their start freed goes back to the
// system, and from then on every large block (the 3D view's target at each render scale, a software
// rasteriser's blocks of a frame) is mapped on its own, so that freeing it gives it back at once.
// Left to itself, glibc raises the size it maps blocks from to the largest block freed so far (up to
// 32 MiB), serves smaller ones from the heap, and keeps them there once they are freed: each change
// of the render scale would leave its old target behind. (At start the default is the faster one: the
// compilers' many short-lived large blocks are reused from the heap.)
void settleMemory() {
#ifdef __GLIBC__
    constexpr int kMappedFrom = 64 * 1024;
    mallopt(M_MMAP_THRESHOLD, kMappedFrom);
    mallopt(M_TRIM_THRESHOLD, 2 * kMappedFrom);
    malloc_trim(0);
#endif
}

int runWindowed(sw::Runtime& runtime, const sw::Options& opt, const sw::RuntimeConfig& config,
                const std::string& scene) {
    using namespace sw;
    const bool screenshot = !opt.screenshot.empty();
    Pilot pilot(runtime, opt);
    // A screenshot shows the same frame whatever is plugged in.
    GamepadControls gamepad(runtime);
    // A screenshot is not play: nothing of it is recorded.
    std::optional<ReplayRecorder> recorder;
    std::optional<ReplayDesk> replays;
    if (!screenshot) {
        ReplayRecorder::Options recordingOptions = recording(opt, config, false);
        // A --record run is one recording from start to end: watching another inside it could not be.
        std::optional<ReplayShelf> watchable = opt.record.empty() ? recordingOptions.shelf : std::nullopt;
        recorder.emplace(runtime, ReplayProgram{&pilot.summary(), &gamepad}, std::move(recordingOptions));
        replays.emplace(runtime, *recorder, gamepad, std::move(watchable));
    }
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
    settleMemory();
    if (!opened.window) {
        replays.reset();
        recorder.reset();
        std::cerr << "saltwind: " << opened.error << "\n";
        return opened.sizeTooLarge ? 2 : 1;
    }
    if (!screenshot) {
        runtime.setHaptics(opened.window->haptics());
        runtime.setShare(opened.window->share());
    }
    LoopOptions loop;
    loop.stop = &gStop;
    loop.beforeFrame = [&pilot, &gamepad, &recorder] {
        if (recorder) {
            recorder->unrecorded([&gamepad] { gamepad.beforeFrame(); });
        }
        return pilot.beforeFrame();
    };
    loop.afterFrame = [&recorder] {
        if (recorder) {
            recorder->afterFrame();
        }
    };
    loop.replays = replays ? &*replays : nullptr;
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
    replays.reset();
    if (opt.timings) {
        // What the frame pacer let through: frames run and frames drawn, a second.
        double seconds = msSince(looping) / 1000;
        std::cout << "frames: " << frames.frames() << " run, " << frames.drawn() << " drawn in " << seconds
                  << " s (" << frames.frames() / seconds << " and " << frames.drawn() / seconds
                  << " a second)\n";
    }
    runtime.shutdown();
    int code = recorder ? finishRecording(*recorder, 0) : 0;
    pilot.report();
    if (!error.empty()) {
        std::cerr << "saltwind: " << error << "\n";
        return 1;
    }
    return code;
}
#endif

// What every runtime of the program is made with: the keys the game reads, programmer errors logged
// rather than aborting a player's game.
sw::RuntimeConfig gameConfig(sw::RuntimeConfig config) {
    config.profileKeys = sw::knownProfileKeys();
    config.abortOnProgrammerError = false;
    return config;
}

void setUp(sw::Runtime& runtime, const sw::Options& opt) {
    if (opt.log) {
        runtime.log().verbose(true);
    }
    sw::registerScenes(runtime);
}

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

    if (!opt.replay.empty()) {
        // A replay plays against its own copy of the recorded profile: the player's is never opened.
        RuntimeConfig config;
        Runtime runtime(gameConfig(config));
        setUp(runtime, opt);
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        return runReplay(runtime, opt.replay);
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
    Runtime runtime(gameConfig(config));
    setUp(runtime, opt);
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
        code = runHeadless(runtime, opt, config, scene);
    } else {
#ifdef SALTWIND_WINDOW
        code = runWindowed(runtime, opt, config, scene);
#else
        if (!opt.screenshot.empty()) {
            std::cerr << "saltwind: this build has no renderer (SALTWIND_WINDOW=OFF), so it cannot take "
                         "screenshots\n";
            return 1;
        }
        runtime.log().notice("this build has no window: running the headless loop (Ctrl-C ends it)");
        code = runHeadless(runtime, opt, config, scene);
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
