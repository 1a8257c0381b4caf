#pragma once
// Where every cannon shot lands, the player's and the enemies' alike, shown once the ball's flight is
// over: a splash where a ball that meets nothing comes down on the water at the end of its range, a
// puff of sand where it strikes land, sparks and splinters where it strikes a hull, each with its sound
// there. Presentation only: it reads the guns, casts its own copy of each shot's ray and moves nothing
// but its own effects, whose scatter comes from seeds of their own, never from the game's random draws.

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace sw {

class Physics;
class Player;

class ShotMarks : public Component {
public:
    enum class Landing { Water, Land, Hull };
    // Where a shot's ray ends and what it met there; `facing` points back out of what was struck.
    struct Landed {
        Landing kind = Landing::Water;
        Vec3 at{};
        Vec3 facing = Vec3::up();
        float distance = 0;
    };

    Ref<Player> player;
    // The cannons' reach and how fast their balls are seen to fly (units, units per second).
    float range = 20;
    float ballSpeed = 30;
    // Marks of each kind that can show at once; a new one takes the place of the oldest.
    static constexpr int kPoolSize = 4;

    // Makes the effects, and remembers where the ship's cannon looks.
    void onStart() override;
    // Notices the shots fired since the last frame and shows the marks whose ball has landed (game time,
    // so a mark waits while play is frozen).
    void onFrame() override;

    // Where a shot from `origin` along `direction` lands within `range`: the first solid thing the ray
    // meets (land, a ship's hull, anything else counts as the water under it), or the water under the
    // end of its range.
    static Landed landing(Physics& physics, Vec3 origin, Vec3 direction, float range);

    // How many marks of a kind have shown so far.
    int shown(Landing kind) const { return shown_[static_cast<int>(kind)]; }

private:
    struct Pending {
        Landed where;
        float left = 0;
    };
    void noticeShot(Vec3 origin, Vec3 direction);
    void place(const Landed& where);

    std::vector<Pending> pending_;
    // Per kind, the effect objects in turn.
    std::vector<Ref<GameObject>> marks_[3];
    int next_[3] = {};
    int shown_[3] = {};
    // The ship's cannon: its shots so far, and where its camera looked at the end of the last frame
    // (where a shot fired in this frame's input left from).
    int shipShots_ = 0;
    Vec3 gunAt_{}, gunFacing_ = Vec3::forward();
    // Each enemy gun's shots so far, by the enemy's object.
    std::vector<std::pair<Ref<GameObject>, int>> enemyShots_;
};

} // namespace sw
