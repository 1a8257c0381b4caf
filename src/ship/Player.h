#pragma once
// The player's ship: helm, cannon and hull, salvage, and the deck panels opened from its buttons.
//
// Lives on the object named and tagged "Player", which carries the ship's rigid body. Every hook runs on
// the main thread; steering reads game time, so nothing turns while play is frozen.

#include <vector>

#include "platform/Audio.h"
#include "platform/ClassWide.h"
#include "platform/Effects.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/Ui.h"

namespace sw {

class HealthBar;

class Player : public Component {
public:
    // Class-wide state.
    SW_CLASS_WIDE(int, coins, 0);
    SW_CLASS_WIDE(float, MapMinimum, -40);
    SW_CLASS_WIDE(float, MapMaximum, 40);
    // Polled flag: heal the hull once (a plank was used).
    SW_CLASS_WIDE(bool, healing, false);

    // Scene references and tuning, in the order the ship's rules list them.
    Ref<Joystick> joystick;
    Ref<GameObject> storePanel;
    Ref<Text> coinText;
    Ref<Animator> boatAnimator;
    float maxHealth = 250;
    Ref<ParticleSystem> cannonBall;
    Ref<ParticleSystem> cannonSmoke;
    Ref<Rigidbody> pRigidbody;
    float speed = 4;
    Ref<Camera> mainCamera;
    Ref<Camera> cannonCamera;
    bool aiming = false;
    float reloadTime = 2;
    bool shotCannonBall = false;
    bool sunk = false;
    Ref<GameObject> crosshair;
    int ammo = 5;
    Ref<Text> ammoText;
    Ref<HealthBar> healthBar;
    Ref<GameObject> MapUI;
    bool mapOpen = false;
    Ref<GameObject> inventoyUI;
    bool inventoryOpen = false;
    Ref<GameObject> voyageUI;
    bool voyagesOpen = false;
    bool goingForward = false;
    std::vector<AudioClipRef> cannonAudio;
    Ref<AudioSource> audio;
    Ref<GameObject> sShipwreck;
    bool chestAdded = false;
    bool HUDopen = false;
    Ref<GameObject> HUD;
    Ref<GameObject> sunkUI;
    Ref<GameObject> inventoryButton;
    Ref<GameObject> voyageButton;
    Ref<GameObject> mapButton;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void openVoyages();
    void openInventory();
    void openMap();
    void XButton();
    void Move();
    void Aim();
    void Shoot();
    void checkForShipwrecks();
    void destroyShipwreck();
    void ChangeChestAdded();
    void ReloadCannon();
    void TakeDamage(float amount);
    void Sink();
    void stopRotation();
    void healUp();
    void ShootButton();
    void AimButton();
    void InventoryButton();
    void VoyageButton();
    void MapButton();
    void onTriggerEnter(GameObject& other) override;
    void onCollisionEnter(GameObject& other) override;

    // The hull's health (class-wide, read-only outside the ship).
    static float currentHealth() { return health; }

    SW_METHODS(Player, SW_METHOD(openVoyages), SW_METHOD(openInventory), SW_METHOD(openMap), SW_METHOD(XButton),
               SW_METHOD(Aim), SW_METHOD(Shoot), SW_METHOD(destroyShipwreck), SW_METHOD(ChangeChestAdded),
               SW_METHOD(ReloadCannon), SW_METHOD(stopRotation), SW_METHOD(ShootButton), SW_METHOD(AimButton),
               SW_METHOD(InventoryButton), SW_METHOD(VoyageButton), SW_METHOD(MapButton))

private:
    SW_CLASS_WIDE(float, health, 0);
    void turn(float degrees);
    void thrust(float sign);
    void showNumber(const Ref<Text>& label, int value);
};

} // namespace sw
