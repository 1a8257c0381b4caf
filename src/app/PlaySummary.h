#pragma once
// The one-line summary of a run that the autopilot prints, counted from the game itself (the profile's
// statistics, the ship's state, the scene) rather than from what the bot meant to do, so that a replay
// of the run counts the same and prints the same line.

#include <cstdint>
#include <string>
#include <string_view>

namespace sw {

class Runtime;

class PlaySummary {
public:
    struct Counts {
        double gameMinutes = 0;
        int voyages = 0;
        int chests = 0;
        int kills = 0;
        int coins = 0;
        int sinkings = 0;
        int purchases = 0;
        int sceneLoads = 0;
        std::uint64_t frames = 0;
    };

    // The statistics count from what the profile holds now.
    explicit PlaySummary(Runtime& runtime);
    // Call before every Runtime::frame(): counts the frame, a scene change, a sinking, a purchase.
    void beforeFrame();
    Counts counts() const;
    // "autopilot: 5.0 game minutes, 2 voyages completed, ..."
    std::string text() const;

    // What the counting has seen so far, for a replay's start snapshot; load() is false on a damaged one.
    std::string save() const;
    bool load(std::string_view bytes);

private:
    int ownedItems() const;

    Runtime& rt_;
    int startKills_ = 0, startChests_ = 0, startVoyages_ = 0;
    int sinkings_ = 0, purchases_ = 0, sceneLoads_ = 0;
    std::uint64_t frames_ = 0;
    std::string scene_;
    bool wasSunk_ = false;
    int owned_ = 0;
};

} // namespace sw
