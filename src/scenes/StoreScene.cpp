// The shipwright scene "Store": three tabs of colours for the sails, the cannon and the hull, the coin
// balance and the way back to the main menu, over the outpost's slipway.
#include <algorithm>
#include <string>
#include <string_view>

#include "platform/Audio.h"
#include "platform/Render.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "scenes/SceneBuilders.h"
#include "scenes/UiKit.h"
#include "scenes/art/Models.h"
#include "scenes/art/Pictograms.h"
#include "scenes/art/Sounds.h"
#include "scenes/presentation/ScreenFit.h"
#include "scenes/presentation/ShipwrightLayout.h"
#include "scenes/presentation/ShipwrightLook.h"
#include "scenes/presentation/Showcase.h"
#include "shipwright/Store.h"

namespace sw {

namespace {

constexpr const char* kTitle = "Shipwright";
constexpr Vec3 kShowcaseAt{5.2f, 0, 7.5f};
constexpr const char* kHint = "Buy a colour, then press SELECT to fit it to your ship.";
constexpr const char* kFitted = "FITTED";

// The card's foot: the item button, and the FITTED badge that takes its place on the fitted item.
constexpr RectDesc kCardFoot{
    .anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .position = {0, -8}, .size = {-24, 46}};
// The round badge behind each colour swatch: light enough for the dark colours, deep enough for white.
constexpr Color kSwatchBadge = Color::rgb8(150, 188, 218);

struct TabInfo {
    const char* name;
    const char* caption;
    Sprite sprite;
    ShipPart part;
    Ref<GameObject> Store::*panel;
    Ref<GameObject> Store::*background;
    const char* method;
};

const TabInfo kTabs[] = {
    {"Sails", "SAILS", pictogram::Sail, ShipPart::Sail, &Store::sails, &Store::sailsButtonBackground,
     "SailsButton"},
    {"Cannons", "CANNONS", pictogram::Cannon, ShipPart::Cannon, &Store::cannons,
     &Store::cannonsButtonBackground, "CannonsButton"},
    {"Hulls", "HULLS", pictogram::Hull, ShipPart::Hull, &Store::hulls, &Store::hullsButtonBackground,
     "HullsButton"},
};

// How a colour name reads on its card.
std::string displayName(std::string_view colour) {
    if (colour == "Darkblue") {
        return "Dark Blue";
    }
    if (colour == "Lightbrown") {
        return "Light Brown";
    }
    if (colour == "Darkbrown") {
        return "Dark Brown";
    }
    return std::string(colour);
}

Color swatchColour(ShipPart part, std::string_view colour) {
    for (const Store::Livery& l : Store::livery()) {
        if (l.part == part && colour == l.colour) {
            return l.color;
        }
    }
    return Color::white();
}

// One catalogue item: its tinted card, the price tag (child 0, whose first child hides once owned), the
// item button (child 1), then the colour swatch, the colour's name and the FITTED badge. The grid sizes
// the card; what is in it holds from the smallest card to the largest.
void buildItem(GameObject& list, Store& store, const Store::Item& item, ShipwrightLook& look) {
    using namespace kit;
    GameObject& card = group(list, item.colour, topLeft({0, 0}, ShipwrightLayout::kCardMax));
    card.addComponent<Image>(Store::kNormalTint, Sprite::Rounded, 18).catchesPointer = false;

    GameObject& tag = group(card, "PriceTag", topCentre({0, 104}, {160, 32}));
    GameObject& price = image(tag, "Price", fill(), Sprite::Rounded, kPanel);
    price.getComponent<Image>()->cornerRadius = 16;
    image(price, "Coin", at({0, 0.5f}, {8, 0}, {24, 24}), pictogram::Coin, kGold);
    label(price, "Amount", at({0, 0.5f}, {38, 0}, {118, 30}), "", 24, Align::Left, kGold);

    // Drawn 46 high, touched over a thumb's width: the touch area reaches up over the price tag.
    paddedButton(card, "Button", kCardFoot, kMinTouch, store, item.handler, std::string(Store::kBuy), kButton,
                 26);

    GameObject& badge = image(card, "Swatch", topCentre({0, 8}, {66, 66}), Sprite::Circle, kSwatchBadge);
    auto& ring = *badge.getComponent<Image>();
    ring.outline = 3;
    ring.outlineColor = Color{1, 1, 1, 0.7f};
    Sprite sprite = item.part == ShipPart::Sail     ? pictogram::Sail
                    : item.part == ShipPart::Cannon ? pictogram::Cannon
                                                    : pictogram::Hull;
    image(badge, "Colour", centre({0, 0}, {46, 46}), sprite, swatchColour(item.part, item.colour));

    GameObject& name = label(card, "Name", band(76, 28, 6), displayName(item.colour), 24);
    name.getComponent<Text>()->bold = true;

    // The fitted item's badge, over its button: a tick on green, ringed in gold.
    GameObject& chosen = image(card, "Chosen", kCardFoot, Sprite::Rounded, kGood);
    auto& plate = *chosen.getComponent<Image>();
    plate.cornerRadius = 16;
    plate.outline = 3;
    plate.outlineColor = kGold;
    image(chosen, "Icon", centre({-48, 0}, {28, 28}), pictogram::Check, kText);
    label(chosen, "Caption", centre({16, 0}, {100, 34}), kFitted, 24).getComponent<Text>()->bold = true;
    chosen.setActive(false);
    std::size_t index = static_cast<std::size_t>(&item - Store::catalogue().data());
    look.chosenMarks.resize(Store::catalogue().size());
    look.chosenMarks[index] = &chosen;
}

// A tab panel: its first child is the item list, a grid of cards that the layout sizes and centres.
GameObject& buildTab(GameObject& canvas, Store& store, const TabInfo& tabInfo, ShipwrightLook& look) {
    using namespace kit;
    GameObject& tab = panel(canvas, tabInfo.name, topLeft({0, 0}, {900, 520}), "", false);
    GameObject& list = group(tab, "Items", topCentre({0, 0}, {900, 480}));
    list.addComponent<GridLayout>();
    for (const Store::Item& item : Store::catalogue()) {
        if (item.part == tabInfo.part) {
            buildItem(list, store, item, look);
        }
    }
    label(tab, "Hint",
          RectDesc{.anchorMin = {0, 1},
                   .anchorMax = {1, 1},
                   .pivot = {0.5f, 1},
                   .position = {0, -8},
                   .size = {-24, 34}},
          kHint, 22, Align::Centre, kTextDim);
    return tab;
}

struct Backdrop {
    Camera& camera;
    GameObject& ship;
};

Backdrop buildBackdrop(Scene& scene) {
    auto& sky = scene.createObject("Sky").addComponent<Environment>();
    sky.fogStart = 30;
    sky.fogEnd = 110;
    GameObject& yard = scene.createObject("Outpost");
    yard.transform().setPosition({5, 0, 14});
    yard.transform().setRotation(Quat::euler(0, -35, 0));
    yard.addComponent<MeshRenderer>(art::outpost());
    GameObject& eye = scene.createObject("MainCamera");
    eye.transform().setPosition({0, 4, -4});
    eye.transform().setRotation(lookRotation(Vec3{3, 0.8f, 14} - Vec3{0, 4, -4}));
    eye.addComponent<Camera>(CameraDesc{.fieldOfView = 55, .nearPlane = 0.2f, .farPlane = 300});
    // The sea rolls on behind the menus too.
    eye.addComponent<AudioSource>(art::seaAmbience(), true, 0.4f).setPlayOnStart(true);

    // The ship on the slipway, right of the catalogue, turning in the colours as they are chosen.
    GameObject& ship = scene.createObject("ShowcaseShip");
    ship.transform().setPosition(kShowcaseAt);
    showcaseShip(ship, 14);
    return {*eye.getComponent<Camera>(), ship};
}

} // namespace

void buildStoreScene(Scene& scene) {
    using namespace kit;
    Backdrop backdrop = buildBackdrop(scene);

    GameObject& shipwright = scene.createObject("Shipwright");
    auto& store = shipwright.addComponent<Store>();
    auto& look = shipwright.addComponent<ShipwrightLook>();
    look.store = &store;
    look.affordable = kButton;

    // The top row, each against its own edge: the way back, the title, the purse.
    GameObject& root = canvas(scene, "Canvas");
    // Drawn 72 high in the middle of its touch area, which ends where the tabs' begin.
    GameObject& back = paddedButton(root, "BackButton",
                                    RectDesc{.anchorMin = {0, 0},
                                             .anchorMax = {0, 0},
                                             .pivot = {0, 0.5f},
                                             .position = {20, 56},
                                             .size = {176, 72}},
                                    kMinTouch, store, "BackButton", "BACK", kButtonDark, 30);
    GameObject& title = label(root, "Title", topCentre({0, 16}, {520, 80}), kTitle, 60);
    title.getComponent<Text>()->bold = true;
    GameObject& purse = group(root, "Purse", topRight({-20, 22}, {200, 68}));
    purse.addComponent<Image>(kPanel, Sprite::Rounded, 34).catchesPointer = false;
    image(purse, "Coin", at({0, 0.5f}, {12, 0}, {46, 46}), pictogram::Coin, kGold);
    store.coinText = label(purse, "CoinText", at({0, 0.5f}, {66, 0}, {124, 52}), "", 36, Align::Left, kGold)
                         .getComponent<Text>();
    store.coinText->bold = true;

    // The tab buttons, a third of the bar each, each over the background that marks the open tab.
    GameObject& bar = group(root, "Tabs", topLeft({0, 0}, {780, kMinTouch}));
    float third = 1.0f / 3;
    for (std::size_t k = 0; k < std::size(kTabs); ++k) {
        const TabInfo& tabInfo = kTabs[k];
        Vec2 slotMin{static_cast<float>(k) * third, 0.5f}, slotMax{static_cast<float>(k + 1) * third, 0.5f};
        GameObject& backing = group(bar, std::string(tabInfo.name) + "ButtonBackground",
                                    RectDesc{.anchorMin = slotMin, .anchorMax = slotMax, .size = {0, 72}});
        backing.addComponent<Image>(kButton, Sprite::Rounded, 20).catchesPointer = false;
        store.*tabInfo.background = &backing;
        // Drawn 60 high, touched over a thumb's width.
        GameObject& b = paddedButton(bar, std::string(tabInfo.name) + "Button",
                                     RectDesc{.anchorMin = slotMin, .anchorMax = slotMax, .size = {-12, 60}},
                                     kMinTouch, store, tabInfo.method, tabInfo.caption, kButtonDark, 26);
        GameObject& face = *b.find("Face");
        image(face, "Icon", at({0, 0.5f}, {14, 0}, {34, 34}), tabInfo.sprite, kText);
        // The caption moves right, clear of the icon.
        face.find("Caption")->getComponent<RectTransform>()->desc = inset(52, 6, 8, 6);
    }

    auto& layout = root.addComponent<ShipwrightLayout>();
    layout.tabBar = &bar;
    layout.camera = &backdrop.camera;
    layout.ship = &backdrop.ship;
    for (const TabInfo& tabInfo : kTabs) {
        store.*tabInfo.panel = &buildTab(root, store, tabInfo, look);
        layout.panels.emplace_back(store.*tabInfo.panel);
    }
    // The shipwright opens on the sails.
    for (const TabInfo& tabInfo : kTabs) {
        bool open = tabInfo.part == ShipPart::Sail;
        (store.*tabInfo.panel)->setActive(open);
        (store.*tabInfo.background)->setActive(open);
    }
    // Last, over everything.
    ScreenFit& fit = screenFit(root);
    for (GameObject* o : {&back, &title, &purse}) {
        fit.keepInside(*o);
    }
}

} // namespace sw
