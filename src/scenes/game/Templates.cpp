// Templates of the play scene: the island (with its rock and palms), the wreck, the crates and the
// enemy ship, with the effects both ships' cannons share.
#include "scenes/game/Templates.h"

#include "core/Names.h"
#include "enemies/EnemyBoatMovement.h"
#include "enemies/EnemyCombat.h"
#include "platform/Audio.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "scenes/art/Models.h"
#include "scenes/art/Motions.h"
#include "scenes/art/Sounds.h"
#include "scenes/presentation/ViewBlocker.h"
#include "world/IslandRendered.h"

namespace sw {

GameObject& meshObject(GameObject& parent, std::string name, MeshRef mesh, Color color) {
    GameObject& o = parent.createChild(std::move(name));
    o.addComponent<MeshRenderer>(std::move(mesh), Material{.color = color});
    return o;
}

GunEffects gunEffects(GameObject& parent, Vec3 muzzle) {
    GameObject& ballObject = parent.createChild("CannonBall");
    ballObject.transform().setLocalPosition(muzzle);
    auto& ball = ballObject.addComponent<ParticleSystem>(ParticleDesc{
        .burst = 1, .lifetime = 0.75f, .speed = 30, .spread = 0.5f, .startSize = 0.22f, .endSize = 0.2f,
        .startColor = Color::rgb8(30, 30, 34), .endColor = Color::rgb8(30, 30, 34, 200), .gravity = {0, -6, 0}});
    GameObject& flashObject = ballObject.createChild("Flash");
    flashObject.addComponent<ParticleSystem>(ParticleDesc{
        .burst = 10, .lifetime = 0.16f, .speed = 3.5f, .spread = 30, .startSize = 0.55f, .endSize = 0.15f,
        .startColor = Color::rgb8(255, 214, 120), .endColor = Color::rgb8(255, 110, 40, 0), .additive = true});
    GameObject& smokeObject = parent.createChild("CannonSmoke");
    smokeObject.transform().setLocalPosition(muzzle);
    auto& smoke = smokeObject.addComponent<ParticleSystem>(ParticleDesc{
        .burst = 16, .lifetime = 1.8f, .speed = 1.6f, .spread = 55, .startSize = 0.35f, .endSize = 1.6f,
        .startColor = Color::rgb8(236, 236, 232, 220), .endColor = Color::rgb8(200, 200, 200, 0),
        .gravity = {0, 0.5f, 0}});
    return {&ball, &smoke};
}

TemplateRef islandTemplate() {
    // Rocks and palms are scenery the follow camera keeps clear of.
    auto rock = makeTemplate("Rock", [](GameObject& root) {
        MeshRef mesh = art::rock();
        root.addComponent<MeshRenderer>(mesh).setFootprint({.shadow = true});
        root.addComponent<ViewBlocker>(std::vector<ViewBlocker::Box>{
            {.centre = (mesh->boundsMin + mesh->boundsMax) * 0.5f, .size = mesh->boundsMax - mesh->boundsMin}});
    });
    auto palm = makeTemplate("Palm", [](GameObject& root) {
        // Light falls through the fronds: a palm's blob is fainter, so a grove does not turn black.
        root.addComponent<MeshRenderer>(art::palm())
            .setFootprint({.shadow = true, .blobStrength = 0.3f})
            .setDistantMesh(art::distantPalm(), art::kPalmDistantBelow);
        root.addComponent<ViewBlocker>(
            std::vector<ViewBlocker::Box>{{.centre = art::kPalmTrunkCentre, .size = art::kPalmTrunkSize},
                                          {.centre = art::kPalmCrownCentre, .size = art::kPalmCrownSize}});
    });
    return makeTemplate("Island", [rock, palm](GameObject& root) {
        root.setTag(names::kLand);
        // The body is the first child; its z is the height axis, so the spawner's scale (a, b, 3)
        // widens it and keeps its height.
        GameObject& body = root.createChild("Body");
        body.setTag(names::kLand);
        body.transform().setLocalRotation(Quat::euler(-90, 0, 0));
        body.addComponent<MeshRenderer>(art::islandBody())
            .setFootprint({.shore = art::kIslandShore, .ground = true});
        body.addComponent<Collider>(ColliderDesc{.shape = Shape::Cylinder, .radius = 0.8f, .height = 1.0f,
                                                 .axis = 2, .navObstacle = true});
        auto& dressing = root.addComponent<IslandRendered>();
        dressing.stoneTemplate = rock;
        dressing.palmTemplate = palm;
    });
}

TemplateRef wreckTemplate() {
    return makeTemplate("Shipwreck", [](GameObject& root) {
        root.addComponent<Collider>(ColliderDesc{.shape = Shape::Sphere, .radius = 1.2f, .isTrigger = true,
                                                 .layer = Layer::Pickup});
        GameObject& model = meshObject(root, "Model", art::wreck());
        model.addComponent<Animator>(art::wreckMotion());
    });
}

TemplateRef cratesTemplate() {
    return makeTemplate("Crates", [](GameObject& root) {
        root.setTag(names::kCrates);
        root.addComponent<Collider>(ColliderDesc{.shape = Shape::Box, .center = {0, 0.2f, 0}, .size = {1.7f, 1.4f, 1.7f},
                                                 .isTrigger = true, .layer = Layer::Pickup});
        GameObject& model = meshObject(root, "Model", art::crates());
        auto& anim = model.addComponent<Animator>(art::crateMotion());
        root.addComponent<CrateScript>().anim = &anim;
    });
}

TemplateRef enemyTemplate(TemplateRef crates) {
    return makeTemplate("Enemy", [crates](GameObject& root) {
        root.setTag(names::kEnemyBoat);
        // The hull collider sits on a direct child, owned by that child's own kinematic body, so a hit
        // reports the child and the cannon finds the ship one level up.
        GameObject& hull = root.createChild("Hull");
        hull.addComponent<Rigidbody>(RigidbodyDesc{.mass = 4, .isKinematic = true});
        hull.addComponent<Collider>(ColliderDesc{.shape = Shape::Box, .center = {0, 0.15f, 0}, .size = {1.3f, 0.9f, 2.8f},
                                                 .layer = Layer::Enemy});
        GameObject& model = meshObject(root, "Model", art::enemyShip());
        model.getComponent<MeshRenderer>()->setFootprint({.shadow = true, .wake = true});
        auto& anim = model.addComponent<Animator>(art::shipMotion("sinking", -1));
        // A red arrow over the ship that only the minimap sees; it sinks with the model.
        GameObject& mark = meshObject(model, "MinimapMark", art::chartArrow(), Color::rgb8(226, 52, 44));
        mark.transform().setLocalPosition({0, 4, 0});
        mark.getComponent<MeshRenderer>()->material().unlit = true;
        mark.getComponent<MeshRenderer>()->setLayerMask(kMinimapLayer);
        // The gun sight looks along the line of fire at deck height, just ahead of the bow.
        GameObject& sight = root.createChild("GunSight");
        sight.transform().setLocalPosition({0, 0.5f, 1.6f});
        GunEffects fx = gunEffects(root, {0, 0.5f, 1.55f});

        root.addComponent<NavMeshAgent>(NavMeshAgentDesc{.speed = 3.2f, .angularSpeed = 110, .acceleration = 6,
                                                         .radius = kEnemyAgentRadius});
        root.addComponent<AudioSource>().setSpatialBlend(1);
        auto& helm = root.addComponent<EnemyBoatMovement>();
        helm.boatAnimator = &anim;
        helm.crates = crates;
        helm.raycastObject = &sight;
        auto& gun = root.addComponent<EnemyCombat>();
        gun.cannonBall = fx.ball;
        gun.cannonSmoke = fx.smoke;
        gun.raycastObject = &sight;
        gun.cannonAudio = {art::cannonShot(0), art::cannonShot(1), art::cannonShot(2)};
    });
}

} // namespace sw
