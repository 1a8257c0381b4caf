// The play scene "Game": the sea square with its walls, the outpost and its harbour, the player's ship
// and cameras, the island, rock, palm, wreck, enemy and crate templates, and the heads-up display.
#include <memory>

#include "chart/Map.h"
#include "core/DailyVoyage.h"
#include "core/Names.h"
#include "enemies/EnemyBoatMovement.h"
#include "enemies/EnemyCombat.h"
#include "enemies/EnemySpawner.h"
#include "platform/Audio.h"
#include "platform/Physics.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "scenes/SceneBuilders.h"
#include "scenes/UiKit.h"
#include "scenes/art/Models.h"
#include "scenes/art/Motions.h"
#include "scenes/art/Palette.h"
#include "scenes/art/Pictograms.h"
#include "scenes/art/Sounds.h"
#include "scenes/game/GameParts.h"
#include "scenes/game/Templates.h"
#include "scenes/presentation/AimIndicator.h"
#include "scenes/presentation/CornerView.h"
#include "scenes/presentation/EnemyWatch.h"
#include "scenes/presentation/FireReadiness.h"
#include "scenes/presentation/FollowCamera.h"
#include "scenes/presentation/HapticCues.h"
#include "scenes/presentation/HitFlash.h"
#include "scenes/presentation/HudLayout.h"
#include "scenes/presentation/LandBump.h"
#include "scenes/presentation/ReloadSweep.h"
#include "scenes/presentation/ShotMarks.h"
#include "scenes/presentation/SinkingMoment.h"
#include "scenes/presentation/SoundCues.h"
#include "scenes/presentation/ViewBlocker.h"
#include "scenes/presentation/VoyageBeacon.h"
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
    // The walls are invisible: a row of buoys just inside each marks where the chart ends. Each side in
    // two halves, so that what is out of view costs nothing.
    MeshRef buoys = art::edgeBuoys(kSeaHalf, 8);
    for (float turn : {0.0f, 90.0f, 180.0f, 270.0f}) {
        Quat r = Quat::euler(0, turn, 0);
        for (float along : {-0.5f, 0.5f}) {
            GameObject& row = walls.createChild("Buoys");
            row.transform().setPosition(r * Vec3{along * kSeaHalf, 0, kSeaHalf - 0.3f});
            row.transform().setRotation(r);
            row.addComponent<MeshRenderer>(buoys);
        }
    }
}

