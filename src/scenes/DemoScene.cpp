// Two small scenes that show the runtime and the renderer at work:
//   "Demo"     a little sea with the player's ship, two enemies, islands, floating crates, gun smoke, a
//              HUD (stats, cargo panel, joystick, fire and aim buttons) and a minimap corner view; about
//              sixty meshes and forty UI elements;
//   "Sprites"  every pictogram the UI can draw.
#include <cmath>
#include <string>

#include "platform/Audio.h"
#include "platform/Effects.h"
#include "platform/MeshBuilder.h"
#include "platform/Render.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Ui.h"
#include "scenes/SceneBuilders.h"
#include "scenes/UiKit.h"
#include "scenes/art/Models.h"
#include "scenes/art/Palette.h"
#include "scenes/art/Pictograms.h"
#include "scenes/art/Sounds.h"
#include "scenes/presentation/Swell.h"

namespace sw {

namespace {

// The demo's deck: the HUD's buttons land here.
class DemoDeck : public Component {
public:
    // The HUD's buttons name their method as a string when buildDemo makes them ("fire", "aim",
    // "openCargo", "closeCargo"), so a method renamed here needs its string there changed too.
    SW_METHODS(DemoDeck, SW_METHOD(fire), SW_METHOD(aim), SW_METHOD(openCargo), SW_METHOD(closeCargo))

    Ref<ParticleSystem> smoke;
    // Starts without a clip: fire() gives it a new one for each shot.
    Ref<AudioSource> guns;
    // One source serves the clicks of aiming, opening and closing; click() sets its clip again
    // each time.
    Ref<AudioSource> ui;
    Ref<GameObject> cargo;
    Ref<Camera> aimCamera;
    // The number in the HUD's "Shots" row, rewritten by fire().
    Ref<Text> shots;

