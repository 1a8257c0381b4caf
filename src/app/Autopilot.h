#pragma once
// The autopilot: a bot that plays Saltwind through the same inputs a player uses — a finger on the
// joystick and taps on buttons — and never writes game state. It reads the scene to decide: it goes
// from the menu into play, accepts voyages and sails to each waypoint along the navigation mesh, fights
// enemies that come close, picks up crates, sells at the outpost, visits the shipwright to buy and
// choose colours, and restarts after sinking. What it achieved is counted by PlaySummary, from the game.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"

namespace sw {

class Runtime;
class GameObject;

class Autopilot {
public:
    explicit Autopilot(Runtime& runtime);

    // Decides this frame's inputs; call before every Runtime::frame().
    void beforeFrame();

private:
    void playMenu();
    void playStore();
    void playGame();
    void fight(GameObject& ship, GameObject& enemy);
    void queue(std::initializer_list<std::string> taps);
    void sailTo(GameObject& ship, Vec3 goal, float arriveWithin);
    void stick(Vec2 reading);
    // Taps the button at a scene path (down this frame, up the next); false when it is not shown.
    bool tap(const std::string& path);
    bool shown(const std::string& path) const;
    GameObject* find(const std::string& path) const;
    void sell();
    // Logs what the bot is about, once each time that changes.
    void intent(const char* what);

    Runtime& rt_;
    // A tap in flight: the finger lifts in the next frame.
    bool fingerDown_ = false;
    Vec2 fingerAt_{};
    int cooldown_ = 0;
    bool stickDown_ = false;
    std::string scene_;
    int sceneFrames_ = 0;
    // Sailing along a planned path.
    std::vector<Vec3> path_;
    Vec3 pathGoal_{1e9f, 0, 0};
    int replan_ = 0;
    Vec3 lastProgress_{};
    Vec3 lastAnywhere_{};
    bool stuck_ = false;
    int reverseFrames_ = 0;
    // Taps waiting their turn, one every few frames.
    std::vector<std::string> pendingTaps_;
    bool wantShipwright_ = false;
    bool sawStatistics_ = false;
    bool wasSunk_ = false;
    const char* intent_ = "";
    int sunkAt_ = 0;
    // Frames of fighting without a clear shot, and when fights may start again after giving one up.
    int blindFrames_ = 0;
    int ignoreEnemiesUntil_ = 0;
    // The watchdog: what the game looked like, and since when.
    long lastSignature_ = 0;
    // Crates being sailed for, since when, and ones given up as out of reach.
    Ref<GameObject> cratesTarget_;
    int cratesSince_ = 0;
    std::vector<Ref<GameObject>> abandoned_;
    int sameSince_ = 0;
    int plankRetryAt_ = 0;
    int restarts_ = 0;
};

} // namespace sw
