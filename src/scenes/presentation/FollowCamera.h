#pragma once
// Keeps the main camera behind and above the ship, easing after it so turns feel smooth, and clear of
// the scenery: where a palm, a rock or the pier stands between the ship's deck and the camera's place,
// the camera pulls in along that line, quickly, and lets out again slowly once the way is clear. While
// its camera is switched off (the aiming view is on) nobody sees it ease, so it keeps to its settled
// place and the view comes back there at once. A shake jolts it for a moment (the ship hitting land).
// Presentation only: it moves nothing but its own camera and draws no random numbers.

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "scenes/presentation/ViewBlocker.h"

namespace sw {


class FollowCamera : public Component {
public:
    Ref<GameObject> target;
    float distanceBehind = 7.5f;
    float height = 4.2f;
    float lookAhead = 2.5f;
    // How quickly the camera catches up (1/s).
    float stiffness = 3.5f;
    // Over land the camera climbs and closes in a little, so islands and palms never fill the view, yet
    // it looks down no more steeply than about 35 degrees.
    float heightOverLand = 6.6f;
    float distanceOverLand = 6.0f;
    // How far round the camera's low place land counts (palms stand back from an island's shore).
    float landProbe = 3.0f;
    // Scenery: how far the camera keeps from it, the point on deck it keeps a clear line to, and the
    // least distance it pulls in to. It pulls in easing at `pullInRate` (1/s) but at most `pullInSpeed`
    // (units/s); once the way has been clear for `holdSeconds` it lets out likewise, far more gently.
    float clearance = 0.6f;
    float deckHeight = 1.5f;
    float closest = 3.0f;
    float pullInRate = 10, pullInSpeed = 9;
    float letOutRate = 1.5f, letOutSpeed = 1.5f;
    float holdSeconds = 0.6f;

    // A shake's jolt at full strength (units), how long it takes to die away (real seconds) and how fast
    // it shudders (1/s).
    float shakeReach = 0.22f;
    float shakeSeconds = 0.45f;
    float shakeRate = 23;

    void onStart() override;
    void onFrame() override;
    // Jolts the view: `strength` from 0 to 1 scales the reach; a stronger shake replaces a weaker one.
    void shake(float strength);
    // How far the shake moves the camera this frame.
    Vec3 shakeOffset() const { return shakeOffset_; }

private:
    // Where the camera wants to be, at a lift from 0 (over water) to 1 (over land).
    Vec3 desired(float lift) const;
    Vec3 heading() const;
    bool overLand(Vec3 at) const;
    Vec3 focus() const;
    Vec3 deck() const;
    // How far from the deck the camera may be before it meets scenery (the full distance when clear).
    float clearReach(Vec3 from, Vec3 to) const;
    // 0 over open water, 1 over land, eased between.
    float lift_ = 0;
    // Where the camera would be without scenery, eased after the ship; how far in from there along its
    // line to the deck the scenery has pulled it, and for how long (real seconds) the way has been clear.
    Vec3 free_{};
    float pull_ = 0;
    float clearFor_ = 0;
    // Every piece of scenery of the scene, gathered once at the start (the islands are dressed by then).
    // The scenery and where it stands: palms, rocks and the outpost stay where they were placed, so
    // their bounds are taken once, and a sweep is only worked out for those near the camera's line.
    struct Scenery {
        Ref<ViewBlocker> blocker;
        ViewBlocker::Bounds bounds;
    };
    std::vector<Scenery> scenery_;
    // Goes at once to where it would settle at `lift` (0 over water, 1 over land).
    void settle(float lift);
    // The shake under way: its strength, its age (real seconds) and this frame's offset.
    float shakeStrength_ = 0;
    float shakeAge_ = 0;
    Vec3 shakeOffset_{};
};

} // namespace sw
