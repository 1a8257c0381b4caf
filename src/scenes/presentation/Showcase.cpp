/*
 * Builds a display ship from separate meshes, so the hull, sails and cannon can each be
 * recoloured, and hands those renderers to a LiveryLook that it returns to the caller.
 */
#include "scenes/presentation/Showcase.h"

#include <string>

#include "platform/Effects.h"
#include "platform/GameObject.h"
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
    // LiveryLook turns the object it sits on, so it belongs on the root and not beside the
    // Animator.
    auto& look = root.addComponent<LiveryLook>();
    look.hull = &part(model, "Hull", art::shipHull(), art::kWood);
    part(model, "Trim", art::shipTrim());
    // Both sails follow the one sail colour. The colours given here remain if the saved name is
    // not in the livery table.
    look.sails = {&part(model, "MainSail", art::shipMainSail(), art::kSailWhite),
                  &part(model, "Jib", art::shipJib(), art::kSailWhite)};
    look.cannon = &part(model, "Cannon", art::shipCannon(), art::kIron);
    // The flag, like the trim, has no livery choice, so its renderer is not kept.
    part(model, "Flag", art::shipFlag());
    look.degreesPerSecond = degreesPerSecond;
    return look;
}

} // namespace sw
