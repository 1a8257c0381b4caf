#pragma once
// Scenery the follow camera keeps clear of (palms, rocks, the outpost's hut and pier): boxes in the
// object's own space. Presentation only: it has no hooks and no collider, so the play never meets it;
// the camera reads it.

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace sw {

class ViewBlocker : public Component {
public:
    struct Box {
        Vec3 centre{};
        Vec3 size = Vec3::one();
        Quat turn = Quat::identity();
    };
    std::vector<Box> boxes;

    ViewBlocker() = default;
    explicit ViewBlocker(std::vector<Box> b) : boxes(std::move(b)) {}

    // How far along the segment from `from` to `to` (0 to 1) a sphere of `radius` swept along it first
    // touches a box, or 1 when it touches none. A box the sphere already touches at `from` does not
    // count: nothing along the segment can get clear of it.
    float sweep(Vec3 from, Vec3 to, float radius) const;

    // A sphere in world space that holds every box where the object stands now.
    struct Bounds {
        Vec3 centre{};
        float radius = 0;
    };
    Bounds bounds() const;
};

} // namespace sw
