// The chart, cargo, market, voyage and banner pieces of the play scene, and the minimap camera.
//
// The components that must keep running during play (inventory, market, voyage, banners, chart) sit on
// objects of their own that stay active; the panels they fill start hidden and are shown by the ship's
// deck operations.
#include <array>
#include <string>

#include "chart/Map.h"
#include "chart/Minimap.h"
#include "platform/Render.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "scenes/UiKit.h"
#include "scenes/art/Models.h"
#include "scenes/art/Pictograms.h"
#include "scenes/game/GameParts.h"
#include "scenes/game/Templates.h"
#include "scenes/presentation/ChartPin.h"
#include "scenes/presentation/CornerView.h"
#include "scenes/presentation/DeckLayout.h"
#include "scenes/presentation/DeckPurse.h"
#include "scenes/presentation/HeadingMark.h"
#include "scenes/presentation/HoldNotes.h"
#include "scenes/presentation/VoyageBeacon.h"
#include "ship/Player.h"
#include "trade/Inventory.h"
#include "trade/Item.h"
#include "trade/Notifications.h"
#include "trade/OutpostStore.h"
#include "trade/Voyage.h"

namespace sw {

namespace {

using namespace kit;

// The chart's picture, kChartSize canvas units wide: the sea square of -200 to 200 chart units drawn
// inside a margin, so that the markers of islands on the sea's edge stay whole inside the frame.
constexpr float kChartSize = 540;
// Must be at least half a marker's width for that marker to stay whole at the sea's edge. The 36
// unit island marker reaches 18 units out from its centre, so 26 leaves it 8 to spare.
constexpr float kChartMargin = 26;
constexpr float kChartUnitsAcross = 400;
// Works out to (540 - 52) / 400 = 1.22 canvas units for one chart unit. A chart position of 200
// then lands 244 units from the picture's centre, 26 short of its edge at 270. Markers and grid
// lines share this scale, so a change to the size or the margin moves both together.
constexpr float kCanvasPerChartUnit = (kChartSize - 2 * kChartMargin) / kChartUnitsAcross;
// The chart's panel, the picture under the title and the legend along the bottom.
constexpr Vec2 kMapPanelSize{620, 700};

// The hold's two panels, side by side under the purse (DeckLayout places and sizes them).
constexpr float kHoldWidth = 610;
constexpr float kMarketWidth = 590;
// Used both to build the two panels and, through buildDeckLayout, to tell DeckLayout their full
// height, so the two stay in step.
constexpr float kDeckPanelHeight = 640;
// Their contents' inset from the sides and from the top (clear of the close mark), and the sale lines'
// height.
constexpr float kDeckInset = 20;
constexpr float kDeckContentTop = 116;
// With the 6 unit gap set in buildMarketPanel, one line takes 58 units, the figure the height of
// the lines' group is reckoned from.
constexpr float kSaleLineHeight = 52;

// Also the minimap camera's clear colour, so the chart and the minimap show the same sea.
constexpr Color kSea = Color::rgb8(26, 118, 158);
constexpr Color kSeaLine{1, 1, 1, 0.12f};
constexpr Color kSand = Color::rgb8(238, 214, 152);
constexpr Color kLeaf = Color::rgb8(46, 150, 72);
// Shared by the enemy marker and its legend entry; the two must match for the legend to be of use.
constexpr Color kEnemyRed = Color::rgb8(214, 52, 44);
constexpr Color kPlankWood = Color::rgb8(182, 124, 70);

// A square marker of `size` centred on its chart position, drawn as `sprite` in `color`.
GameObject& markerRoot(GameObject& root, float size, Sprite sprite, Color color, ChartPin::Turn turn) {
    // Dresses the template's own root instead of adding a child, so the object that carries the
    // ChartPin is also the one with the size and the picture.
    root.addComponent<RectTransform>(centre({0, 0}, {size, size}));
    auto& img = root.addComponent<Image>(color, sprite);
    img.catchesPointer = false;
    // The pin is given the canvas scale because markers are placed from chart units; a marker
    // built with another scale would drift away from the grid lines the further it lies from the
    // centre.
    root.addComponent<ChartPin>(kCanvasPerChartUnit, turn);
    return root;
}

// Chart markers ------------------------------------------------------------------------------------

TemplateRef shipMarker() {
    return makeTemplate("MapPlayer", [](GameObject& root) {
        auto* img =
            markerRoot(root, 36, pictogram::Arrow, kText, ChartPin::Turn::Whole).getComponent<Image>();
        img->outline = 3;
        img->outlineColor = kGold;
    });
}

TemplateRef outpostMarker() {
    return makeTemplate("MapOutpost", [](GameObject& root) {
        auto* img =
            markerRoot(root, 40, Sprite::Circle, kButton, ChartPin::Turn::Whole).getComponent<Image>();
        img->outline = 2;
        img->outlineColor = kTextDark;
        image(root, "Anchor", centre({0, 0}, {26, 26}), pictogram::Anchor, kTextDark);
    });
}

TemplateRef islandMarker() {
    return makeTemplate("MapIsland", [](GameObject& root) {
        // The sand takes the island's random turn, so no two islands look alike; the palm stays upright.
        root.addComponent<RectTransform>(centre({0, 0}, {34, 34}));
        root.addComponent<ChartPin>(kCanvasPerChartUnit, ChartPin::Turn::FirstChild);
        GameObject& sand = group(root, "Sand", centre({0, 0}, {36, 24}));
        auto& img = sand.addComponent<Image>(kSand, Sprite::Rounded, 11);
        img.catchesPointer = false;
        image(root, "Palm", centre({0, -2}, {22, 22}), pictogram::Palm, kLeaf);
    });
}

TemplateRef enemyMarker() {
    return makeTemplate("MapEnemy", [](GameObject& root) {
        root.addComponent<RectTransform>(centre({0, 0}, {36, 36}));
        root.addComponent<ChartPin>(kCanvasPerChartUnit, ChartPin::Turn::FirstChild);
        GameObject& arrow = image(root, "Arrow", fill(), pictogram::Arrow, kEnemyRed);
        arrow.getComponent<Image>()->outline = 2;
        arrow.getComponent<Image>()->outlineColor = kTextDark;
        image(root, "Skull", centre({0, 3}, {15, 15}), pictogram::Skull, kText);
    });
}

TemplateRef waypointMarker() {
    return makeTemplate("MapWaypoint", [](GameObject& root) {
        auto* ring = markerRoot(root, 54, Sprite::Ring, kGold, ChartPin::Turn::Whole).getComponent<Image>();
        ring->outline = 2;
        ring->outlineColor = kTextDark;
        GameObject& star = image(root, "Star", centre({0, -36}, {30, 30}), pictogram::Star, kGold);
        star.getComponent<Image>()->outline = 2;
        star.getComponent<Image>()->outlineColor = kTextDark;
    });
}

// Map panel ----------------------------------------------------------------------------------------

void legendEntry(GameObject& legend, const char* name, Sprite sprite, Color color, const char* words) {
    // The position is left at zero because the legend's grid places each entry. The words start at
    // 32 and are 72 wide, which ends them at 104, the full width of a grid cell; a longer word
    // needs a wider cell too.
    GameObject& entry = group(legend, name, topLeft({0, 0}, {104, 40}));
    image(entry, "Icon", at({0, 0.5f}, {0, 0}, {28, 28}), sprite, color);
    label(entry, "Words", at({0, 0.5f}, {32, 0}, {72, 30}), words, 19, Align::Left, kTextDim);
}

GameObject& buildMapPanel(GameObject& canvas, Player& player, Map& map) {
    GameObject& panel = kit::panel(canvas, "MapPanel", centre({0, 0}, kMapPanelSize), "Chart");
    GameObject& chart = group(panel, "MapBackground", topCentre({0, 76}, {kChartSize, kChartSize}));
    auto& sea = chart.addComponent<Image>(kSea, Sprite::Rounded, 10);
    sea.catchesPointer = false;
    sea.outline = 4;
    sea.outlineColor = kSand;
    // Grid lines every 20 world units (100 chart units), as on a sea chart.
    for (int k = 1; k < 4; ++k) {
        float offset = (kChartSize - 2 * kChartMargin) * (static_cast<float>(k) / 4 - 0.5f);
        image(chart, "GridX" + std::to_string(k), centre({offset, 0}, {2, kChartSize}), Sprite::Rect,
              kSeaLine);
        image(chart, "GridZ" + std::to_string(k), centre({0, offset}, {kChartSize, 2}), Sprite::Rect,
              kSeaLine);
    }
    // In the picture's lower corner, clear of the panel's close mark and of banners over the chart.
    image(chart, "Compass", bottomRight({-10, -10}, {56, 56}), pictogram::Compass, Color{1, 1, 1, 0.7f});

    GameObject& legend = group(panel, "Legend", bottomCentre({0, -14}, {560, 44}));
    auto& grid = legend.addComponent<GridLayout>();
    grid.columns = 5;
    grid.cellSize = {104, 40};
    grid.spacing = {8, 0};
    grid.padding = {8, 2};
    legendEntry(legend, "Ship", pictogram::Arrow, kText, "You");
    legendEntry(legend, "Outpost", pictogram::Anchor, kButton, "Outpost");
    legendEntry(legend, "Island", pictogram::Palm, kLeaf, "Island");
    legendEntry(legend, "Enemy", pictogram::Arrow, kEnemyRed, "Enemy");
    legendEntry(legend, "Waypoint", pictogram::Star, kGold, "Voyage");

    closeButton(panel, player, "XButton");

    map.mapBackground = &chart;
    map.mapPlayerTemplate = shipMarker();
    map.mapOutpost = outpostMarker();
    map.mapIsland = islandMarker();
    map.mapEnemy = enemyMarker();
    map.mapWaypoint = waypointMarker();
    return panel;
}

// Inventory panel and items --------------------------------------------------------------------------

struct ChestLook {
    // The look is shared by the cargo tile, the market's sale line and the voyage panel's chest.
    // The body is the sprite's main colour and the bands go to the Image's accent.
    const char* words;
    Color body;
    Color bands;
};

// In the chest kinds' order, iron to legendary.
constexpr std::array<ChestLook, OutpostStore::ChestKinds> kChestLooks{{
    {"Iron", Color::rgb8(128, 132, 142), Color::rgb8(62, 64, 72)},
    {"Bronze", Color::rgb8(205, 127, 50), Color::rgb8(118, 66, 26)},
    {"Silver", Color::rgb8(214, 220, 230), Color::rgb8(120, 128, 146)},
    {"Gold", Color::rgb8(255, 204, 46), Color::rgb8(176, 118, 14)},
    {"Platinum", Color::rgb8(156, 226, 236), Color::rgb8(70, 136, 158)},
    {"Legendary", Color::rgb8(168, 78, 232), Color::rgb8(255, 212, 64)},
}};

void itemTile(GameObject& root, Sprite sprite, Color body, Color accent, const char* words) {
    // The same 96 units as the hold grid's cell, so a tile keeps its shape once the grid has
    // placed it; the zero position is just a starting value.
    root.addComponent<RectTransform>(topLeft({0, 0}, {96, 96}));
    auto& tile = root.addComponent<Image>(kButtonDark, Sprite::Rounded, 14);
    tile.outline = 2;
    tile.outlineColor = Color{1, 1, 1, 0.35f};
    auto& item = root.addComponent<Item>();
    // The Item has to be added first, as the button needs it as its target. The method is named by
    // a string, so the compiler will not catch a rename of buttonClick on one side alone.
    root.addComponent<Button>(item, "buttonClick");
    GameObject& icon = image(root, "Icon", centre({0, -10}, {62, 54}), sprite, body);
    icon.getComponent<Image>()->accent = accent;
    label(root, "Caption", bottomCentre({0, -4}, {92, 24}), words, 17);
}

TemplateRef chestItem(int kind) {
    const ChestLook& look = kChestLooks[static_cast<std::size_t>(kind)];
    return makeTemplate(kChestItemNames[static_cast<std::size_t>(kind)], [look](GameObject& root) {
        itemTile(root, pictogram::Chest, look.body, look.bands, look.words);
    });
}

TemplateRef plankItem() {
    return makeTemplate(kPlankItemName, [](GameObject& root) {
        itemTile(root, pictogram::Plank, kPlankWood, Color::rgb8(110, 70, 36), "Plank");
    });
}

GameObject& buildInventoryPanel(GameObject& canvas, Player& player, Inventory& inventory) {
    GameObject& panel =
        kit::panel(canvas, "InventoryPanel",
                   centre({-(kHoldWidth + 30) / 2, 0}, {kHoldWidth, kDeckPanelHeight}), "Cargo");
    // As wide as the panel's inside, so a narrower panel holds fewer columns; it loses height first
    // when the panel does.
    GameObject& hold = group(panel, "ItemGrid", inset(kDeckInset, kDeckContentTop, kDeckInset, 56));
    auto& back = hold.addComponent<Image>(kCard, Sprite::Rounded, 14);
    back.catchesPointer = false;
    auto& grid = hold.addComponent<GridLayout>();
    grid.cellSize = {96, 96}; // five to a row, four rows in view
    grid.spacing = {14, 14};
    grid.padding = {13, 13};
    GameObject& hint =
        label(panel, "Hint", bottomCentre({0, -16}, {430, 36}),
              "Planks mend the hull. Chests sell at the outpost.", 20, Align::Centre, kTextDim);
    closeButton(panel, player, "XButton");

    // Over the grid while it holds nothing; the grid lays out only the items.
    GameObject& empty = group(panel, "EmptyHold", inset(kDeckInset, kDeckContentTop, kDeckInset, 56));
    image(empty, "Icon", centre({0, -44}, {96, 84}), pictogram::Chest, Color{1, 1, 1, 0.22f});
    label(empty, "Words", centre({0, 22}, {440, 44}), HoldNotes::kEmptyWords, 30, Align::Centre)
        .getComponent<Text>()
        ->bold = true;
    label(empty, "Hint", centre({0, 62}, {440, 32}), HoldNotes::kEmptyHint, 21, Align::Centre, kTextDim);
    // In the hint's place for a moment after a chest is pressed away from the outpost.
    GameObject& note = group(panel, "SellNote", bottomCentre({0, -12}, {440, 40}));
    auto& noteBack = note.addComponent<Image>(kHudBacking, Sprite::Rounded, 20);
    noteBack.catchesPointer = false;
    noteBack.outline = 2;
    noteBack.outlineColor = kGold;
    image(note, "Icon", at({0, 0.5f}, {12, 0}, {32, 28}), pictogram::Chest, kGold);
    label(note, "Words", inset(50, 2, 14, 2), HoldNotes::kSellWords, 22, Align::Centre, kGold)
        .getComponent<Text>()
        ->bold = true;
    note.setActive(false);
    auto& notes = panel.addComponent<HoldNotes>();
    notes.items = &hold;
    notes.empty = &empty;
    notes.hint = &hint;
    notes.sellNote = &note;

    inventory.inventoryBackground = &hold;
    for (int kind = 0; kind < OutpostStore::ChestKinds; ++kind) {
        inventory.chestItemTemplates.push_back(chestItem(kind));
    }
    inventory.plankItemTemplate = plankItem();
    return panel;
}

// Market panel -------------------------------------------------------------------------------------

GameObject& saleLine(GameObject& lines, int kind) {
    const ChestLook& look = kChestLooks[static_cast<std::size_t>(kind)];
    GameObject& line =
        group(lines, std::string(look.words) + "Line", topLeft({0, 0}, {550, kSaleLineHeight}));
    line.addComponent<Image>(kCard, Sprite::Rounded, 12).catchesPointer = false;
    GameObject& icon = image(line, "Icon", at({0, 0.5f}, {10, 0}, {42, 36}), pictogram::Chest, look.body);
    icon.getComponent<Image>()->accent = look.bands;
    // The words fill the line beside the icon, and wrap to two lines in a narrow market.
    label(line, "Text", inset(62, 4, 10, 4), "", 21, Align::Left);
    return line;
}

GameObject& buildMarketPanel(GameObject& canvas, Player& player, OutpostStore& store) {
    GameObject& panel =
        kit::panel(canvas, "MarketPanel",
                   centre({(kMarketWidth + 30) / 2, 0}, {kMarketWidth, kDeckPanelHeight}), "Outpost market");
    GameObject& lines = group(panel, "SaleLines", band(kDeckContentTop, 6 * 58, kDeckInset));
    auto& grid = lines.addComponent<GridLayout>();
    grid.columns = 1;
    grid.cellSize = {kMarketWidth - 2 * kDeckInset, kSaleLineHeight};
    grid.spacing = {0, 6};
    grid.padding = {0, 0};
    store.ironChestUItext = &saleLine(lines, OutpostStore::IronChest);
    store.bronzeChestUItext = &saleLine(lines, OutpostStore::BronzeChest);
    store.silverChestUItext = &saleLine(lines, OutpostStore::SilverChest);
    store.goldChestUItext = &saleLine(lines, OutpostStore::GoldChest);
    store.platinumChestUItext = &saleLine(lines, OutpostStore::PlatinumChest);
    store.legendaryChestUItext = &saleLine(lines, OutpostStore::LegendaryChest);

    // Just over the Sell button, so both keep their place when the panel loses height.
    GameObject& total = group(panel, "Total", bottomCentre({0, -126}, {kMarketWidth - 2 * kDeckInset, 56}));
    image(total, "Coin", centre({-103, 0}, {44, 44}), pictogram::Coin, kGold);
    GameObject& sum =
        label(total, "Text", at({0.5f, 0.5f}, {-71, 0}, {220, 52}), "= 0", 36, Align::Left, kGold);
    sum.getComponent<RectTransform>()->desc.pivot = {0, 0.5f};
    sum.getComponent<Text>()->bold = true;
    store.sellText = sum.getComponent<Text>();

    button(panel, "SellButton", bottomCentre({0, -18}, {260, kMinTouch}), store, "SellButton", "Sell", kGood,
           34);
    closeButton(panel, player, "XButton");
    return panel;
}

// Voyage panel -------------------------------------------------------------------------------------

GameObject& buildVoyagePanel(GameObject& canvas, Player& player, Voyage& voyage) {
    GameObject& panel = kit::panel(canvas, "VoyagePanel", centre({0, 0}, {660, 450}), "Voyage");
    image(panel, "Compass", topCentre({0, 84}, {64, 64}), pictogram::Compass, kGold);
    voyage.voyageText =
        label(panel, "VoyageText", topCentre({0, 156}, {600, 50}), "", 30).getComponent<Text>();
    label(panel, "Found", topCentre({0, 214}, {300, 30}), "Chests found", 22, Align::Centre, kTextDim);
    GameObject& progress = group(panel, "Progress", topCentre({0, 246}, {240, 60}));
    image(progress, "Chest", at({0, 0.5f}, {20, 0}, {56, 48}), pictogram::Chest, kChestLooks[3].body)
        .getComponent<Image>()
        ->accent = kChestLooks[3].bands;
    GameObject& count =
        label(progress, "ChestAmountText", at({0, 0.5f}, {90, 0}, {150, 56}), "", 40, Align::Left);
    count.getComponent<Text>()->bold = true;
    voyage.chestAmountText = count.getComponent<Text>();
    voyage.acceptButton = &button(panel, "AcceptButton", bottomCentre({0, -24}, {280, kMinTouch}), voyage,
                                  "acceptButtonDown", "Accept");
    closeButton(panel, player, "XButton");
    return panel;
}

// Banners --------------------------------------------------------------------------------------------

// Narrow enough to stay clear of the close marks of the panels under them.
constexpr Vec2 kBannerSize{420, 64};

GameObject& banner(GameObject& banners, const char* name, Sprite sprite, Color tone, const char* words) {
    GameObject& b = group(banners, name, topLeft({0, 0}, kBannerSize));
    // The corner radius of 32 is half the banner's height of 64, which makes the ends full half
    // circles. Change the two together.
    auto& back = b.addComponent<Image>(kPanel, Sprite::Rounded, 32);
    back.catchesPointer = false;
    back.outline = 3;
    back.outlineColor = tone;
    GameObject& badge = image(b, "Badge", at({0, 0.5f}, {8, 0}, {50, 50}), Sprite::Circle, tone);
    image(badge, "Icon", centre({0, 0}, {32, 32}), sprite, kText);
    GameObject& text =
        label(b, "Words", at({0, 0.5f}, {68, 0}, {kBannerSize.x - 80, 50}), words, 29, Align::Left);
    text.getComponent<Text>()->bold = true;
    // Built hidden, so nothing shows at the start of play; Notifications is given each banner to
    // bring it up when its event comes.
    b.setActive(false);
    return b;
}

void buildBanners(GameObject& canvas, Notifications& notifications) {
    // Shown banners stack from the top centre down, in the order they are listed.
    GameObject& banners = group(canvas, "Banners", topCentre({0, 10}, {kBannerSize.x, 4 * 72}));
    auto& grid = banners.addComponent<GridLayout>();
    grid.columns = 1;
    grid.cellSize = kBannerSize;
    grid.spacing = {0, 8};
    grid.padding = {0, 0};
    notifications.voyageAcceptedN =
        &banner(banners, "VoyageAccepted", pictogram::Compass, Color::rgb8(64, 150, 230), "Voyage accepted!");
    notifications.chestFoundN = &banner(banners, "ChestFound", pictogram::Chest, kGold, "You found a chest!");
    notifications.voyageCompletedN =
        &banner(banners, "VoyageCompleted", pictogram::Coin, kGood, "Voyage complete!");
    notifications.shipwreckLootedN =
        &banner(banners, "ShipwreckLooted", pictogram::Hull, kPlankWood, "Shipwreck looted!");
}

// Minimap --------------------------------------------------------------------------------------------

// A chart needs no more than a few pictures a second; between them it slides with the ship, and the
// ship's own arrow over it is drawn every frame.
constexpr float kMinimapRedraws = 5;

void buildMinimap(GameSceneParts& parts) {
    Rect area = parts.minimapArea;
    if (area.w <= 0 || area.h <= 0) {
        area = {-250, 18, 230, 230};
    }
    GameObject& eye = parts.scene.createObject("MinimapCamera");
    Vec3 ship = parts.ship.transform().position();
    eye.transform().setPosition({ship.x, 60, ship.z});
    // Straight down, with world +z at the top of the view, as on the chart.
    eye.transform().setRotation(Quat::euler(90, 0, 0));
    eye.addComponent<Camera>(CameraDesc{.projection = Projection::Orthographic,
                                        .orthographicHalfHeight = 13,
                                        .nearPlane = 1,
                                        .farPlane = 200,
                                        .depth = 10,
                                        .clear = Clear::Color,
                                        .clearColor = kSea,
                                        .fog = false,
                                        .frameColor = kPanelEdge,
                                        .refreshRate = kMinimapRedraws});
    eye.addComponent<CornerView>(area, parts.hud);
    eye.addComponent<Minimap>().player = &parts.ship;

    RectDesc middle{.anchorMin = {1, 0},
                    .anchorMax = {1, 0},
                    .pivot = {0.5f, 0.5f},
                    .position = {-fromRightEdge(area) + area.w / 2, area.y + area.h / 2},
                    .size = {30, 30}};
    GameObject& mark = image(parts.hud, "MinimapShip", middle, pictogram::Arrow, kText);
    mark.getComponent<Image>()->outline = 2;
    mark.getComponent<Image>()->outlineColor = kTextDark;
    mark.addComponent<HeadingMark>(parts.ship);

    // North stays up, as on the chart: the mark says so at the minimap's top edge.
    RectDesc north = middle;
    north.position.y = area.y + 4;
    north.pivot = {0.5f, 0};
    north.size = {56, 56};
    GameObject& n = image(parts.hud, "MinimapNorth", north, Sprite::Circle, kHudBacking);
    GameObject& letter = label(n, "Letter", fill(), "N", kHudText, Align::Centre, kGold);
    letter.getComponent<Text>()->bold = true;
}

// Deck purse ------------------------------------------------------------------------------------------

GameObject& buildDeckPurse(GameSceneParts& parts) {
    GameObject& root = group(parts.canvas, "DeckPurse", fill());
    auto& purse = root.addComponent<DeckPurse>();
    purse.player = &parts.player;
    GameObject& coins = group(root, "Coins", topLeft({20, 8}, {240, 64}));
    coins.addComponent<Image>(kHudBacking, Sprite::Rounded, 32).catchesPointer = false;
    image(coins, "Coin", at({0, 0.5f}, {12, 0}, {46, 46}), pictogram::Coin, kGold);
    GameObject& amount =
        label(coins, "Amount", at({0, 0.5f}, {68, 0}, {160, 58}), "0", kHudText, Align::Left, kGold);
    amount.getComponent<Text>()->bold = true;
    GameObject& gain = label(root, "Gain", topLeft({90, 76}, {200, 58}), "", kHudText, Align::Left, kGood);
    gain.getComponent<Text>()->bold = true;
    GameObject& health = group(root, "Health", topRight({-20, 8}, {250, 64}));
    health.addComponent<Image>(kHudBacking, Sprite::Rounded, 32).catchesPointer = false;
    image(health, "Heart", at({0, 0.5f}, {12, 0}, {42, 42}), pictogram::Heart, kDanger);
    GameObject& bar = group(health, "Bar", at({0, 0.5f}, {62, 0}, {172, 26}));
    auto& slider = bar.addComponent<Slider>();
    slider.fill = Color::rgb8(96, 214, 92);
    purse.purse = &coins;
    purse.coins = amount.getComponent<Text>();
    purse.gain = &gain;
    purse.health = &health;
    purse.healthBar = &slider;
    return root;
}

// Reads the panels back from the player, so it must run after buildTradeAndChart has stored them
// there. Parts are found by object name (Coins, Title, Total), so renaming one where it is built
// leaves its field here unset without any error.
void buildDeckLayout(GameSceneParts& parts, GameObject& purse, OutpostStore& store) {
    auto& layout = parts.canvas.addComponent<DeckLayout>();
    layout.purse = purse.getComponent<RectTransform>();
    if (GameObject* coins = purse.find("Coins")) {
        layout.coins = coins->getComponent<RectTransform>();
    }
    // An unset panel gives a null rect instead of a crash, so the layout is handed null for a
    // panel that is not there.
    auto rectOf = [](const Ref<GameObject>& o) { return o ? o->getComponent<RectTransform>() : nullptr; };
    layout.hold = rectOf(parts.player.inventoyUI);
    layout.chart = rectOf(parts.player.MapUI);
    if (GameObject* market = parts.player.storePanel.get()) {
        layout.market = market->getComponent<RectTransform>();
        if (GameObject* title = market->find("Title")) {
            layout.marketTitle = title->getComponent<Text>();
        }
        if (GameObject* total = market->find("Total")) {
            // Placed from the panel's bottom edge: its top stands this high over it.
            const RectDesc& d = total->getComponent<RectTransform>()->desc;
            // The position is negative going up, so it is turned round first. With the pivot on
            // the total's bottom edge this gives 126 + 56 = 182; reading the live rect means a
            // moved or resized total is followed without another constant.
            layout.totalRise = -d.position.y + d.size.y * d.pivot.y;
        }
    }
    // Any sale line would do, as all six share one parent; the iron line is just the way to the
    // grid.
    if (GameObject* lines = store.ironChestUItext ? store.ironChestUItext->parent() : nullptr) {
        layout.saleLines = lines->getComponent<GridLayout>();
    }
    layout.holdWide = kHoldWidth;
    layout.marketWide = kMarketWidth;
    layout.panelHeight = kDeckPanelHeight;
    layout.linesInset = kDeckInset;
    layout.linesTop = kDeckContentTop;
    layout.lineHeight = kSaleLineHeight;
    // The size of the whole chart panel, 620 by 700, not of the 540 unit picture inside it.
    layout.chartSize = kMapPanelSize;
}

// Beacon ----------------------------------------------------------------------------------------------

void buildBeacon(GameSceneParts& parts, Map& map) {
    GameObject& root = parts.scene.createObject("VoyageBeacon");
    auto& beacon = root.addComponent<VoyageBeacon>();
    beacon.chart = &map;
    beacon.cameras = {parts.player.mainCamera, parts.player.cannonCamera};
    GameObject& marks = root.createChild("Marks");
    GameObject& column = marks.createChild("Column");
    column.addComponent<MeshRenderer>(art::beacon(), Material{.color = Color{1, 1, 1, 0.9f}, .unlit = true});
    GameObject& ring = marks.createChild("MinimapMark");
    ring.transform().setLocalPosition({0, 4.5f, 0});
    auto& ringLook = ring.addComponent<MeshRenderer>(art::chartRing(), Material{.unlit = true});
    ringLook.setLayerMask(kMinimapLayer);
    beacon.marks = &marks;

    // The pin: a star on a dark disc, over the goal or at the screen's edge towards it.
    // In the heads-up display's layer of marks, under its controls, when it has one.
    GameObject* marksLayer = parts.hud.find("Danger");
    GameObject& pin = group(marksLayer ? *marksLayer : parts.hud, "BeaconPin", topLeft({0, 0}, {58, 58}));
    pin.getComponent<RectTransform>()->desc.pivot = {0.5f, 0.5f};
    pin.addComponent<Image>(kHudBacking, Sprite::Circle).catchesPointer = false;
    image(pin, "Star", centre({0, 0}, {38, 38}), pictogram::Star, kGold);
    beacon.pin = &pin;
}

} // namespace

// Creates the five lasting components first, since the panels' buttons and text fields are wired
// to them. The panels come next, and what reads them back or draws over them follows.
void buildTradeAndChart(GameSceneParts& parts) {
    Scene& scene = parts.scene;
    auto& inventory = scene.createObject("Inventory").addComponent<Inventory>();
    auto& store = scene.createObject("Market").addComponent<OutpostStore>();
    auto& voyage = scene.createObject("Voyage").addComponent<Voyage>();
    auto& notifications = scene.createObject("Notifications").addComponent<Notifications>();
    auto& map = scene.createObject("Chart").addComponent<Map>();

    parts.player.MapUI = &buildMapPanel(parts.canvas, parts.player, map);
    parts.player.inventoyUI = &buildInventoryPanel(parts.canvas, parts.player, inventory);
    parts.player.storePanel = &buildMarketPanel(parts.canvas, parts.player, store);
    parts.player.voyageUI = &buildVoyagePanel(parts.canvas, parts.player, voyage);
    // The purse is built as this call's argument, so it exists before the layout looks for its
    // coins, and it lands on the canvas after the panels.
    buildDeckLayout(parts, buildDeckPurse(parts), store);
    // Banners after the panels, so they show over an open one (clear of its close mark).
    buildBanners(parts.canvas, notifications);
    buildMinimap(parts);
    // Takes the same Map that the chart panel was wired to, so the beacon and the chart work from
    // one source.
    buildBeacon(parts, map);
}

} // namespace sw
