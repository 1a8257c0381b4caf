#pragma once
// An enemy ship's helm: wanders between random free points, chases the player's ship in a middle band,
// stops and turns its bow to it when close, and sinks when its gunnery marks it sunk.

#include "platform/Effects.h"
#include "platform/Navigation.h"
#include "platform/Scene.h"

namespace sw {

class EnemyBoatMovement : public Component {
public:
    Ref<GameObject> target;
    float rotationSpeed = 1;
    float checkRadius = 3;
    Ref<NavMeshAgent> _navigationAgent;
    Vec3 targetVector{};
    Vec3 targetVectorCheck{};
    // Set by the gunnery when the health falls to zero or below; never cleared.
    bool sunk = false;
    Ref<Animator> boatAnimator;
    TemplateRef crates;
    bool cratesSpawned = false;
    Ref<GameObject> raycastObject;
    bool hasChased = false;
    float mapMin = 0;
    float mapMax = 0;

    void onStart() override;
    void onFrame() override;
    void spawnCrates();
    void Destroy();

    SW_METHODS(EnemyBoatMovement, SW_METHOD(spawnCrates), SW_METHOD(Destroy))

private:
    void SetDestination();
    void CheckIfAimingAtPlayer();
    void AtDestination();
    void Sink();
    void writeNameSlot(const char* value);
};

// A crate left by a sunk enemy: it rises and then floats.
class CrateScript : public Component {
public:
    Ref<Animator> anim;
    void onStart() override;
    void playIdleAniamtion();
    SW_METHODS(CrateScript, SW_METHOD(playIdleAniamtion))
};

} // namespace sw
