/*
 * Replays a recorded track by adding up frame time and setting the transform to the pose for that
 * moment.
 */
#include "scenes/presentation/GhostShip.h"

#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "scenes/art/Models.h"

namespace sw {

void GhostShip::place() {
    // Looked up from the total time rather than stepped from the last pose, so uneven frames
    // cannot pull it off the track.
    GhostPose p = track_.at(elapsed_);
    transform().setPosition({p.x, 0, p.z});
    transform().setRotation(Quat::euler(0, p.yaw, 0));
}

void GhostShip::onCreate() {
    place();
}

void GhostShip::onFrame() {
    elapsed_ += time().deltaTime();
    place();
}

GameObject& addGhostShip(Scene& scene, GhostTrack track) {
    GameObject& ghost = scene.createObject("Ghost");
    // Its footprint stays the default: no blob, no wake, not ground.
    ghost.addComponent<MeshRenderer>(art::ghostShip(),
                                     Material{.color = Color::white().withAlpha(kGhostOpacity)});
    // `track` is moved from here, so don't read it afterwards.
    ghost.addComponent<GhostShip>(std::move(track));
    return ghost;
}

} // namespace sw