GameObject& buildOutpost(Scene& scene) {
    GameObject& outpost = scene.createObject("Outpost");
    outpost.setTag(names::kLand);
    outpost.transform().setPosition(kOutpostAt);
    // The beach foams; the pier leaves its shadow on the water.
    outpost.addComponent<MeshRenderer>(art::outpost())
        .setFootprint({.shadow = true, .boxy = true, .blobCentre = art::kPierCentre, .blobSize = art::kPierSize,
                       .blobYaw = art::kPierTurn, .shore = art::kOutpostShore});
    outpost.addComponent<Collider>(ColliderDesc{
        .shape = Shape::Cylinder, .center = {0, 0.5f, 0}, .radius = 3.2f, .height = 3, .navObstacle = true});
    outpost.addComponent<Outpost>();
    // From above the hut's roof is a red square at the end of the pier: the minimap shows the chart's
    // outpost mark over it instead (over a voyage's ring too, which then rims it).
    GameObject& mark = meshObject(outpost, "MinimapMark", art::chartAnchor(), kit::kButton);
    mark.transform().setLocalPosition({0, 5, 0});
    mark.getComponent<MeshRenderer>()->material().unlit = true;
    mark.getComponent<MeshRenderer>()->setLayerMask(kMinimapLayer);
    // The hut, the flag and the pier are scenery the follow camera keeps clear of.
    outpost.addComponent<ViewBlocker>(std::vector<ViewBlocker::Box>{
        {.centre = art::kHutCentre, .size = art::kHutSize},
        {.centre = art::kFlagCentre, .size = art::kFlagSize},
        {.centre = art::kPierCentre, .size = art::kPierSize, .turn = Quat::euler(0, art::kPierTurn, 0)}});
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
    hull.getComponent<MeshRenderer>()->setFootprint(
        {.shadow = true, .blobCentre = art::kShipRigCentre, .blobSize = art::kShipRigSize, .wake = true});
    meshObject(model, "Trim", art::shipTrim());
    GameObject& mainSail = meshObject(model, "MainSail", art::shipMainSail(), art::kSailWhite);
    GameObject& jib = meshObject(model, "Jib", art::shipJib(), art::kSailWhite);
    GameObject& cannon = meshObject(model, "Cannon", art::shipCannon(), art::kIron);
    meshObject(model, "Flag", art::shipFlag());

    // The aiming view sits at the bow at deck height, just clear of the hull, looking forward.
    GameObject& gun = ship.createChild("CannonCamera");
    gun.transform().setLocalPosition({0, 0.5f, 1.32f});
    // The ship's own smoke fades out within a few units of the lens instead of turning the view white;
    // a rock, a pier or a hull the bow lies against is cut away rather than seen from inside.
    gun.addComponent<Camera>(
        CameraDesc{.fieldOfView = 48, .nearPlane = 0.1f, .particleFadeNear = 6, .nearClearance = 2.5f});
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

// A caption or number over the 3D view: bold, at the HUD's legible size, with its shadow.
GameObject& hudLabel(GameObject& parent, std::string name, RectDesc rect, std::string text,
                     Align align = Align::Left, Color color = kit::kText) {
    GameObject& o = kit::label(parent, std::move(name), rect, std::move(text), kit::kHudText, align, color);
    o.getComponent<Text>()->bold = true;
    return o;
}

void buildStats(GameObject& hud, Player& player) {
    using namespace kit;
    // Top left: coins, cannonballs, hull, on a backing that holds over sand and sky.
    GameObject& stats = group(hud, "Stats", topLeft({20, 14}, {350, 146}));
    stats.addComponent<Image>(kHudBacking, Sprite::Rounded, 20).catchesPointer = false;
    image(stats, "CoinIcon", topLeft({14, 14}, {46, 46}), pictogram::Coin, kGold);
    player.coinText = hudLabel(stats, "CoinText", topLeft({68, 8}, {130, 58}), "0").getComponent<Text>();
    image(stats, "AmmoIcon", topLeft({204, 16}, {42, 42}), pictogram::Cannonball, Color::rgb8(150, 156, 170));
    player.ammoText = hudLabel(stats, "AmmoText", topLeft({254, 8}, {90, 58}), "5").getComponent<Text>();
    image(stats, "HealthIcon", topLeft({14, 88}, {44, 44}), pictogram::Heart, kDanger);
    GameObject& bar = group(stats, "HealthBar", topLeft({68, 96}, {266, 28}));
    auto& slider = bar.addComponent<Slider>();
    slider.fill = Color::rgb8(96, 214, 92);
    auto& healthBar = bar.addComponent<HealthBar>();
    healthBar.slider = &slider;
    player.healthBar = &healthBar;
}

// A deck button of the right-hand column: a pill with its pictogram and caption inside.
GameObject& deckButton(GameObject& hud, const char* name, float y, Player& player, const char* method,
                       Sprite icon, const char* caption) {
    using namespace kit;
    GameObject& b = button(hud, name, topRight({-20, y}, kDeckButtonSize), player, method, caption,
                           kButtonDark, kHudText);
    image(b, "Icon", at({0, 0.5f}, {14, 0}, {50, 50}), icon, kText);
    RectDesc& words = b.find("Caption")->getComponent<RectTransform>()->desc;
    words.position.x = 32;
    words.size.x -= 64;
    return b;
}

// A round thumb button with its pictogram over its caption, both inside the disc.
GameObject& thumbButton(GameObject& hud, const char* name, RectDesc rect, Player& player, const char* method,
                        Sprite icon, Color color, const char* caption) {
    using namespace kit;
    GameObject& o = iconButton(hud, name, rect, player, method, icon, color);
    float s = rect.size.x;
    RectDesc& art = o.find("Icon")->getComponent<RectTransform>()->desc;
    art.position.y = -s * 0.16f;
    art.size = {s * 0.42f, s * 0.42f};
    hudLabel(o, "Caption", centre({0, s * 0.22f}, {s, 50}), caption, Align::Centre);
    return o;
}

Hud buildHud(Scene& scene, Player& player) {
    using namespace kit;
    GameObject& canvasObject = canvas(scene, "Canvas");
    GameObject& hud = group(canvasObject, "HUD", fill());
    player.HUD = &hud;
    buildDangerMarks(canvasObject, hud, {player.mainCamera, player.cannonCamera});
    buildStats(hud, player);

    // Bottom left: the stick. Bottom right: fire and aim, large for thumbs.
    GameObject& stick = group(hud, "Joystick", bottomLeft({40, -30}, {250, 250}));
    player.joystick = &stick.addComponent<Joystick>();
    GameObject& fire = thumbButton(hud, "FireButton", bottomRight({-26, -12}, {160, 160}), player,
                                   "ShootButton", pictogram::Cannon, Color::rgb8(206, 62, 48), "FIRE");
    // The reload sweeps over the fire button's face.
    GameObject& reload = image(fire, "Reload", fill(), Sprite::Sweep, Color{0.02f, 0.05f, 0.12f, 0});
    reload.addComponent<ReloadSweep>().player = &player;
    // The cannonballs left, on a badge over the button's rim; the button greys when there are none.
    GameObject& badge = image(fire, "Ammo", topLeft({-18, -18}, {66, 66}), Sprite::Circle, kButtonDark);
    badge.getComponent<Image>()->outline = 3;
    badge.getComponent<Image>()->outlineColor = kText;
    auto& readiness = fire.addComponent<FireReadiness>();
    readiness.player = &player;
    readiness.badge = badge.getComponent<Image>();
    readiness.count = hudLabel(badge, "Count", fill(), "5", Align::Centre).getComponent<Text>();
    readiness.icon = fire.find("Icon")->getComponent<Image>();
    readiness.caption = fire.find("Caption")->getComponent<Text>();
    GameObject& aim = thumbButton(hud, "AimButton", bottomRight({-204, -20}, {136, 136}), player, "AimButton",
                                  pictogram::Crosshair, kButtonDark, "AIM");
    // While aiming the deck buttons are away: the hint takes their place over the thumb buttons.
    GameObject& leave = group(hud, "AimHint", bottomRight({-26, -196}, {430, 72}));
    leave.addComponent<Image>(kHudBacking, Sprite::Rounded, 36).catchesPointer = false;
    hudLabel(leave, "Words", fill(), AimIndicator::kLeaveWords, Align::Centre);
    auto& aimLight = aim.addComponent<AimIndicator>();
    aimLight.player = &player;
    aimLight.icon = aim.find("Icon")->getComponent<Image>();
    aimLight.caption = aim.find("Caption")->getComponent<Text>();
    aimLight.hint = &leave;

    // Top right: the minimap corner, and the deck buttons in a column under it.
    Rect minimap{-210, 14, 190, 190};
    player.mapButton = &deckButton(hud, "MapButton", 214, player, "MapButton", pictogram::Map, "MAP");
    player.inventoryButton =
        &deckButton(hud, "InventoryButton", 214 + 100, player, "InventoryButton", pictogram::Chest, "CARGO");
    player.voyageButton =
        &deckButton(hud, "VoyageButton", 214 + 200, player, "VoyageButton", pictogram::Compass, "VOYAGE");

    // Centre: the crosshair of the aiming view.
    player.crosshair = &image(canvasObject, "Crosshair", centre({0, 0}, {96, 96}), pictogram::Crosshair,
                              Color{1, 1, 1, 0.9f});

    GameObject& sunk = panel(canvasObject, "SunkPanel", centre({0, 0}, {600, 360}), "Your ship has sunk");
    label(sunk, "Message", topCentre({0, 86}, {520, 40}), "The crew swam ashore. Set sail again?", 26,
          Align::Centre, kTextDim);
    player.sunkUI = &sunk;
    // What went down with her; the panel fades in once she has gone under.
    GameObject& lost = label(sunk, "Lost", topCentre({0, 130}, {540, 96}), "", 24, Align::Centre, kGold);
    auto& moment = canvasObject.addComponent<SinkingMoment>();
    moment.player = &player;
    moment.panel = &sunk;
    moment.lost = lost.getComponent<Text>();
    return {canvasObject, hud, sunk, minimap};
}

// Last, so that the portrait hint covers everything, the pause panel included. The guide comes after
// the display's layout, so that it places its hint where the layout has put the banners this frame.
void buildHudLayout(GameSceneParts& parts) {
    using namespace kit;
    // On the canvas, which stays active: the pause panel hides the display itself.
    auto& layout = parts.canvas.addComponent<HudLayout>();
    layout.hud = &parts.hud;
    layout.banners = parts.canvas.find("Banners");
    // The market before the hold: the two open together, and a sale's banner belongs to the market.
    layout.panels = {parts.player.storePanel, parts.player.MapUI, parts.player.voyageUI,
                     parts.player.inventoyUI};
    if (GameObject* eye = parts.scene.find("MinimapCamera")) {
        layout.minimap = eye->getComponent<CornerView>();
    }
    if (GameObject* pause = parts.hud.find("PauseButton")) {
        layout.pauseButton = pause->getComponent<Button>();
    }
    buildGuide(parts);
    screenFit(parts.canvas);
}

// The voyage's pin and the enemy arrows lie under the controls: they keep clear of them instead.
void keepMarksClearOfControls(GameSceneParts& parts) {
    std::vector<Ref<GameObject>> controls;
    for (const char* name : {"Stats", "PauseButton", "Joystick", "FireButton", "AimButton", "MapButton",
                             "InventoryButton", "VoyageButton"}) {
        if (GameObject* control = parts.hud.find(name)) {
            controls.emplace_back(*control);
        }
    }
    if (GameObject* minimap = parts.scene.find("MinimapCamera")) {
        controls.emplace_back(*minimap);
    }
    if (GameObject* marks = parts.hud.find("Danger")) {
        marks->getComponent<EnemyWatch>()->keepClearOf = controls;
    }
    if (GameObject* beacon = parts.scene.find("VoyageBeacon")) {
        beacon->getComponent<VoyageBeacon>()->keepClearOf = controls;
    }
}

} // namespace

