/*
 * Steers a ship by holding and releasing keys on the harness, one frame at a time. Both sailing
 * loops check the caller's condition, steer for a frame and repeat until a limit in game time, one
 * going straight for the target and the other along a planned path. Held keys stay down between
 * frames, so both finish by letting go of the helm.
 */
#include "support/Sailing.h"

#include <vector>

#include "chart/Map.h"
#include "platform/Navigation.h"

namespace sw::test {

float bearingTo(GameObject& ship, Vec3 target) {
    return signedYaw(ship.transform().forward(), target - ship.transform().position());
}

void steerOneFrame(Harness& h, GameObject& ship, Vec3 target, bool thrust, float tolerance) {
    float error = bearingTo(ship, target);
    // Each key is set every frame, since passing false is what releases it. With a tolerance of 2,
    // an error of 5 holds D, -5 holds A and -1 holds neither, which stops the helm swinging to and
    // fro.
    h.holdKey(Key::D, error > tolerance);
    h.holdKey(Key::A, error < -tolerance);
    h.holdKey(Key::W, thrust);
    h.step();
}

bool sailUntil(Harness& h, GameObject& ship, const std::function<Vec3()>& target, const std::function<bool()>& done,
               double seconds, bool thrust) {
    double end = h.runtime().time().time() + seconds;
    bool reached = false;
    while (h.runtime().time().time() < end) {
        if (done()) {
            reached = true;
            break;
        }
        steerOneFrame(h, ship, target(), thrust);
    }
    releaseHelm(h);
    // Asked again because releasing the helm runs one more frame, which may be the one that
    // fulfils the condition.
    return reached || done();
}

bool sailAlongPath(Harness& h, GameObject& ship, const std::function<Vec3()>& goal, const std::function<bool()>& done,
                   double seconds) {
    std::vector<Vec3> path;
    double planned = -1e9;
    double end = h.runtime().time().time() + seconds;
    double lastCheck = h.runtime().time().time();
    Vec3 lastPlace = ship.transform().position();
    while (h.runtime().time().time() < end) {
        if (done()) {
            releaseHelm(h);
            return true;
        }
        double now = h.runtime().time().time();
        Vec3 here = ship.transform().position();
        // Caught on a shore: back off for a moment, turning, as a player would.
        if (now - lastCheck > 1.5) {
            bool stuck = flatDistance(here, lastPlace) < 0.5f;
            lastCheck = now;
            lastPlace = here;
            if (stuck) {
                h.holdKey(Key::W, false);
                h.holdKey(Key::S);
                h.holdKey(Key::D);
                h.advance(0.8);
                h.holdKey(Key::S, false);
                h.holdKey(Key::D, false);
                // Forces a new plan from wherever the ship has backed to; the loop then starts
                // over because `here` is out of date.
                planned = -1e9;
                continue;
            }
        }
        if (now - planned > 1.0 || path.empty()) {
            path = h.runtime().navigation().findPath(here, goal());
            planned = now;
        }
        // Drops corners already reached but keeps the last point, since from there the ship steers
        // for the goal's current position.
        while (path.size() > 1 && flatDistance(here, path.front()) < 1.5f) {
            path.erase(path.begin());
        }
        steerOneFrame(h, ship, path.size() > 1 ? path.front() : goal(), true);
    }
    releaseHelm(h);
    return done();
}

void releaseHelm(Harness& h) {
    h.holdKey(Key::W, false);
    h.holdKey(Key::A, false);
    h.holdKey(Key::D, false);
    h.step();
}

void gatherEnemies(Harness& h) {
    Vec3 ship = h.object("Player").transform().position();
    float side = 1;
    for (const auto& slot : Map::enemies) {
        if (GameObject* e = slot.get()) {
            // Offsets follow the world axes, not the ship's heading: the first living enemy goes
            // to +12 in x, the next to -12, both 6 along +z. Empty slots do not switch the side.
            e->transform().setPosition(ship + Vec3{12 * side, 0, 6});
            side = -side;
        }
    }
}

} // namespace sw::test
