/*
 * Steers an enemy ship by its distance to the player and takes it out of the scene once it is
 * sunk. Each frame onFrame tests the sunk flag first, then picks one distance band, and last
 * checks whether the wander point has been reached. The close band also updates the aiming flag
 * that the gunnery reads. Name slots shared with the spawner tell it which ship names are in use,
 * and delayed calls drop the crates and remove the ship.
 */
#include "enemies/EnemyBoatMovement.h"

#include "chart/Map.h"
#include "core/Names.h"
#include "enemies/EnemyCombat.h"
#include "enemies/EnemySpawner.h"
#include "platform/Log.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "ship/Player.h"

namespace sw {

namespace {
// Distances to the player: at 8 the ship stops and turns, at 12 it heads for the player, at 18 it
// keeps its last destination, and at 21 a ship that has chased draws a new wander point. Exactly
// 10 or 15 falls in the outer branch.
constexpr float kCloseBand = 10;
constexpr float kChaseBand = 15;
constexpr float kGiveUpChase = 20;
constexpr float kAimRange = 20;
// Must stay below kRemoveDelay: pending calls die with the object, so crates due after the removal
// would not appear.
constexpr float kCratesDelay = 4;
constexpr float kRemoveDelay = 5;
constexpr float kCrateSurfaceDelay = 3;
// A wandering ship that keeps finding no free point would hang the frame; this many draws is far
// beyond what any real sea needs (the free-space test fails only near islands and ships).
constexpr int kMaxDestinationDraws = 10000;
} // namespace

void EnemyBoatMovement::onStart() {
    mapMin = Player::MapMinimum;
    mapMax = Player::MapMaximum;
    target = Ref<GameObject>(gameObject().scene().findWithTag(names::kPlayer));
    _navigationAgent = gameObject().getComponent<NavMeshAgent>();
    // Without an agent onFrame returns before steering, but sinking still works because it is
    // handled earlier.
    if (!_navigationAgent) {
        log().error(std::string("NavMeshAgent") + " is missing" + gameObject().name());
        return;
    }
    _navigationAgent->setStopped(false);
    SetDestination();
}

void EnemyBoatMovement::writeNameSlot(const char* value) {
    const std::string& name = gameObject().name();
    // Guards the two fixed indexes below until the spawner has filled the slots.
    if (EnemySpawner::enemyBoatNames.size() < 2) {
        return;
    }
    if (name == "Enemy0") {
        EnemySpawner::enemyBoatNames[0] = value;
    } else if (name == "Enemy1") {
        EnemySpawner::enemyBoatNames[1] = value;
    }
}

void EnemyBoatMovement::onFrame() {
    if (sunk) {
        writeNameSlot(names::kSunk);
        Sink();
        return;
    }
    writeNameSlot(gameObject().name().c_str());
    NavMeshAgent* agent = _navigationAgent.get();
    GameObject* player = target.get();
    if (!agent || !player) {
        return;
    }
    Vec3 here = transform().position();
    Vec3 there = player->transform().position();
    float d = distance(here, there);
    if (d > kCloseBand && d < kChaseBand) {
        agent->setDestination(there);
        hasChased = true;
    } else if (d < kCloseBand) {
        agent->setStopped(true);
        Vec3 toPlayer = there - here;
        // The step scales with the frame time, so the turning rate does not depend on the frame
        // rate.
        Vec3 turned = rotateTowards(transform().forward(), toPlayer, rotationSpeed * time().deltaTime(), 0);
        transform().setRotation(lookRotation(turned.normalized(), Vec3::up()));
        CheckIfAimingAtPlayer();
    } else {
        if (d > kGiveUpChase && hasChased) {
            // Cleared so that the new wander point is drawn once per chase, not on every frame
            // beyond the limit.
            hasChased = false;
            SetDestination();
        }
        agent->setStopped(false);
        EnemyCombat::aimingAtPlayer = false;
    }
    AtDestination();
}

void EnemyBoatMovement::SetDestination() {
    for (int draw = 0; draw < kMaxDestinationDraws; ++draw) {
        float x = random().range(mapMin, mapMax);
        float z = random().range(mapMin, mapMax);
        targetVector = {x, 0, z};
        targetVectorCheck = {x, 2, z};
        // One overlap is accepted; two or more reject the point. With a radius of 3 around height
        // 2, the probe covers heights -1 to 5.
        if (physics().overlapSphere(targetVectorCheck, checkRadius).size() < 2) {
            if (NavMeshAgent* agent = _navigationAgent.get()) {
                agent->setDestination(targetVector);
            }
            return;
        }
    }
}

void EnemyBoatMovement::CheckIfAimingAtPlayer() {
    GameObject* sight = raycastObject.get();
    RaycastHit hit;
    // The order of the tests matters: the ray needs a sight object, and hit is read only after the
    // ray has met something. A miss clears the flag.
    EnemyCombat::aimingAtPlayer = sight &&
                                  physics().raycast(sight->transform().position(), sight->transform().forward(),
                                                    kAimRange, hit) &&
                                  hit.object->name() == names::kPlayer;
}

void EnemyBoatMovement::AtDestination() {
    Vec3 p = transform().position();
    if (p.x == targetVector.x && p.z == targetVector.z) {
        SetDestination();
    }
}

void EnemyBoatMovement::Sink() {
    if (NavMeshAgent* agent = _navigationAgent.get()) {
        agent->setStopped(true);
    }
    if (Animator* a = boatAnimator.get()) {
        a->setBool("sinking", true);
    }
    // Sink runs on every frame after the ship is sunk, so without this flag each frame would queue
    // another crate drop.
    if (!cratesSpawned) {
        cratesSpawned = true;
        invoke("spawnCrates", kCratesDelay);
    }
    invoke("Destroy", kRemoveDelay);
    Map::sunkShip = gameObject().name();
}

void EnemyBoatMovement::spawnCrates() {
    if (crates) {
        gameObject().scene().instantiate(crates, transform().position(), Quat::identity());
    }
}

void EnemyBoatMovement::Destroy() { destroy(gameObject()); }

// The name must match the method table entry letter for letter, odd spelling included.
void CrateScript::onStart() { invoke("playIdleAniamtion", kCrateSurfaceDelay); }

void CrateScript::playIdleAniamtion() {
    if (Animator* a = anim.get()) {
        a->setBool("OnSurface", true);
    }
}

} // namespace sw
