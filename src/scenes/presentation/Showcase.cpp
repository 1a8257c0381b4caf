/*
 * Builds the display ship and measures the room it needs. showcaseShip() hangs the mesh parts on a
 * swaying child and hands the paintable ones to a LiveryLook on the root; sweepOf() then works on
 * any object tree, reading the mesh bounds in their present pose.
 */
#include "scenes/presentation/Showcase.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Effects.h"
#include "platform/GameObject.h"
#include "platform/Mesh.h"
#include "platform/Render.h"
#include "scenes/art/Models.h"
#include "scenes/art/Motions.h"
#include "scenes/art/Palette.h"
#include "scenes/presentation/LiveryLook.h"

namespace sw {

namespace {
MeshRenderer& part(GameObject& parent, std::string name, MeshRef mesh, Color color = Color::white()) {
    return parent.createChild(std::move(name))
        .addComponent<MeshRenderer>(std::move(mesh), Material{.color = color});
}
} // namespace

LiveryLook& showcaseShip(GameObject& root, float degreesPerSecond) {
    // The model rides the swell on a child of its own, so the turn of the root stays the root's.
    GameObject& model = root.createChild("Model");
    model.addComponent<Animator>(art::shipMotion("sinking"));
    auto& look = root.addComponent<LiveryLook>();
    // Hull, sails and cannon go to the look for recolouring; trim and flag are not handed over and
    // keep their plain white tint.
    look.hull = &part(model, "Hull", art::shipHull(), art::kWood);
    part(model, "Trim", art::shipTrim());
    look.sails = {&part(model, "MainSail", art::shipMainSail(), art::kSailWhite),
                  &part(model, "Jib", art::shipJib(), art::kSailWhite)};
    look.cannon = &part(model, "Cannon", art::shipCannon(), art::kIron);
    part(model, "Flag", art::shipFlag());
    look.degreesPerSecond = degreesPerSecond;
    return look;
}

// Box corners stand in for the vertices, so the sweep may come out larger than the ship but not
// smaller. All three values start at zero, so low is at most 0 and high at least 0.
ShipSweep sweepOf(const GameObject& root) {
    ShipSweep sweep;
    Vec3 at = root.transform().position();
    std::vector<const GameObject*> open{&root};
    while (!open.empty()) {
        const GameObject* o = open.back();
        open.pop_back();
        for (const GameObject* c : o->transform().children()) {
            open.push_back(c);
        }
        const MeshRenderer* r = o->getComponent<MeshRenderer>();
        if (!r || !r->mesh()) {
            continue;
        }
        const Mesh& m = *r->mesh();
        Vec3 s = o->transform().worldScale();
        for (int k = 0; k < 8; ++k) {
            // The bits of k pick min or max on each axis: k = 5 is max x, min y, max z.
            Vec3 corner{k & 1 ? m.boundsMax.x : m.boundsMin.x, k & 2 ? m.boundsMax.y : m.boundsMin.y,
                        k & 4 ? m.boundsMax.z : m.boundsMin.z};
            Vec3 p = o->transform().position() +
                     o->transform().rotation() * Vec3{corner.x * s.x, corner.y * s.y, corner.z * s.z} - at;
            // Distance from the vertical axis does not change as the ship turns: a corner at x 3,
            // z 4 gives 5 at any heading.
            sweep.radius = std::max(sweep.radius, std::sqrt(p.x * p.x + p.z * p.z));
            sweep.low = std::min(sweep.low, p.y);
            sweep.high = std::max(sweep.high, p.y);
        }
    }
    return sweep;
}

} // namespace sw
