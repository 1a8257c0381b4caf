// The main menu scene "Menu": the title over a ship riding at anchor, the play, shipwright, statistics,
// settings, help and daily voyage buttons, their panels, and the music bed.
#include <cmath>
#include <string>

#include "core/DailyPanel.h"
#include "core/Menu.h"
#include "core/Statistics.h"
#include "platform/Audio.h"
#include "platform/Effects.h"
#include "platform/Render.h"
#include "platform/Replays.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Ui.h"
#include "scenes/HelpScene.h"
#include "scenes/SceneBuilders.h"
#include "scenes/SettingsScene.h"
#include "scenes/UiKit.h"
#include "scenes/art/Models.h"
#include "scenes/art/Motions.h"
#include "scenes/art/Palette.h"
#include "scenes/art/Pictograms.h"
#include "scenes/art/Sounds.h"
#include "scenes/presentation/PanelToggle.h"
#include "scenes/presentation/ScreenFit.h"
#include "scenes/presentation/SettingsPanel.h"
#include "scenes/presentation/Showcase.h"

namespace sw {

namespace {

constexpr const char* kTitle = "Saltwind";
constexpr const char* kTagline = "Salvage, trade and fight on the open sea";
constexpr Vec2 kMenuTile{204, kit::kMinTouch};
constexpr const char* kDailyCaption = "DAILY VOYAGE";
constexpr const char* kDailyRule = "Sail the day's first voyage and sell its chests: the clock is your score";

// Swings the camera slowly to and fro around a point, so the menu's sea feels alive. Presentation only.
class Swing : public Component {
public:
    Vec3 centre{};
    float lift = 1;
    float radius = 9;
    float height = 3;
    // Where the camera looks from, in degrees about the vertical (0: from +z), and how far it swings.
    float angle = 0;
    float sweep = 12;
    float secondsPerSwing = 40;
    // Moves the point looked at sideways, so the centre sits right of the middle of the view.
    float sideways = 0;

