/*
 * Runs the player's ship: each frame steers it, looks for wrecks within reach and applies a
 * pending heal, until the hull sinks and this frame work stops. The button methods toggle the deck
 * panels and the gun sight. An open panel sets HUDopen, which blocks firing and taking aim, and
 * freezes game time. Firing and salvage each lock themselves with a flag that a delayed call
 * clears, so the methods named in invoke are part of the flow. Coins and the healing request are
 * class-wide, so other code can change them without a reference to the ship.
 */
#include "ship/Player.h"

#include <string>

#include "chart/Map.h"
#include "core/Gunfire.h"
#include "core/Names.h"
#include "core/PauseMenu.h"
#include "core/ProfileKeys.h"
#include "enemies/EnemyCombat.h"
#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Ui.h"
#include "ship/HealthBar.h"
#include "trade/Inventory.h"
#include "trade/Notifications.h"
#include "trade/OutpostStore.h"
#include "world/IslandSpawner.h"

namespace sw {

namespace {

constexpr float kWreckReach = 2.5f;
constexpr float kCannonRange = 20;
constexpr float kCannonDamage = 50;
constexpr float kPlankHeal = 100;
constexpr int kCrateCoins = 10;
constexpr int kCrateAmmo = 5;
constexpr float kWreckSinkDelay = 4;
constexpr float kChestCooldown = 1;
constexpr float kLandSpinStop = 1;

} // namespace

// A label that is not set is skipped, so callers need no check of their own.
void Player::showNumber(const Ref<Text>& label, int value) {
    if (Text* t = label.get()) {
        t->text = std::to_string(value);
    }
}

// Life ---------------------------------------------------------------------------------------------

void Player::onCreate() { Map::player = Ref<GameObject>(gameObject()); }

void Player::onStart() {
    coins = prefs().getInt(keys::kCoin, keys::kStartingCoins);
    audio = gameObject().getComponent<AudioSource>();
    showNumber(coinText, coins);
    health = maxHealth;
    if (HealthBar* bar = healthBar.get()) {
        bar->SetMaxHealth(maxHealth);
    }
    aiming = false;
    if (Camera* c = mainCamera.get()) {
        c->setEnabled(true);
    }
    if (Camera* c = cannonCamera.get()) {
        c->setEnabled(false);
    }
    pRigidbody = gameObject().getComponent<Rigidbody>();
    show(crosshair, false);
    showNumber(ammoText, ammo);
    // Works through pRigidbody, so it has to come after the body is looked up above.
    stopRotation();
    goingForward = true;
}

void Player::onFrame() {
    if (sunk) {
        return;
    }
    // The coin count is class-wide and can change outside the ship, so the label is rewritten each
    // frame.
    showNumber(coinText, coins);
    Move();
    checkForShipwrecks();
    healUp();
}

// Deck panels --------------------------------------------------------------------------------------

void Player::openVoyages() {
    // A toggle: the open panel closes and time runs again. Opening is refused while the map or the
    // inventory is open, so these buttons never stack two panels, and one panel's closing cannot
    // unfreeze time under another.
    if (voyagesOpen) {
        voyagesOpen = false;
        HUDopen = false;
        show(voyageUI, false);
        show(HUD, true);
        time().setTimeScale(1);
    } else if (!mapOpen && !inventoryOpen) {
        voyagesOpen = true;
        HUDopen = true;
        show(voyageUI, true);
        show(HUD, false);
        time().setTimeScale(0);
    }
}

void Player::openInventory() {
    if (inventoryOpen) {
        inventoryOpen = false;
        HUDopen = false;
        show(inventoyUI, false);
        show(storePanel, false);
        show(HUD, true);
        time().setTimeScale(1);
    } else if (!mapOpen && !voyagesOpen) {
        inventoryOpen = true;
        HUDopen = true;
        show(inventoyUI, true);
        if (OutpostStore::nearStore) {
            show(storePanel, true);
        }
        show(HUD, false);
        time().setTimeScale(0);
    }
    if (OutpostStore::nearStore && inventoryOpen) {
        show(storePanel, true);
    }
    // Runs after either branch above, even when opening was refused, so the store panel does not
    // linger once the ship is away from the store.
    if (!OutpostStore::nearStore) {
        show(storePanel, false);
    }
}

void Player::openMap() {
    if (mapOpen) {
        HUDopen = false;
        show(MapUI, false);
        mapOpen = false;
        show(HUD, true);
        time().setTimeScale(1);
    } else if (!inventoryOpen && !voyagesOpen) {
        HUDopen = true;
        show(MapUI, true);
        mapOpen = true;
        show(HUD, false);
        time().setTimeScale(0);
    }
}

// Closes whatever is open without asking which panel it is, then restores the display and the time
// scale. Calling it with nothing open does no harm to the panel flags, which are simply false
// again.
void Player::XButton() {
    mapOpen = false;
    HUDopen = false;
    show(MapUI, false);
    voyagesOpen = false;
    show(voyageUI, false);
    inventoryOpen = false;
    show(inventoyUI, false);
    show(storePanel, false);
    show(HUD, true);
    time().setTimeScale(1);
}

// Helm ---------------------------------------------------------------------------------------------

void Player::turn(float degrees) { transform().rotateAround(Vec3::up(), degrees); }

// Sets the velocity outright instead of adding a force, so the ship is at full speed at once and
// repeated calls in a frame do not add up. With no thrust asked for, the velocity is left to the
// physics.
void Player::thrust(float sign) {
    if (Rigidbody* body = pRigidbody.get()) {
        body->setVelocity(transform().forward() * (speed * sign));
    }
}

void Player::Move() {
    Joystick* stick = joystick.get();
    auto h = [stick] { return stick ? stick->horizontal() : 0.0f; };
    auto v = [stick] { return stick ? stick->vertical() : 0.0f; };
    // The turn for this frame in degrees: at speed 4 and a frame of 0.02 seconds it is 0.8, or 40
    // degrees a second. A frozen clock gives 0.
    float angle = 10 * time().deltaTime() * speed;

    // The stick turns before its thrust is read, so it uses the direction left by the previous
    // frame. In reverse the turn is mirrored, as with a rudder going astern.
    if (h() > 0.5f) {
        turn(goingForward ? angle : -angle);
    }
    if (h() < -0.5f) {
        turn(goingForward ? -angle : angle);
    }
    if (v() > 0.5f) {
        goingForward = true;
        thrust(1);
    }
    if (v() < -0.5f) {
        goingForward = false;
        // A centred stick also resets the direction to forward; a held S key sets it back to
        // reverse further down, before D and A are read.
        thrust(-1);
    } else if (v() > -0.5f) {
        goingForward = true;
    }
    // The keys are read after the stick, and each thrust replaces the last velocity, so W or S
    // overrides the stick, and S wins when both are held.
    if (input().key(Key::W)) {
        goingForward = true;
        thrust(1);
    }
    if (input().key(Key::S)) {
        goingForward = false;
        thrust(-1);
    } else if (input().keyUp(Key::S)) {
        goingForward = true;
    }
    if (input().key(Key::D)) {
        turn(goingForward ? angle : -angle);
    }
    if (input().key(Key::A)) {
        turn(goingForward ? -angle : angle);
    }

    // Collisions may tip the ship; put it back on an even keel, keeping its heading.
    Quat q = transform().rotation();
    // A rotation about the vertical axis alone has x and z of 0, so an upright ship is not written
    // to.
    if (q.x != 0 || q.z != 0) {
        transform().setRotation(Quat::euler(0, q.yaw(), 0));
    }
}

void Player::stopRotation() {
    if (Rigidbody* body = pRigidbody.get()) {
        body->setAngularVelocity({0, 0, 0});
    }
}

// Gunnery and hull -------------------------------------------------------------------------------------

void Player::Aim() {
    // Swaps the two cameras, so only one of them is left enabled. The panel buttons are hidden
    // while aiming. Lowering the sight always works, but raising it is refused while a panel is
    // open.
    if (aiming) {
        aiming = false;
        if (Camera* c = mainCamera.get()) {
            c->setEnabled(true);
        }
        if (Camera* c = cannonCamera.get()) {
            c->setEnabled(false);
        }
        show(crosshair, false);
        show(inventoryButton, true);
        show(voyageButton, true);
        show(mapButton, true);
    } else if (!HUDopen) {
        aiming = true;
        if (Camera* c = mainCamera.get()) {
            c->setEnabled(false);
        }
        if (Camera* c = cannonCamera.get()) {
            c->setEnabled(true);
        }
        show(crosshair, true);
        show(inventoryButton, false);
        show(voyageButton, false);
        show(mapButton, false);
    }
}

void Player::Shoot() {
    // A shot needs a loaded cannon, at least one ball, no open panel and no pause; otherwise
    // nothing is spent.
    if (shotCannonBall || ammo < 1 || HUDopen || PauseMenu::isPaused) {
        return;
    }
    --ammo;
    showNumber(ammoText, ammo);
    shotCannonBall = true;
    playCannonShot(cannonBall, cannonSmoke, audio, cannonAudio, random());
    if (Camera* gun = cannonCamera.get()) {
        RaycastHit hit;
        // The hit is settled at once by a ray along the gun camera's view, up to 20 units. The
        // ball is already spent, so a miss costs ammunition too. The collider that is struck
        // belongs to a child of the enemy boat, hence the tag and EnemyCombat are sought on its
        // parent.
        if (physics().raycast(gun->transform().position(), gun->transform().forward(), kCannonRange, hit)) {
            GameObject* parent = hit.object->parent();
            if (parent && parent->compareTag(names::kEnemyBoat)) {
                if (auto* enemy = parent->getComponent<EnemyCombat>()) {
                    enemy->TakeDamage(kCannonDamage);
                }
            }
        }
    }
    // The cannon stays locked until this delayed call clears shotCannonBall. The method is given
    // by name, so renaming it means changing this string as well.
    invoke("ReloadCannon", reloadTime);
}

void Player::ReloadCannon() { shotCannonBall = false; }

// Five hits of 50 take a full hull of 250 to exactly 0, which already sinks the ship.
void Player::TakeDamage(float amount) {
    health -= amount;
    if (HealthBar* bar = healthBar.get()) {
        if (Slider* s = bar->slider.get()) {
            s->value = health;
        }
    }
    if (health <= 0) {
        Sink();
    }
}

// The request is cleared before healing, so one request heals once and not on every frame. A hull
// at 180 would reach 280 and is capped at 250.
void Player::healUp() {
    if (!healing) {
        return;
    }
    healing = false;
    health += kPlankHeal;
    if (health > maxHealth) {
        health = maxHealth;
    }
    if (HealthBar* bar = healthBar.get()) {
        if (Slider* s = bar->slider.get()) {
            s->value = health;
        }
    }
}

// Setting sunk ends steering, salvage and healing from the next frame on. The time scale is put
// back to 1 so that the world is not left frozen behind the sunk panel.
void Player::Sink() {
    if (Animator* a = boatAnimator.get()) {
        a->setBool("sinking", true);
    }
    sunk = true;
    show(HUD, false);
    time().setTimeScale(1);
    show(sunkUI, true);
}

// Salvage ------------------------------------------------------------------------------------------

void Player::checkForShipwrecks() {
    Vec3 here = transform().position();
    for (const Ref<GameObject>& slot : IslandSpawner::shipwrecks) {
        GameObject* wreck = slot.get();
        if (!wreck) {
            continue;
        }
        // The limit itself is out of reach: a wreck at exactly 2.5 units yields nothing.
        if (distance(wreck->transform().position(), here) >= kWreckReach) {
            continue;
        }
        // A wreck yields its chest: it is taken, set sinking and scheduled for removal once, in the
        // first frame within reach while no chest is pending; until then it is left as it is.
        if (chestAdded) {
            continue;
        }
        Inventory::addItems("chest");
        Notifications::displaySLN = true;
        chestAdded = true;
        if (auto* anim = wreck->getComponentInChildren<Animator>(true)) {
            anim->setBool("sink", true);
        }
        // There is room for one pending wreck only; chestAdded keeps a second from replacing it
        // before its removal.
        sShipwreck = Ref<GameObject>(wreck);
        invoke("destroyShipwreck", kWreckSinkDelay);
    }
}

void Player::destroyShipwreck() {
    if (GameObject* wreck = sShipwreck.get()) {
        destroy(*wreck);
    }
    // The chest lock outlasts the wreck: 4 seconds of sinking and 1 more of cooldown, so about 5
    // seconds pass between chests. It is scheduled even if the wreck is already gone, or salvage
    // would stay locked.
    invoke("ChangeChestAdded", kChestCooldown);
}

void Player::ChangeChestAdded() { chestAdded = false; }

// Buttons ------------------------------------------------------------------------------------------

void Player::ShootButton() { Shoot(); }
void Player::AimButton() { Aim(); }
void Player::InventoryButton() { openInventory(); }
void Player::VoyageButton() { openVoyages(); }
void Player::MapButton() { openMap(); }

// Contacts -----------------------------------------------------------------------------------------

void Player::onTriggerEnter(GameObject& other) {
    if (!other.compareTag(names::kCrates)) {
        return;
    }
    // A crate gives 10 coins, 5 balls and a plank. The coins are also written to the profile, from
    // which onStart reads them back; the ammunition is kept on this component.
    coins = saturatingAdd(coins, kCrateCoins);
    ammo += kCrateAmmo;
    prefs().setInt(keys::kCoin, coins);
    showNumber(coinText, coins);
    showNumber(ammoText, ammo);
    Inventory::addItems("plank");
    destroy(other);
}

void Player::onCollisionEnter(GameObject& other) {
    if (other.compareTag(names::kLand)) {
        // Striking land can set the ship spinning; the spin is cancelled 1 second after the
        // contact.
        invoke("stopRotation", kLandSpinStop);
    }
}

} // namespace sw
