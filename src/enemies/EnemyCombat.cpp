/*
 * Fires one shot at a time while the shared aiming flag is set, and takes damage until the ship
 * sinks. A shot blocks the next until the delayed Reload call clears shotCannonBall. Sinking stops
 * the gunnery for good, tells the helm through its own flag and lowers the live count that
 * EnemySpawner watches to launch a replacement.
 */
#include "enemies/EnemyCombat.h"

#include "core/Difficulty.h"
#include "core/Gunfire.h"
#include "core/Names.h"
#include "core/ProfileKeys.h"
#include "enemies/EnemyBoatMovement.h"
#include "enemies/EnemySpawner.h"
#include "platform/Audio.h"
#include "platform/Physics.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "ship/Player.h"

namespace sw {

namespace {
constexpr float kRange = 20;
constexpr float kReload = 2;
constexpr int kMinDamage = 25;
constexpr int kMaxDamageExcluded = 50;
} // namespace

void EnemyCombat::onStart() { audio = gameObject().getComponent<AudioSource>(); }

void EnemyCombat::onFrame() {
    if (!aimingAtPlayer || shotCannonBall || lSunk) {
        if (ParticleSystem* p = cannonBall.get()) {
            p->stop();
        }
        return;
    }
    // Set before anything else, so the following frames take the early return until Reload runs.
    shotCannonBall = true;
    // The gentle difficulty keeps every draw of the shot and softens only what it does.
    bool gentle = storedDifficulty(prefs()) == Difficulty::Gentle;
    playCannonShot(cannonBall, cannonSmoke, audio, cannonAudio, random());
    if (GameObject* sight = raycastObject.get()) {
        RaycastHit hit;
        // The shot is shown and the reload runs whatever the ray meets; damage needs the player's
        // ship within kRange.
        if (physics().raycast(sight->transform().position(), sight->transform().forward(), kRange, hit) &&
            hit.object->name() == names::kPlayer) {
            if (auto* player = hit.object->getComponent<Player>()) {
                float damage = static_cast<float>(random().range(kMinDamage, kMaxDamageExcluded));
                player->TakeDamage(gentle ? damage * kGentleHitShare : damage);
            }
        }
    }
    invoke("Reload", gentle ? kGentleEnemyReload : kReload);
}

void EnemyCombat::Reload() { shotCannonBall = false; }

void EnemyCombat::TakeDamage(float amount) {
    // Remembered before the subtraction so that a sinking counts once: at health 30 a hit of 40
    // leaves -10 and sinks the ship, and the next hit returns early.
    bool wasAfloat = health > 0;
    health -= amount;
    if (health > 0 || !wasAfloat) {
        return;
    }
    raiseStat(prefs(), keys::kKillStats);
    // Balances the increment made in SpawnEnemy.
    --EnemySpawner::amountOfEnemies;
    if (auto* helm = gameObject().getComponentInParent<EnemyBoatMovement>()) {
        helm->sunk = true;
    }
    lSunk = true;
}

} // namespace sw
