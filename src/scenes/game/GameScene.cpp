// The play scene "Game": the sea square with its walls, the outpost and its harbour, the player's ship
// and cameras, the island, rock, palm, wreck, enemy and crate templates, and the heads-up display.
#include <memory>

#include "chart/Map.h"
#include "core/Names.h"
#include "enemies/EnemyBoatMovement.h"
#include "enemies/EnemyCombat.h"
#include "enemies/EnemySpawner.h"
#include "platform/Runtime.h"
#include "scenes/SceneBuilders.h"
#include "scenes/UiKit.h"
#include "scenes/art/Models.h"
#include "scenes/art/Motions.h"
#include "scenes/art/Palette.h"
#include "scenes/art/Sounds.h"
#include "scenes/game/GameParts.h"
#include "scenes/game/Templates.h"
#include "scenes/presentation/FollowCamera.h"
#include "scenes/presentation/SoundCues.h"
#include "ship/HealthBar.h"
#include "ship/Player.h"
#include "trade/Outpost.h"
#include "world/IslandRendered.h"
#include "world/IslandSpawner.h"

namespace sw {

namespace {

constexpr float kSeaHalf = 40;
// The outpost lies in the south-west; the ship starts moored at the end of its long pier, bow to the
// open sea, with the outpost behind the camera.
constexpr Vec3 kOutpostAt{-27, 0, -27};
constexpr float kPierYaw = 45;
// The harbour: two overlapping trigger zones, so that with the sea every test sphere touching them
// counts three colliders and nothing is placed or launched in the harbour.
constexpr float kHarbourRadius = 9;

Vec3 shipStart() {
    return kOutpostAt + Quat::euler(0, kPierYaw, 0) * Vec3{1.7f, 0, 13.0f};
}

// The world -----------------------------------------------------------------------------------------

void buildSeaAndWalls(Scene& scene) {
    scene.createObject("Sky").addComponent<Environment>();
    GameObject& sea = scene.createObject("Sea");
    // Its top is the plane y = 0; it collides with nothing, but overlap tests count it.
    sea.addComponent<Collider>(ColliderDesc{.shape = Shape::Box,
                                            .center = {0, -1, 0},
                                            .size = {2 * kSeaHalf + 4, 2, 2 * kSeaHalf + 4},
                                            .layer = Layer::Sea});
    sea.addComponent<NavMeshSurface>(-kSeaHalf, kSeaHalf, kEnemyAgentRadius);
    GameObject& walls = scene.createObject("Walls");
    const float t = 2;
    const float span = 2 * kSeaHalf + 2 * t;
    struct Wall {
        const char* name;
        Vec3 at;
        Vec3 size;
    };
    for (const Wall& w : {Wall{"North", {0, 0, kSeaHalf + t / 2}, {span, 8, t}},
                          Wall{"South", {0, 0, -kSeaHalf - t / 2}, {span, 8, t}},
                          Wall{"East", {kSeaHalf + t / 2, 0, 0}, {t, 8, span}},
                          Wall{"West", {-kSeaHalf - t / 2, 0, 0}, {t, 8, span}}}) {
        GameObject& o = walls.createChild(w.name);
        o.transform().setPosition(w.at);
        o.addComponent<Collider>(ColliderDesc{.shape = Shape::Box, .size = w.size, .layer = Layer::Wall});
    }
}

GameObject& buildOutpost(Scene& scene) {
    GameObject& outpost = scene.createObject("Outpost");
    outpost.setTag(names::kLand);
    outpost.transform().setPosition(kOutpostAt);
    outpost.addComponent<MeshRenderer>(art::outpost());
    outpost.addComponent<Collider>(ColliderDesc{
        .shape = Shape::Cylinder, .center = {0, 0.5f, 0}, .radius = 3.2f, .height = 3, .navObstacle = true});
    outpost.addComponent<Outpost>();
    Vec3 harbour = kOutpostAt + Quat::euler(0, kPierYaw, 0) * Vec3{0, 0, 7.0f};
    for (const char* name : {"Harbour", "HarbourInner"}) {
        GameObject& zone = scene.createObject(name);
        zone.transform().setPosition(harbour);
        zone.addComponent<Collider>(
            ColliderDesc{.shape = Shape::Sphere, .radius = kHarbourRadius, .isTrigger = true});
    }
    return outpost;
}

struct Ship {
    GameObject& root;
    Player& player;
    std::vector<GameObject*> sails;
    GameObject& cannon;
    GameObject& hull;
};

Ship buildShip(Scene& scene) {
    GameObject& ship = scene.createObject(names::kPlayer);
    ship.setTag(names::kPlayer);
    ship.transform().setPosition(shipStart());
    ship.transform().setRotation(Quat::euler(0, kPierYaw, 0));
    ship.addComponent<Rigidbody>(
        RigidbodyDesc{.mass = 2, .drag = 0.6f, .angularDrag = 2.0f, .constraints = FreezePositionY});
    ship.addComponent<Collider>(ColliderDesc{
        .shape = Shape::Box, .center = {0, 0.15f, 0.05f}, .size = {1.1f, 0.8f, 2.35f}, .layer = Layer::Ship});
    ship.addComponent<AudioSource>();

    GameObject& model = ship.createChild("Model");
    auto& anim = model.addComponent<Animator>(art::shipMotion("sinking"));
    // The livery parts are white meshes; their materials start in the default colours.
    GameObject& hull = meshObject(model, "Hull", art::shipHull(), art::kWood);
    meshObject(model, "Trim", art::shipTrim());
    GameObject& mainSail = meshObject(model, "MainSail", art::shipMainSail(), art::kSailWhite);
    GameObject& jib = meshObject(model, "Jib", art::shipJib(), art::kSailWhite);
    GameObject& cannon = meshObject(model, "Cannon", art::shipCannon(), art::kIron);
    meshObject(model, "Flag", art::shipFlag());

    // The aiming view sits at the bow at deck height, just clear of the hull, looking forward.
    GameObject& gun = ship.createChild("CannonCamera");
    gun.transform().setLocalPosition({0, 0.5f, 1.32f});
    gun.addComponent<Camera>(CameraDesc{.fieldOfView = 48, .nearPlane = 0.1f});
    GunEffects fx = gunEffects(ship, {0, 0.5f, 1.25f});

    auto& player = ship.addComponent<Player>();
    player.cannonAudio = {art::cannonShot(0), art::cannonShot(1), art::cannonShot(2)};
    player.boatAnimator = &anim;
    player.cannonBall = fx.ball;
    player.cannonSmoke = fx.smoke;
    player.cannonCamera = gun.getComponent<Camera>();
    return {ship, player, {&mainSail, &jib}, cannon, hull};
}

struct Hud {
    GameObject& canvas;
    GameObject& hud;
    GameObject& sunkPanel;
    Rect minimapArea;
};

Hud buildHud(Scene& scene, Player& player) {
    using namespace kit;
    GameObject& canvasObject = canvas(scene, "Canvas");
    GameObject& hud = group(canvasObject, "HUD", fill());
    player.HUD = &hud;

    // Top left: coins, cannonballs, hull.
    GameObject& stats = group(hud, "Stats", topLeft({20, 18}, {330, 132}));
    stats.addComponent<Image>(Color{0.05f, 0.12f, 0.25f, 0.55f}, Sprite::Rounded, 18).raycastTarget = false;
    image(stats, "CoinIcon", topLeft({16, 12}, {44, 44}), Sprite::Coin, kGold);
    player.coinText =
        label(stats, "CoinText", topLeft({68, 12}, {110, 44}), "0", 34, Align::Left).getComponent<Text>();
    image(stats, "AmmoIcon", topLeft({180, 14}, {40, 40}), Sprite::Cannonball, Color::rgb8(60, 64, 72));
    player.ammoText =
        label(stats, "AmmoText", topLeft({228, 12}, {90, 44}), "5", 34, Align::Left).getComponent<Text>();
    image(stats, "HealthIcon", topLeft({16, 76}, {40, 40}), Sprite::Heart, kDanger);
    GameObject& bar = group(stats, "HealthBar", topLeft({66, 84}, {244, 24}));
    auto& slider = bar.addComponent<Slider>();
    slider.fill = Color::rgb8(96, 214, 92);
    auto& healthBar = bar.addComponent<HealthBar>();
    healthBar.slider = &slider;
    player.healthBar = &healthBar;

    // Bottom left: the stick. Bottom right: fire and aim, large for thumbs.
    GameObject& stick = group(hud, "Joystick", bottomLeft({48, -44}, {250, 250}));
    player.joystick = &stick.addComponent<Joystick>();
    iconButton(hud, "FireButton", bottomRight({-44, -52}, {168, 168}), player, "ShootButton", Sprite::Cannon,
               Color::rgb8(206, 62, 48), "FIRE");
    iconButton(hud, "AimButton", bottomRight({-236, -74}, {124, 124}), player, "AimButton", Sprite::Crosshair,
               kButtonDark, "AIM");

    // Top right: the minimap corner, and the deck buttons under it.
    Rect minimap{-250, 18, 230, 230};
    player.mapButton = &iconButton(hud, "MapButton", topRight({-20, 264}, {92, 92}), player, "MapButton",
                                   Sprite::Map, kButtonDark, "MAP");
    player.inventoryButton = &iconButton(hud, "InventoryButton", topRight({-124, 264}, {92, 92}), player,
                                         "InventoryButton", Sprite::Chest, kButtonDark, "CARGO");
    player.voyageButton = &iconButton(hud, "VoyageButton", topRight({-228, 264}, {92, 92}), player,
                                      "VoyageButton", Sprite::Compass, kButtonDark, "VOYAGE");

    // Centre: the crosshair of the aiming view.
    player.crosshair =
        &image(canvasObject, "Crosshair", centre({0, 0}, {96, 96}), Sprite::Crosshair, Color{1, 1, 1, 0.9f});

    GameObject& sunk = panel(canvasObject, "SunkPanel", centre({0, 0}, {600, 330}), "Your ship has sunk");
    label(sunk, "Message", topCentre({0, 86}, {520, 40}), "The crew swam ashore. Set sail again?", 26,
          Align::Centre, kTextDim);
    player.sunkUI = &sunk;
    return {canvasObject, hud, sunk, minimap};
}

} // namespace

void buildGameScene(Scene& scene) {
    buildSeaAndWalls(scene);
    GameObject& outpost = buildOutpost(scene);
    Ship ship = buildShip(scene);

    auto crates = cratesTemplate();
    GameObject& islands = scene.createObject("Islands");
    auto& spawner = islands.addComponent<IslandSpawner>();
    spawner.islandTemplate = islandTemplate();
    spawner.shipwreckTemplate = wreckTemplate();
    scene.createObject("EnemySpawner").addComponent<EnemySpawner>().enemyTemplate = enemyTemplate(crates);

    GameObject& mainCamera = scene.createObject("MainCamera");
    mainCamera.addComponent<Camera>(CameraDesc{.fieldOfView = 55, .nearPlane = 0.2f, .farPlane = 300});
    mainCamera.addComponent<FollowCamera>().target = &ship.root;
    auto& sea = mainCamera.addComponent<AudioSource>(art::seaAmbience(), true, 0.45f);
    sea.setPlayOnStart(true);
    mainCamera.addComponent<SoundCues>();
    ship.player.mainCamera = mainCamera.getComponent<Camera>();

    Hud hud = buildHud(scene, ship.player);
    GameSceneParts parts{scene,   ship.root,  ship.player, hud.canvas, hud.hud,        hud.sunkPanel,
                         outpost, ship.sails, ship.cannon, ship.hull,  hud.minimapArea};
    buildTradeAndChart(parts);
    buildPauseAndLivery(parts);
}

} // namespace sw
