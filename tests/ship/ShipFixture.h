/*
 * Assembles a scene in code that is just large enough for a Player to run in. buildShipFixture
 * creates the sea, the ship and the canvas, then fills in the Player's public pointers by hand.
 * Tests hand it to Harness::loadFixture, alone or inside a larger builder, and reach the result
 * through shipOf. Object names are part of the contract, because tests and shipOf look things up
 * by paths such as "Canvas/HUD/CoinText".
 */
#pragma once
// A small play fixture: the player's ship with its rigid body, a joystick and the labels the ship
// writes, on an open sea.

#include "platform/Audio.h"
#include "platform/Physics.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "scenes/UiKit.h"
#include "scenes/art/Pictograms.h"
#include "scenes/art/Sounds.h"
#include "ship/HealthBar.h"
#include "ship/Player.h"
#include "support/Harness.h"

namespace sw::test {

inline void buildShipFixture(Scene& s) {
    GameObject& sea = s.createObject("Sea");
    // The box is 2 high and centred at y = -1, so its top lies at y = 0. It spans -42 to 42 along
    // x and z, and anything a test places should stay within that.
    sea.addComponent<Collider>(ColliderDesc{.shape = Shape::Box, .center = {0, -1, 0}, .size = {84, 2, 84},
                                            .layer = Layer::Sea});
    GameObject& ship = s.createObject("Player");
    ship.setTag("Player");
    ship.addComponent<Rigidbody>(RigidbodyDesc{.mass = 2, .constraints = FreezePositionY});
    ship.addComponent<Collider>(ColliderDesc{.shape = Shape::Box, .size = {1.1f, 0.8f, 2.35f}, .layer = Layer::Ship});
    ship.addComponent<AudioSource>();
    // A child of the ship, so the gun camera follows wherever a test moves the hull, while the
    // main camera is an object of its own.
    GameObject& gun = ship.createChild("CannonCamera");
    gun.transform().setLocalPosition({0, 0.5f, 1.32f});
    auto& gunCamera = gun.addComponent<Camera>();
    auto& player = ship.addComponent<Player>();
    player.cannonCamera = &gunCamera;
    player.cannonAudio = {art::cannonShot(0), art::cannonShot(1), art::cannonShot(2)};
    player.mainCamera = &s.createObject("MainCamera").addComponent<Camera>();

    GameObject& canvas = kit::canvas(s, "Canvas");
    GameObject& hud = kit::group(canvas, "HUD", kit::fill());
    player.HUD = &hud;
    player.joystick = &kit::group(hud, "Joystick", kit::bottomLeft({40, -40}, {240, 240})).addComponent<Joystick>();
    player.coinText = kit::label(hud, "CoinText", kit::topLeft({20, 20}, {100, 40}), "").getComponent<Text>();
    player.ammoText = kit::label(hud, "AmmoText", kit::topLeft({20, 70}, {100, 40}), "").getComponent<Text>();
    GameObject& bar = kit::group(hud, "HealthBar", kit::topLeft({20, 120}, {200, 20}));
    auto& healthBar = bar.addComponent<HealthBar>();
    healthBar.slider = &bar.addComponent<Slider>();
    player.healthBar = &healthBar;
    kit::iconButton(hud, "FireButton", kit::bottomRight({-40, -40}, {160, 160}), player, "ShootButton",
                    pictogram::Cannon);
    kit::iconButton(hud, "AimButton", kit::bottomRight({-220, -60}, {120, 120}), player, "AimButton",
                    pictogram::Crosshair);
    player.mapButton = &kit::group(hud, "MapButton", kit::topRight({-20, 20}, {80, 80}));
    player.inventoryButton = &kit::group(hud, "InventoryButton", kit::topRight({-120, 20}, {80, 80}));
    player.voyageButton = &kit::group(hud, "VoyageButton", kit::topRight({-220, 20}, {80, 80}));
    player.crosshair =
        &kit::image(canvas, "Crosshair", kit::centre({0, 0}, {80, 80}), pictogram::Crosshair, kit::kText);
    player.sunkUI = &kit::panel(canvas, "SunkPanel", kit::centre({0, 0}, {400, 300}), "Sunk");
    // These panels must exist before the lookups below, which find them by path. A name changed
    // here but not there would leave the Player with a null pointer.
    for (const char* name : {"MapPanel", "InventoryPanel", "VoyagePanel", "MarketPanel"}) {
        kit::panel(canvas, name, kit::centre({0, 0}, {600, 400}), name);
    }
    player.MapUI = s.find("Canvas/MapPanel");
    player.inventoyUI = s.find("Canvas/InventoryPanel");
    player.voyageUI = s.find("Canvas/VoyagePanel");
    player.storePanel = s.find("Canvas/MarketPanel");
}

// A missing "Player" object throws in Harness::object, but the component is dereferenced
// unchecked, so call this only on scenes made with buildShipFixture or something equal to it.
inline Player& shipOf(Harness& h) { return *h.object("Player").getComponent<Player>(); }

} // namespace sw::test
