// build/saltwind: reads the command line, picks the window or the headless backend, runs the loop.
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "core/GameState.h"
#include "platform/Runtime.h"
#include "scenes/SceneBuilders.h"
#include "scenes/Scenes.h"

namespace {

volatile std::sig_atomic_t gStop = 0;

void onSignal(int) { gStop = 1; }

std::string joinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) {
        out += (out.empty() ? "" : ", ") + n;
    }
    return out;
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

    RuntimeConfig config;
    config.seed = opt.seed;
    config.profile = opt.profile.empty() ? Prefs::defaultFile() : std::filesystem::path(opt.profile);
    config.abortOnProgrammerError = false;
    Runtime runtime(config);
    registerScenes(runtime.scenes());
    registerGameScenes(runtime.scenes());

    std::string scene = opt.scene.empty() ? kFirstScene : opt.scene;
    if (!runtime.scenes().has(scene)) {
        std::cerr << "saltwind: no scene named \"" << scene << "\"; the scenes are: "
                  << joinNames(runtime.scenes().names()) << "\n";
        return 2;
    }

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    if (!opt.headless) {
        runtime.log().info("the window is not built yet: running the headless loop (Ctrl-C ends it)");
    }
    runtime.loadNow(scene);
    // Headless frames are a fixed 1/60 s so that a seeded run replays exactly.
    constexpr double kFrame = 1.0 / 60.0;
    for (long frame = 0; !gStop && (!opt.frames || frame < *opt.frames); ++frame) {
        runtime.frame(kFrame);
    }
    runtime.shutdown();
    return 0;
}
