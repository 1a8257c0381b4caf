#pragma once
// The command line of build/saltwind.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Quality.h"

namespace sw {

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    // Frames to run; unset runs until the window closes (or Ctrl-C headless).
    std::optional<long> frames;
    std::string scene;
    // A number or a sea's code.
    std::optional<std::uint64_t> seed;
    // Opens today's daily voyage as a practice run (the sea is the day's, whatever --seed says).
    bool daily = false;
    std::string profile;
    std::string screenshot;
    int width = 1280;
    int height = 720;
    bool autopilot = false;
    // Print the time from start to the first frame, the scene load time and the peak memory on exit.
    bool timings = false;
    // Write the developer log (what the game does, line by line) to stderr; a release build is quiet.
    bool log = false;
    double minutes = 5;
    // Drawing quality and the 3D view's render scale; unset: chosen from the graphics driver.
    std::optional<QualityLevel> quality;
    std::optional<float> renderScale;
    // The kind of shadows for this run; unset: the player's setting.
    std::optional<ShadowKind> shadows;
    // A ghost ship's track to sail in every play scene, and where to write the player's own track.
    std::string ghost;
    std::string recordGhost;
};

struct ParseResult {
    Options options;
    // Empty on success; otherwise what was wrong, for one line before the usage.
    std::string error;
};

ParseResult parseOptions(const std::vector<std::string>& args);
std::string usage();

} // namespace sw