    void onStart() override { place(); }
    void onFrame() override {
        clock_ += time().unscaledDeltaTime();
        place();
    }

private:
    void place() {
        constexpr float kPi = 3.14159265f;
        float a = (angle + sweep * std::sin(2 * kPi * clock_ / secondsPerSwing)) * kPi / 180;
        Vec3 eye = centre + Vec3{std::sin(a) * radius, height, std::cos(a) * radius};
        Vec3 look = centre + Vec3{0, lift, 0} - eye;
        Vec3 right = Vec3{look.z, 0, -look.x}.normalized();
        transform().setPosition(eye);
        transform().setRotation(lookRotation(look - right * sideways));
    }
    float clock_ = 0;
};

GameObject& model(GameObject& parent, std::string name, MeshRef mesh, Color color = Color::white()) {
    GameObject& o = parent.createChild(std::move(name));
    o.addComponent<MeshRenderer>(std::move(mesh), Material{.color = color});
    return o;
}

void buildBackdrop(Scene& scene) {
    scene.createObject("Sky").addComponent<Environment>();

    // The ship at anchor wears the colours chosen at the shipwright.
    GameObject& ship = scene.createObject("Ship");
    ship.transform().setRotation(Quat::euler(0, 70, 0));
    showcaseShip(ship);

    // Islands on the horizon beyond the ship, clear of the title and the buttons on the left.
    struct Isle {
        Vec3 at;
        Vec3 scale;
    };
    for (const Isle& isle : {Isle{{-20, 0, 30}, {5, 4, 3}}, Isle{{-12, 0, 40}, {7, 5, 3}}}) {
        GameObject& root = scene.createObject("Island");
        root.transform().setPosition(isle.at);
        GameObject& body = model(root, "Body", art::islandBody());
        body.transform().setLocalRotation(Quat::euler(-90, 0, 0));
        body.transform().setLocalScale(isle.scale);
        model(root, "Palm", art::palm()).transform().setLocalPosition({0.6f, 0, 0.4f});
        model(root, "Rock", art::rock()).transform().setLocalPosition({-1.4f, 0, -0.8f});
    }

    // From off the starboard bow, with the ship right of the buttons.
    GameObject& eye = scene.createObject("MainCamera");
    // Its swing and the waves are ambience: an idle menu draws them at a low rate.
    eye.addComponent<Camera>(
        CameraDesc{.fieldOfView = 50, .nearPlane = 0.2f, .farPlane = 300, .backdrop = true});
    // The sea rolls on behind the menus too.
    eye.addComponent<AudioSource>(art::seaAmbience(), true, 0.4f).setPlayOnStart(true);
    auto& swing = eye.addComponent<Swing>();
    swing.lift = 1.0f;
    swing.radius = 6.5f;
    swing.height = 1.8f;
    swing.angle = 125;
    swing.sideways = 2.2f;
}

GameObject& menuButton(GameObject& parent, std::string name, float y, Vec2 size, Component& target,
                       const char* method, const char* caption, Sprite icon, Color color, float textSize) {
    using namespace kit;
    GameObject& b =
        button(parent, std::move(name), topLeft({0, y}, size), target, method, caption, color, textSize);
    bool light = color.r + color.g + color.b > 1.9f;
    float s = size.y * 0.5f;
    image(b, "Icon", at({0, 0.5f}, {size.y * 0.3f, 0}, {s, s}), icon, light ? kTextDark : kText);
    return b;
}

// A half-width button of the menu's last row: its pictogram over its caption, so that a long caption
// keeps the whole width.
GameObject& menuTile(GameObject& parent, std::string name, Vec2 at, Component& target, const char* method,
                     const char* caption) {
    using namespace kit;
    GameObject& b = button(parent, std::move(name), topLeft(at, kMenuTile), target, method, "", kButtonDark);
    GameObject& words = label(b, "Caption", bottomCentre({0, -6}, {kMenuTile.x - 12, 34}), caption, 24);
    words.getComponent<Text>()->bold = true;
    return b;
}

// The last recorded voyage, watched from the menu: the button shows only while there is one to watch.
class WatchLastVoyage : public Component {
public:
    void onStart() override { gameObject().setActive(runtime().replays().canWatch()); }
    void Watch() { runtime().replays().watchLatest(); }
    SW_METHODS(WatchLastVoyage, SW_METHOD(Watch))
};
constexpr const char* kWatchCaption = "LAST VOYAGE";
constexpr const char* kWatchLine = "Watch it again";

GameObject& buildReplayButton(GameObject& canvas) {
    using namespace kit;
    // Above the daily voyage's button, in the same column.
    GameObject& holder = group(canvas, "Replay", bottomRight({-40, -40 - kMinTouch - 16}, {340, kMinTouch}));
    auto& watch = holder.addComponent<WatchLastVoyage>();
    GameObject& open = button(holder, "WatchButton", fill(), watch, "Watch", "", kButtonDark);
    // Laid out as the daily voyage's button below it: the pictogram, then the caption.
    image(open, "Icon", at({0, 0.5f}, {16, 0}, {52, 52}), pictogram::Watch, kText);
    label(open, "Caption", topLeft({80, 10}, {250, 44}), kWatchCaption, 32, Align::Left)
        .getComponent<Text>()
        ->bold = true;
    label(open, "Line", topLeft({80, 52}, {250, 32}), kWatchLine, 24, Align::Left, kGold);
    return holder;
}

// The statistics panel covers the menu until closed; its own object carries the counters.
void buildStatistics(GameObject& canvas, Menu& menu) {
    using namespace kit;
    GameObject& stats = group(canvas, "Statistics", fill());
    stats.addComponent<Image>(Color{0.02f, 0.05f, 0.12f, 0.55f});
    auto& counters = stats.addComponent<Statistics>();
    menu.stats = &stats;

    GameObject& card = panel(stats, "Panel", centre({0, 0}, {640, 400}), "Statistics", false);
    closeButton(card, counters, "XButton");
    struct Row {
        const char* name;
        Sprite icon;
        Color tone;
        Ref<Text> Statistics::*label;
    };
    const Row rows[] = {
        {"KillStats", pictogram::Skull, kDanger, &Statistics::killStats},
        {"ChestStats", pictogram::Chest, kGold, &Statistics::chestStats},
        {"VoyageStats", pictogram::Compass, Color::rgb8(64, 150, 230), &Statistics::voyageStats},
    };
    float y = 100;
    for (const Row& r : rows) {
        GameObject& line = group(card, r.name, topCentre({0, y}, {540, 84}));
        line.addComponent<Image>(kCard, Sprite::Rounded, 16).catchesPointer = false;
        GameObject& badge = image(line, "Badge", at({0, 0.5f}, {14, 0}, {60, 60}), Sprite::Circle, r.tone);
        image(badge, "Icon", centre({0, 0}, {38, 38}), r.icon, kText);
        // The counters fill the text when the panel first shows.
        counters.*r.label =
            label(line, "Text", at({0, 0.5f}, {94, 0}, {430, 50}), "", 32, Align::Left).getComponent<Text>();
        y += 100;
    }
    stats.setActive(false);
}

// The daily voyage's button in the bottom-right corner, clear of the column, with the day under its
// caption. Before the other panels, whose dimmed layers cover it.
DailyPanel& buildDailyButton(GameObject& root) {
    using namespace kit;
    auto& daily = root.addComponent<DailyPanel>();
    GameObject& open = button(root, "DailyButton", bottomRight({-40, -40}, {340, kMinTouch}), daily, "Open",
                              "", kButtonDark);
    image(open, "Icon", at({0, 0.5f}, {16, 0}, {52, 52}), pictogram::Compass, kText);
    GameObject& caption =
        label(open, "Caption", topLeft({80, 10}, {250, 44}), kDailyCaption, 32, Align::Left);
    caption.getComponent<Text>()->bold = true;
    daily.buttonLine =
        label(open, "Day", topLeft({80, 52}, {250, 32}), "", 24, Align::Left, kGold).getComponent<Text>();
    return daily;
}

// The daily voyage's panel covers the menu until closed.
void buildDailyPanel(GameObject& root, DailyPanel& daily) {
    using namespace kit;
    GameObject& overlay = group(root, "Daily", fill());
    overlay.addComponent<Image>(Color{0.02f, 0.05f, 0.12f, 0.55f});
    GameObject& card = panel(overlay, "Panel", centre({0, 0}, {700, 540}), "Daily voyage", false);
    closeButton(card, daily, "XButton");
    GameObject& day = label(card, "Day", topCentre({0, 78}, {600, 64}), "", 54);
    day.getComponent<Text>()->bold = true;
    daily.dayText = day.getComponent<Text>();
    GameObject& code = label(card, "Code", topCentre({0, 142}, {600, 42}), "", 32, Align::Centre, kGold);
    code.getComponent<Text>()->bold = true;
    daily.codeText = code.getComponent<Text>();
    label(card, "Rule", topCentre({0, 190}, {660, 32}), kDailyRule, 20, Align::Centre, kTextDim);
    GameObject& best = group(card, "Best", topCentre({0, 236}, {640, 76}));
    best.addComponent<Image>(kCard, Sprite::Rounded, 16).catchesPointer = false;
    GameObject& bestWords = label(best, "Text", fill(10), "", 28);
    bestWords.getComponent<Text>()->bold = true;
    daily.bestText = bestWords.getComponent<Text>();
    daily.rankedText = label(card, "Ranked", topCentre({0, 322}, {660, 36}), "", 22, Align::Centre, kTextDim)
                           .getComponent<Text>();
    const Vec2 size{290, kMinTouch};
    daily.rankedButton = &button(card, "RankedButton", topCentre({-155, 392}, size), daily, "RankedButton",
                                 "SAIL RANKED", kButton, 32);
    // Where the ranked button stood, once the day's try is used: words, not a button.
    GameObject& used = group(card, "RankedUsed", topCentre({-155, 392}, size));
    used.addComponent<Image>(kCard, Sprite::Rounded, 16).catchesPointer = false;
    label(used, "Words", fill(8), "RANKED SAILED", 28, Align::Centre, kTextDim).getComponent<Text>()->bold =
        true;
    daily.rankedUsed = &used;
    button(card, "PracticeButton", topCentre({155, 392}, size), daily, "PracticeButton", "PRACTICE",
           kButtonDark, 32);
    overlay.setActive(false);
    daily.panel = &overlay;
}

} // namespace

void buildMenuScene(Scene& scene) {
    using namespace kit;
    buildBackdrop(scene);

    GameObject& root = canvas(scene, "Canvas");
    auto& menu = root.addComponent<Menu>();

    // Title, tagline and five thumb-sized buttons down the left, with the ship on the right.
    GameObject& column = group(root, "Main", topLeft({72, 40}, {420, 640}));
    GameObject& title = label(column, "Title", topLeft({-8, 0}, {640, 140}), kTitle, 124, Align::Left);
    title.getComponent<Text>()->bold = true;
    label(column, "Tagline", topLeft({0, 136}, {640, 40}), kTagline, 30, Align::Left)
        .getComponent<Text>()
        ->bold = true;

    menuButton(column, "PlayButton", 204, {420, 112}, menu, "PlayButton", "PLAY", pictogram::Flag, kButton,
               48);
    menuButton(column, "StoreButton", 328, {420, kMinTouch}, menu, "StoreButton", "SHIPWRIGHT",
               pictogram::Sail, kButtonDark, 34);
    menuButton(column, "StatsButton", 436, {420, kMinTouch}, menu, "StatsButton", "STATISTICS",
               pictogram::Star, kButtonDark, 34);

    DailyPanel& daily = buildDailyButton(root);
    // Before the panels, which cover it as they cover the rest of the menu.
    GameObject& replay = buildReplayButton(root);
    buildStatistics(root, menu);
    SettingsPanel& settings = buildSettingsPanel(scene, root);
    GameObject& settingsTile = menuTile(column, "SettingsButton", {0, 544}, settings, "Open", "SETTINGS");
    image(settingsTile, "Icon", topCentre({0, 10}, {40, 40}), pictogram::Anchor, kText);

    // The same help as the pause panel's, opened and closed by a toggle of the menu's own.
    auto& help = root.addComponent<PanelToggle>();
    GameObject& helpTile =
        menuTile(column, "HelpButton", {kMenuTile.x + 12, 544}, help, "Toggle", "HOW TO PLAY");
    GameObject& mark = image(helpTile, "Icon", topCentre({0, 10}, {40, 40}), Sprite::Circle, kText);
    Text& query = *label(mark, "Mark", fill(), "?", 32, Align::Centre, kButtonDark).getComponent<Text>();
    query.bold = true;
    query.shadow = false;
    help.panel = &buildHelpPanel(root, help, "Toggle");
    buildDailyPanel(root, daily);

    scene.createObject("Music").addComponent<MusicBed>();
    // Last, over everything; the panels stay in the middle of the safe area.
    ScreenFit& fit = screenFit(root);
    for (const char* held :
         {"Main", "DailyButton", "Statistics/Panel", "SettingsPanel/Panel", "Help/Panel", "Daily/Panel"}) {
        fit.keepInside(*root.find(held));
    }
    fit.keepInside(replay);
}

} // namespace sw