    // Each part is checked on its own, so a missing smoke, sound or counter does not stop the
    // others, and the shot is counted in any case.
    void fire() {
        if (auto* s = smoke.get()) {
            s->play();
        }
        if (auto* g = guns.get()) {
            // The number of shots fired before this one picks the sound, so the first shot asks
            // for cannonShot(0). The count goes up only afterwards.
            g->setClip(art::cannonShot(fired_));
            g->play();
        }
        ++fired_;
        if (auto* t = shots.get()) {
            // Counts down from the "24" that buildDemo writes at first: 23 after one shot, 0 after
            // the 24th. Later shots still smoke and sound while the text stays at 0.
            t->text = std::to_string(std::max(0, 24 - fired_));
        }
    }
    // Flips the aim camera. buildDemo leaves it disabled, so the first press turns it on and the
    // second off.
    void aim() {
        click();
        if (auto* c = aimCamera.get()) {
            c->setEnabled(!c->enabled());
        }
    }
    void openCargo() {
        click();
        if (auto* c = cargo.get()) {
            c->setActive(true);
        }
    }
    // Called by both the panel's close button and its "Sell all" button. The panel is deactivated,
    // not destroyed, so openCargo() can bring the same one back.
    void closeCargo() {
        click();
        if (auto* c = cargo.get()) {
            c->setActive(false);
        }
    }
    void onFrame() override {
        // The far enemy fires now and then.
        since_ += time().deltaTime();
        // Starting from 2.6, the first puff comes after a little more than 0.6 seconds, the
        // following ones every 3.2 seconds or so. The reset drops whatever went past 3.2, so one
        // long frame gives a single puff.
        if (since_ > 3.2f) {
            since_ = 0;
            if (auto* s = enemySmoke.get()) {
                s->play();
            }
        }
    }
    // Filled in by buildDemo with the smoke of the nearest enemy; the other enemies have none.
    Ref<ParticleSystem> enemySmoke;

private:
    void click() {
        if (auto* u = ui.get()) {
            u->setClip(art::buttonClick());
            u->play();
        }
    }
    int fired_ = 0;
    float since_ = 2.6f;
};

// Adds one drawn part as a child of the parent and returns it, so that the caller can place, turn
// or scale it. A part given no color gets white, as the trim and the flag do.
GameObject& meshObject(GameObject& parent, std::string name, MeshRef mesh, Color color = Color::white()) {
    GameObject& o = parent.createChild(std::move(name));
    o.addComponent<MeshRenderer>(std::move(mesh), Material{.color = color});
    return o;
}

// The root holds the place and heading, while Swell and the meshes sit on the "Model" child. What
// buildDemo hangs on the root, such as the aim camera and gun smoke, is therefore beside the model
// and not under it.
GameObject& playerShip(Scene& scene, Vec3 at, float yaw, Color sails) {
    GameObject& ship = scene.createObject("Ship");
    ship.transform().setPosition(at);
    ship.transform().setRotation(Quat::euler(0, yaw, 0));
    GameObject& model = ship.createChild("Model");
    // The value comes from the ship's x, so the two ships get different ones: 0.84 for x = 1.2 and
    // -6.3 for x = -9.
    model.addComponent<Swell>(at.x * 0.7f);
    meshObject(model, "Hull", art::shipHull(), art::kWood);
    meshObject(model, "Trim", art::shipTrim());
    meshObject(model, "MainSail", art::shipMainSail(), sails);
    meshObject(model, "Jib", art::shipJib(), sails);
    meshObject(model, "Cannon", art::shipCannon(), art::kIron);
    meshObject(model, "Flag", art::shipFlag());
    return ship;
}

GameObject& enemy(Scene& scene, Vec3 at, float yaw) {
    GameObject& ship = scene.createObject("Enemy");
    ship.transform().setPosition(at);
    ship.transform().setRotation(Quat::euler(0, yaw, 0));
    GameObject& model = ship.createChild("Model");
    model.addComponent<Swell>(at.z);
    meshObject(model, "Body", art::enemyShip());
    return ship;
}

// Builds an island from numbers alone, with nothing random: the same seed gives the same turn of
// the body and the same places for palms and rocks on every run.
void island(Scene& scene, Vec3 at, Vec3 size, int palms, int rocks, float seed) {
    GameObject& root = scene.createObject("Island");
    root.transform().setPosition(at);
    GameObject& body = meshObject(root, "Body", art::islandBody());
    // The -90 degree pitch stands the mesh's own z axis upright. In size, x and y are therefore
    // the spread over the water and z is the height, which is why the radii below use x and y.
    body.transform().setLocalRotation(Quat::euler(-90, seed * 40, 0));
    body.transform().setLocalScale(size);
    for (int i = 0; i < palms; ++i) {
        // Angles are in radians, 2.4 apart, which spreads the palms round the centre instead of
        // lining them up. The radius alternates: with a smaller side of 3.0 it is 0.405 for even
        // palms and 0.675 for odd ones.
        float a = seed * 2.1f + static_cast<float>(i) * 2.4f;
        float r = 0.45f * std::min(size.x, size.y) * (0.3f + 0.2f * static_cast<float>(i % 2));
        // Palms and rocks are children of the root, not of the body, so the body's tilt and uneven
        // scale do not distort them.
        GameObject& palm = meshObject(root, "Palm", art::palm());
        palm.transform().setLocalPosition({r * std::sin(a), 0.1f, r * std::cos(a)});
        // The lean goes through -4, 0 and 4 degrees. The factor 57 roughly turns the radians of a
        // into degrees, so each palm's heading follows its place on the ring.
        palm.transform().setLocalRotation(Quat::euler(static_cast<float>(i % 3) * 4 - 4, a * 57.0f, 3));
        palm.transform().setLocalScale(Vec3::one() * (1.1f + 0.15f * static_cast<float>(i % 2)));
    }
    for (int i = 0; i < rocks; ++i) {
        float a = seed + static_cast<float>(i) * 2.9f + 1.2f;
        // Rocks lie further out than the palms: 1.65 from the centre where the smaller side is
        // 3.0.
        float r = 0.55f * std::min(size.x, size.y);
        GameObject& rock = meshObject(root, "Rock", art::rock());
        rock.transform().setLocalPosition({r * std::sin(a), 0, r * std::cos(a)});
        rock.transform().setLocalRotation(Quat::euler(0, a * 80, 0));
        rock.transform().setLocalScale({1.2f, 0.8f + 0.3f * static_cast<float>(i), 1.0f});
    }
}

// A channel buoy: a striped float with a cage and a lantern.
MeshRef buoy() {
    // Built at the first call and kept, so the eight buoys of the demo share one mesh.
    static const MeshRef mesh = [] {
        MeshBuilder b;
        const Color red = Color::rgb8(214, 58, 48), white = Color::rgb8(244, 244, 236);
        // The five colours go with the five profile points, so a point added to one list needs its
        // partner in the other. The profile begins and ends at 0, on the axis.
        b.lathe({{0.0f, -0.3f}, {0.42f, -0.25f}, {0.5f, 0.0f}, {0.44f, 0.18f}, {0.0f, 0.22f}}, 10,
                {red, red, white, white, white});
        b.cylinder(0.06f, 0.9f, 6, art::kIron, {.position = {0, 0.65f, 0}});
        b.cone(0.26f, 0.5f, 8, red, {.position = {0, 0.7f, 0}});
        b.sphere(0.1f, 1, art::kLantern, {.position = {0, 1.12f, 0}});
        return b.build();
    }();
    return mesh;
}

// Returns the smoke, which the deck plays; the flash is its child and is not handed out. With a
// rate of 0 and a burst of 14, smoke comes in puffs rather than a steady stream, and the upward
// gravity makes it rise as it grows and fades.
ParticleSystem& gunSmoke(GameObject& parent, Vec3 at, Quat facing) {
    GameObject& smoke = parent.createChild("Smoke");
    smoke.transform().setLocalPosition(at);
    smoke.transform().setLocalRotation(facing);
    auto& ps = smoke.addComponent<ParticleSystem>(ParticleDesc{.rate = 0,
                                                               .burst = 14,
                                                               .lifetime = 2.2f,
                                                               .speed = 2.2f,
                                                               .spread = 22,
                                                               .startSize = 0.35f,
                                                               .endSize = 1.6f,
                                                               .startColor = Color{0.92f, 0.92f, 0.9f, 0.85f},
                                                               .endColor = Color{0.8f, 0.82f, 0.85f, 0},
                                                               .gravity = {0, 0.45f, 0}});
    GameObject& flash = smoke.createChild("Flash");
    flash.addComponent<ParticleSystem>(ParticleDesc{.burst = 6,
                                                    .lifetime = 0.18f,
                                                    .speed = 3,
                                                    .spread = 12,
                                                    .startSize = 0.7f,
                                                    .endSize = 0.2f,
                                                    .startColor = Color{1, 0.8f, 0.35f, 1},
                                                    .endColor = Color{1, 0.4f, 0.1f, 0},
                                                    .additive = true});
    return ps;
}

GameObject& joystick(GameObject& parent) {
    GameObject& stick = kit::group(parent, "Joystick", kit::bottomLeft({40, -40}, {210, 210}));
    stick.addComponent<Joystick>();
    return stick;
}

// The order of the children matters: the icon comes first and the value second, and buildDemo
// finds the shot counter's text as child 1. The value starts at 56, the icon's 44 plus a gap of
// 12.
GameObject& statLine(GameObject& parent, std::string name, float y, Sprite icon, Color tint,
                     std::string value) {
    GameObject& row = kit::group(parent, name, kit::topLeft({0, y}, {230, 44}));
    kit::image(row, "Icon", kit::topLeft({0, 0}, {44, 44}), icon, tint);
    kit::label(row, "Value", kit::topLeft({56, 0}, {170, 44}), std::move(value), 32, Align::Left);
    return row;
}

} // namespace

// The sea comes before the HUD because the deck is handed the smoke, guns and aim camera made
// along the way.
void buildDemo(Scene& scene) {
    scene.createObject("Sky").addComponent<Environment>();

    GameObject& camera = scene.createObject("MainCamera");
    const Vec3 eye{-1.8f, 3.4f, -6.2f};
    camera.transform().setPosition(eye);
    // Target minus eye gives the direction (4.2, -1.7, 14.2): ahead, a little to the right and
    // slightly down.
    camera.transform().setRotation(lookRotation(Vec3{2.4f, 1.7f, 8.0f} - eye));
    camera.addComponent<Camera>(CameraDesc{.fieldOfView = 52, .nearPlane = 0.2f, .farPlane = 300});
    auto& sea = camera.addComponent<AudioSource>(art::seaAmbience(), true, 0.5f);
    // Nothing calls play() on this source, unlike the guns and clicks, so it has to start by
    // itself.
    sea.setPlayOnStart(true);

    // The minimap: straight down, north (+z) up, in the top-right corner.
    GameObject& minimap = scene.createObject("MinimapCamera");
    minimap.transform().setPosition({2, 60, 8});
    // Looking straight down, the view runs along the y axis, so y cannot serve as the up direction
    // and +z is given instead.
    minimap.transform().setRotation(lookRotation({0, -1, 0}, {0, 0, 1}));
    // A half height of 16 around z = 8 shows z from -8 to 24, so the farthest islands lie outside.
    // The viewport is square on a 16:9 screen (0.18 x 16 = 0.32 x 9 = 2.88). The far plane must
    // stay beyond the camera's height of 60 for the sea to be seen.
    minimap.addComponent<Camera>(CameraDesc{.projection = Projection::Orthographic,
                                            .orthographicHalfHeight = 16,
                                            .farPlane = 120,
                                            .viewport = {0.795f, 0.035f, 0.18f, 0.32f},
                                            .depth = 1,
                                            .fog = false,
                                            .frameColor = Color::rgb8(235, 244, 250)});

    GameObject& ship = playerShip(scene, {1.2f, 0, 1.0f}, 62, art::kSailWhite);
    GameObject& gunCam = ship.createChild("AimCamera");
    gunCam.transform().setLocalPosition({0, 0.55f, 1.35f});
    auto& aimCam = gunCam.addComponent<Camera>(CameraDesc{.fieldOfView = 48, .nearPlane = 0.1f, .depth = 2});
    aimCam.setEnabled(false);
    ParticleSystem& smoke = gunSmoke(ship, {0, 0.5f, 1.3f}, Quat{});
    auto& guns = ship.addComponent<AudioSource>();
    guns.setSpatialBlend(0.8f);

    playerShip(scene, {-9, 0, 13}, 130, Color::rgb8(120, 200, 240));
    GameObject& foe = enemy(scene, {6.5f, 0, 9.5f}, -115);
    // Turned by -90 degrees, this smoke leaves towards the enemy's own -x side, where it is
    // placed; the player's goes straight ahead along +z.
    ParticleSystem& foeSmoke = gunSmoke(foe, {-0.55f, 0.5f, 1.1f}, Quat::euler(0, -90, 0));
    enemy(scene, {13, 0, 24}, -150);

    island(scene, {-6.5f, 0, 6}, {3.4f, 3.0f, 3}, 3, 2, 0.3f);
    island(scene, {11, 0, 3}, {3.8f, 3.2f, 3}, 2, 2, 1.7f);
    island(scene, {-2, 0, 27}, {4.0f, 3.6f, 3}, 3, 1, 2.6f);
    island(scene, {20, 0, 16}, {3.0f, 3.4f, 3}, 2, 1, 4.1f);

    GameObject& outpost = scene.createObject("Outpost");
    outpost.transform().setPosition({-15, 0, 22});
    outpost.addComponent<MeshRenderer>(art::outpost());

    for (int i = 0; i < 8; ++i) {
        float a = static_cast<float>(i);
        GameObject& crate = scene.createObject("Crates");
        // The sines scatter the crates while a * 0.9 carries them to the right: the first lies at
        // x = -2.5, z = 7.5, the second near x = 0.04, z = 4.1. No random numbers are used, so the
        // layout is the same each time.
        crate.transform().setPosition(
            {-2.5f + 2.2f * std::sin(a * 2.3f) + a * 0.9f, -0.05f, 4.5f + 3.0f * std::cos(a * 1.7f)});
        crate.transform().setRotation(Quat::euler(0, a * 47, 0));
        GameObject& model = meshObject(crate, "Model", art::crates());
        model.addComponent<Swell>(a * 1.9f, 1.6f);
    }
    for (int i = 0; i < 8; ++i) {
        float a = static_cast<float>(i);
        GameObject& b = scene.createObject("Buoy");
        // A winding line across the view, from x = -10 to 19.4, with z staying between 14 and 20.
        b.transform().setPosition({-10 + a * 4.2f, 0, 17 + 3 * std::sin(a * 1.3f)});
        meshObject(b, "Model", buoy()).addComponent<Swell>(a * 0.8f, 2.0f);
    }
    island(scene, {-22, 0, 40}, {3.0f, 2.8f, 3}, 2, 1, 5.2f);
    island(scene, {30, 0, 38}, {3.6f, 3.0f, 3}, 2, 1, 6.3f);
    enemy(scene, {-4, 0, 36}, 170);

    GameObject& wreck = scene.createObject("Shipwreck");
    wreck.transform().setPosition({4.5f, -0.25f, 3.5f});
    wreck.transform().setRotation(Quat::euler(0, 60, 0));
    // Unlike the ships, crates and buoys, the wreck gets no Swell and stays fixed, a little below
    // the surface.
    meshObject(wreck, "Model", art::wreck());

    // The HUD, laid out as the game's: stats top left, minimap top right, stick and guns at the bottom.
    using namespace kit;
    GameObject& canvasObject = canvas(scene, "Canvas");
    auto& deck = canvasObject.addComponent<DemoDeck>();
    deck.smoke = &smoke;
    deck.enemySmoke = &foeSmoke;
    deck.guns = &guns;
    deck.ui = &canvasObject.addComponent<AudioSource>();
    deck.aimCamera = &aimCam;

    GameObject& stats = group(canvasObject, "Stats", topLeft({22, 18}, {330, 150}));
    auto& statsBg = stats.addComponent<Image>(kPanel, Sprite::Rounded, 18);
    statsBg.catchesPointer = false;
    GameObject& rows = group(stats, "Rows", fill(14));
    statLine(rows, "Coins", 0, pictogram::Coin, kGold, "1,250");
    GameObject& balls = statLine(rows, "Shots", 48, pictogram::Cannonball, Color::rgb8(70, 74, 84), "24");
    // Relies on statLine adding the value after the icon. The "24" above must agree with the
    // number fire() counts down from.
    deck.shots = balls.transform().child(1).getComponent<Text>();
    GameObject& health = group(rows, "Health", topLeft({0, 94}, {300, 30}));
    image(health, "Heart", topLeft({4, -4}, {36, 36}), pictogram::Heart, kDanger);
    GameObject& bar = group(health, "Bar", topLeft({56, 4}, {240, 24}));
    auto& slider = bar.addComponent<Slider>();
    slider.value = 0.72f;

    GameObject& title = label(canvasObject, "Banner", topCentre({0, 18}, {560, 64}), "Saltwind", 52);
    title.getComponent<Text>()->bold = true;
    label(canvasObject, "Hint", topCentre({0, 80}, {560, 34}), "Sail with the stick, fire with the gun", 24,
          Align::Centre, kTextDim);

    // Three buttons of 72 at steps of 84 fill the group's width exactly: 168 + 72 = 240.
    GameObject& tools = group(canvasObject, "Tools", topRight({-20, 272}, {240, 84}));
    iconButton(tools, "Map", topLeft({0, 0}, {72, 72}), deck, "openCargo", pictogram::Map);
    iconButton(tools, "Cargo", topLeft({84, 0}, {72, 72}), deck, "openCargo", pictogram::Chest);
    iconButton(tools, "Voyage", topLeft({168, 0}, {72, 72}), deck, "openCargo", pictogram::Compass);

    GameObject& cargo = panel(canvasObject, "CargoPanel", topLeft({22, 184}, {400, 276}), "Cargo", false);
    deck.cargo = &cargo;
    closeButton(cargo, deck, "closeCargo");
    // Anchored across the panel's top edge, 76 down to clear the title. The width of -24 is
    // relative to the panel, so the grid is 400 - 24 = 376 wide.
    GameObject& grid = group(cargo, "Items",
                             RectDesc{.anchorMin = {0, 0},
                                      .anchorMax = {1, 0},
                                      .pivot = {0.5f, 0},
                                      .position = {0, 76},
                                      .size = {-24, 90}});
    auto& layout = grid.addComponent<GridLayout>();
    layout.cellSize = {84, 84};
    layout.spacing = {10, 10};
    // Centres four tiles with three gaps in the 376: (376 - 336 - 30) / 2 = 5 on each side. A new
    // panel width, tile size, gap or number of items means working this out again.
    layout.padding = {(376 - 4 * 84 - 3 * 10) * 0.5f, 0};
    struct Item {
        const char* name;
        Sprite sprite;
        Color color;
        Color accent;
    };
    const Item items[] = {{"Chest", pictogram::Chest, art::kWood, kGold},
                          {"Planks", pictogram::Plank, art::kWoodLight, Color::clear()},
                          {"Coins", pictogram::Coin, kGold, Color::clear()},
                          {"Chart", pictogram::Map, Color::rgb8(240, 226, 190), Color::clear()}};
    for (const Item& it : items) {
        GameObject& tile = grid.createChild(it.name);
        tile.addComponent<RectTransform>();
        tile.addComponent<Image>(kCard, Sprite::Rounded, 12).catchesPointer = false;
        GameObject& icon = image(tile, "Icon", centre({0, -9}, {48, 48}), it.sprite, it.color);
        // image() takes a single tint, so the second colour is set on the component afterwards;
        // items without one carry a clear accent.
        icon.getComponent<Image>()->accent = it.accent;
        label(tile, "Name", bottomCentre({0, -4}, {84, 22}), it.name, 17, Align::Centre, kTextDim);
    }
    label(cargo, "Note", bottomCentre({0, -70}, {370, 28}), "Sell cargo at the outpost for coins.", 22,
          Align::Centre, kTextDim);
    button(cargo, "Sell", bottomCentre({0, -14}, {200, 50}), deck, "closeCargo", "Sell all", kButton, 26);

    joystick(canvasObject);
    GameObject& fireButton = iconButton(canvasObject, "FireButton", bottomRight({-40, -40}, {150, 150}), deck,
                                        "fire", pictogram::Cannon, kDanger, "Fire");
    (void)fireButton;
    // The fire button's left edge is 190 from the screen's right side, so -210 leaves a gap of 20
    // between the two.
    iconButton(canvasObject, "AimButton", bottomRight({-210, -52}, {104, 104}), deck, "aim",
               pictogram::Crosshair, kButtonDark, "Aim");
}

// Every pictogram the UI can draw, large and small, on dark and light cards: for looking at them.
void buildSprites(Scene& scene) {
    using namespace kit;
    scene.createObject("Sky").addComponent<Environment>();
    GameObject& camera = scene.createObject("Camera");
    camera.transform().setPosition({0, 4, -10});
    camera.transform().setRotation(Quat::euler(12, 0, 0));
    camera.addComponent<Camera>();
    GameObject& canvasObject = canvas(scene, "Canvas");
    GameObject& sheet = group(canvasObject, "Sheet", fill(24));
    sheet.addComponent<Image>(kPanel, Sprite::Rounded, 22);
    label(sheet, "Title", topCentre({0, 14}, {600, 52}), "Pictograms", 38).getComponent<Text>()->bold = true;
    GameObject& grid = group(sheet, "Grid", fill(0));
    auto& layout = grid.addComponent<GridLayout>();
    layout.cellSize = {128, 128};
    layout.spacing = {12, 12};
    // The grid covers the whole sheet, so its top padding has to clear the title, which ends at 14
    // + 52 = 66.
    layout.padding = {24, 76};
    for (int i = 0; i < pictogram::kCount; ++i) {
        Sprite sprite = Sprite::pictogram(i);
        GameObject& tile = grid.createChild("Tile" + std::to_string(i));
        tile.addComponent<RectTransform>();
        tile.addComponent<Image>(i % 2 ? kCard : Color{0.92f, 0.95f, 0.98f, 1}, Sprite::Rounded, 14);
        // Cards alternate by two and tints by three, so each pairing of card and tint comes round
        // every six tiles: tile 3 is gold on kCard, and so is tile 9.
        Color tint = i % 3 == 0 ? kGold : i % 3 == 1 ? Color::white() : kDanger;
        image(tile, "Big", centre({-14, -8}, {84, 84}), sprite, tint);
        image(tile, "Small", bottomRight({-8, -8}, {28, 28}), sprite, tint);
    }
}

} // namespace sw
