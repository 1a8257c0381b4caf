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
#include "scenes/art/Sounds.h"
#include "scenes/presentation/ShipwrightLook.h"
#include "scenes/presentation/Showcase.h"
#include "shipwright/Store.h"

namespace sw {

namespace {

constexpr const char* kTitle = "Shipwright";
constexpr Vec3 kShowcaseAt{5.2f, 0, 7.5f};
constexpr const char* kHint = "Buy a colour, then press SELECT to fit it to your ship.";

constexpr Vec2 kCardSize{260, 222};
constexpr float kCardGap = 22;
// Room on the right is left for the ship on the slipway, turning in the chosen colours.
constexpr Vec2 kTabPanelSize{900, 548};
constexpr float kTabPanelLeft = 24;
// The foot of a tab panel that the hint line keeps for itself.
constexpr float kHintSpace = 56;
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
    {"Sails", "SAILS", Sprite::Sail, ShipPart::Sail, &Store::sails, &Store::sailsButtonBackground,
     "SailsButton"},
    {"Cannons", "CANNONS", Sprite::Cannon, ShipPart::Cannon, &Store::cannons, &Store::cannonsButtonBackground,
     "CannonsButton"},
    {"Hulls", "HULLS", Sprite::Hull, ShipPart::Hull, &Store::hulls, &Store::hullsButtonBackground,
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
// item button (child 1), then the colour swatch and the colour's name.
void buildItem(GameObject& list, Store& store, const Store::Item& item, ShipwrightLook& look) {
    using namespace kit;
    GameObject& card = group(list, item.colour, topLeft({0, 0}, kCardSize));
    card.addComponent<Image>(Store::kNormalTint, Sprite::Rounded, 18).catchesPointer = false;

    GameObject& tag = group(card, "PriceTag", topCentre({0, 122}, {196, 36}));
    GameObject& price = image(tag, "Price", fill(), Sprite::Rounded, kPanel);
    price.getComponent<Image>()->cornerRadius = 18;
    image(price, "Coin", at({0, 0.5f}, {10, 0}, {26, 26}), Sprite::Coin, kGold);
    label(price, "Amount", at({0, 0.5f}, {42, 0}, {146, 32}), "", 24, Align::Left, kGold);

    // Drawn 50 high, touched over a thumb's width: the touch area reaches up over the price tag.
    paddedButton(card, "Button", bottomCentre({0, -12}, {212, 50}), kMinTouch, store, item.handler,
                 std::string(Store::kBuy), kButton, 26);

    GameObject& badge = image(card, "Swatch", topCentre({0, 12}, {76, 76}), Sprite::Circle, kSwatchBadge);
    auto& ring = *badge.getComponent<Image>();
    ring.outline = 3;
    ring.outlineColor = Color{1, 1, 1, 0.7f};
    Sprite sprite = item.part == ShipPart::Sail     ? Sprite::Sail
                    : item.part == ShipPart::Cannon ? Sprite::Cannon
                                                    : Sprite::Hull;
    image(badge, "Colour", centre({0, 0}, {54, 54}), sprite, swatchColour(item.part, item.colour));

    GameObject& name = label(card, "Name", topCentre({0, 90}, {240, 30}), displayName(item.colour), 26);
    name.getComponent<Text>()->bold = true;

    // The chosen item's own mark: a tick on a green disc in its corner, ringed in gold.
    GameObject& chosen = image(card, "Chosen", topRight({-8, 8}, {52, 52}), Sprite::Circle, kGood);
    chosen.getComponent<Image>()->outline = 4;
    chosen.getComponent<Image>()->outlineColor = kGold;
    image(chosen, "Icon", centre({0, 0}, {32, 32}), Sprite::Check, kText);
    chosen.setActive(false);
    std::size_t index = static_cast<std::size_t>(&item - Store::catalogue().data());
    look.chosenMarks.resize(Store::catalogue().size());
    look.chosenMarks[index] = &chosen;
}

// A tab panel: its first child is the item list, laid out as a centred grid of cards.
GameObject& buildTab(GameObject& canvas, Store& store, const TabInfo& tabInfo, ShipwrightLook& look) {
    using namespace kit;
    GameObject& tab = panel(canvas, tabInfo.name, topLeft({kTabPanelLeft, 160}, kTabPanelSize), "", false);
    int count = 0;
    for (const Store::Item& item : Store::catalogue()) {
        count += item.part == tabInfo.part ? 1 : 0;
    }
    int columns = count <= 4 ? count : 3;
    int rows = (count + columns - 1) / columns;
    Vec2 gridSize{columns * kCardSize.x + (columns - 1) * kCardGap,
                  rows * kCardSize.y + (rows - 1) * kCardGap};
    // A single row sits in the middle of the panel, above the hint.
    float top = std::max(18.0f, (kTabPanelSize.y - kHintSpace - gridSize.y) * 0.5f);
    GameObject& list = group(tab, "Items", topCentre({0, top}, gridSize));
    auto& grid = list.addComponent<GridLayout>();
    grid.columns = columns;
    grid.cellSize = kCardSize;
    grid.spacing = {kCardGap, kCardGap};
    grid.padding = {0, 0};
    for (const Store::Item& item : Store::catalogue()) {
        if (item.part == tabInfo.part) {
            buildItem(list, store, item, look);
        }
    }
    label(tab, "Hint", bottomCentre({0, -12}, {kTabPanelSize.x - 40, 32}), kHint, 24, Align::Centre,
          kTextDim);
    return tab;
}

void buildBackdrop(Scene& scene) {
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
}

} // namespace

void buildStoreScene(Scene& scene) {
    using namespace kit;
    buildBackdrop(scene);

    GameObject& shipwright = scene.createObject("Shipwright");
    auto& store = shipwright.addComponent<Store>();
    auto& look = shipwright.addComponent<ShipwrightLook>();
    look.store = &store;
    look.affordable = kButton;

    GameObject& root = canvas(scene, "Canvas");
    paddedButton(root, "BackButton", topLeft({24, 12}, {180, 68}), kMinTouch, store, "BackButton", "BACK",
                 kButtonDark, 30);
    label(root, "Title", topCentre({0, 14}, {600, 80}), kTitle, 64).getComponent<Text>()->bold = true;

    GameObject& purse = group(root, "Purse", topRight({-24, 18}, {210, 68}));
    purse.addComponent<Image>(kPanel, Sprite::Rounded, 34).catchesPointer = false;
    image(purse, "Coin", at({0, 0.5f}, {12, 0}, {46, 46}), Sprite::Coin, kGold);
    store.coinText = label(purse, "CoinText", at({0, 0.5f}, {66, 0}, {130, 52}), "", 36, Align::Left, kGold)
                         .getComponent<Text>();
    store.coinText->bold = true;

    // The tab buttons, each over the background that marks the open tab.
    GameObject& bar = group(
        root, "Tabs",
        topLeft({kTabPanelLeft + (kTabPanelSize.x - (3 * 240 + 2 * 18)) / 2, 96}, {3 * 240 + 2 * 18, 56}));
    float x = 0;
    for (const TabInfo& tabInfo : kTabs) {
        GameObject& back = image(bar, std::string(tabInfo.name) + "ButtonBackground",
                                 topLeft({x - 6, -6}, {252, 68}), Sprite::Rounded, kButton);
        back.getComponent<Image>()->cornerRadius = 20;
        store.*tabInfo.background = &back;
        // Touched over a thumb's width: the touch area reaches down over the panel's empty top edge.
        GameObject& b = paddedButton(bar, std::string(tabInfo.name) + "Button", topLeft({x, 0}, {240, 56}),
                                     kMinTouch, store, tabInfo.method, tabInfo.caption, kButtonDark, 28);
        GameObject& face = *b.find("Face");
        image(face, "Icon", at({0, 0.5f}, {16, 0}, {34, 34}), tabInfo.sprite, kText);
        // The caption moves right, clear of the icon.
        RectDesc& caption = face.find("Caption")->getComponent<RectTransform>()->desc;
        caption.position.x = 22;
        caption.size.x -= 44;
        x += 240 + 18;
    }

    for (const TabInfo& tabInfo : kTabs) {
        store.*tabInfo.panel = &buildTab(root, store, tabInfo, look);
    }
    // The shipwright opens on the sails.
    for (const TabInfo& tabInfo : kTabs) {
        bool open = tabInfo.part == ShipPart::Sail;
        (store.*tabInfo.panel)->setActive(open);
        (store.*tabInfo.background)->setActive(open);
    }
}

} // namespace sw