// Marks over the view: enemy health bars, chase arrows, the hit marker, the enemy cue, the red flash.
void buildDangerMarks(GameObject& canvasObject, GameObject& hud, std::vector<Ref<Camera>> views) {
    using namespace kit;
    // First in the HUD, so under every other HUD element: no mark covers a control.
    GameObject& layer = group(hud, "Danger", fill());
    auto& watch = layer.addComponent<EnemyWatch>();
    watch.cameras = std::move(views);
    for (int k = 0; k < 2; ++k) {
        std::string slot = std::to_string(k);
        // Large, dark-backed and ringed in white, so it reads over a red sail as over the sky.
        GameObject& bar = group(layer, "EnemyBar" + slot, topLeft({0, 0}, {176, 34}));
        bar.getComponent<RectTransform>()->desc.pivot = {0.5f, 0.5f};
        auto& backing = bar.addComponent<Image>(Color{0.02f, 0.04f, 0.1f, 0.9f}, Sprite::Rounded, 17);
        backing.catchesPointer = false;
        backing.outline = 3;
        backing.outlineColor = kText;
        GameObject& fillBar = group(bar, "Health", fill(6));
        auto& slider = fillBar.addComponent<Slider>();
        slider.fill = Color::rgb8(255, 86, 64);
        slider.background = Color{1, 1, 1, 0.16f};
        GameObject& arrow =
            image(layer, "EnemyArrow" + slot, topLeft({0, 0}, {64, 64}), pictogram::Arrow, kDanger);
        arrow.getComponent<RectTransform>()->desc.pivot = {0.5f, 0.5f};
        arrow.getComponent<Image>()->outline = 3;
        arrow.getComponent<Image>()->outlineColor = kText;
        watch.marks.push_back({&bar, &slider, &arrow});
    }
    GameObject& hit = image(layer, "HitMarker", topLeft({0, 0}, {70, 70}), pictogram::Cross, kGold);
    hit.getComponent<RectTransform>()->desc.pivot = {0.5f, 0.5f};
    watch.hitMarker = &hit;
    GameObject& cue = group(layer, "EnemyCue", topCentre({0, 190}, {380, 76}));
    cue.addComponent<Image>(kHudBacking, Sprite::Rounded, 38).catchesPointer = false;
    cue.getComponent<Image>()->outline = 3;
    cue.getComponent<Image>()->outlineColor = kDanger;
    GameObject& badge = image(cue, "Badge", at({0, 0.5f}, {10, 0}, {56, 56}), Sprite::Circle, kDanger);
    image(badge, "Icon", centre({0, 0}, {36, 36}), pictogram::Skull, kText);
    hudLabel(cue, "Words", at({0, 0.5f}, {80, 0}, {290, 60}), EnemyWatch::kCueWords);
    watch.cue = &cue;

    // The red flash covers the whole screen's edges, over everything but takes no touch.
    GameObject& flash = image(canvasObject, "HitFlash", fill(), Sprite::Vignette, kDanger);
    flash.getComponent<Image>()->outline = 150;
    flash.addComponent<HitFlash>();
}

void buildGameScene(Scene& scene) {
    // The sea's stream is seeded before the islands' creation hooks draw from it: with the day's seed on
    // a daily run.
    DailyVoyage::armSea(scene.runtime());
    scene.runtime().newWorld();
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
    mainCamera.addComponent<HapticCues>();
    mainCamera.addComponent<ShotMarks>().player = &ship.player;
    ship.root.addComponent<LandBump>().follow = mainCamera.getComponent<FollowCamera>();
    ship.player.mainCamera = mainCamera.getComponent<Camera>();
    // The views from the ship see the world; the minimap alone sees its marks.
    mainCamera.getComponent<Camera>()->desc().cullMask = kWorldLayer;
    ship.player.cannonCamera->desc().cullMask = kWorldLayer;

    Hud hud = buildHud(scene, ship.player);
    GameSceneParts parts{scene,   ship.root,  ship.player, hud.canvas, hud.hud,        hud.sunkPanel,
                         outpost, ship.sails, ship.cannon, ship.hull,  hud.minimapArea};
    buildTradeAndChart(parts);
    buildPauseAndLivery(parts);
    buildDailyCard(parts);
    buildHudLayout(parts);
    keepMarksClearOfControls(parts);
}

} // namespace sw
