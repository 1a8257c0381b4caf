// The first-voyage guide's piece of the play scene: the hint card with its SKIP GUIDE button and its
// arrow, over the heads-up display, and the object that decides when each hint shows.
#include "chart/Map.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "scenes/UiKit.h"
#include "scenes/art/Pictograms.h"
#include "scenes/game/GameParts.h"
#include "scenes/presentation/AimIndicator.h"
#include "scenes/presentation/Guide.h"
#include "ship/Player.h"

namespace sw {

namespace {

constexpr float kBadge = 60;
constexpr const char* kSkipCaption = "SKIP\nGUIDE";

} // namespace

void buildGuide(GameSceneParts& parts) {
    using namespace kit;
    auto& guide = parts.scene.createObject("Guide").addComponent<Guide>();
    GameObject& hud = parts.hud;
    guide.hud = &hud;
    guide.joystick = hud.find("Joystick");
    guide.aimButton = hud.find("AimButton");
    guide.fireButton = hud.find("FireButton");
    guide.cargoButton = hud.find("InventoryButton");
    guide.pauseButton = hud.find("PauseButton");
    guide.stats = hud.find("Stats");
    if (GameObject* eye = parts.scene.find("MinimapCamera")) {
        guide.minimap = eye->getComponent<Camera>();
    }
    guide.mainCamera = parts.player.mainCamera;
    guide.banners = parts.canvas.find("Banners");
    guide.enemyCue = hud.find("Danger/EnemyCue");
    guide.crosshair = parts.canvas.find("Crosshair");
    guide.hold = parts.canvas.find("InventoryPanel/ItemGrid");
    if (GameObject* chart = parts.scene.find("Chart")) {
        guide.chart = chart->getComponent<Map>();
    }

    // Over the display, hidden with it; the card is placed and sized beside its control when it shows.
    GameObject& layer = group(parts.canvas, "Guide", fill());
    GameObject& card = group(layer, "Hint", topLeft({0, 0}, {guide.cardWidths.front(), guide.cardHeight}));
    GameObject& face = group(card, "Card", inset(0, 0, Guide::kSkipWidth + Guide::kSkipGap, 0));
    face.addComponent<Button>(guide, "Dismiss");
    auto& back = face.addComponent<Image>(kPanel, Sprite::Rounded, 24);
    back.outline = 3;
    back.outlineColor = kGold;
    GameObject& badge =
        image(face, "Badge", at({0, 0.5f}, {14, 0}, {kBadge, kBadge}), Sprite::Circle, kButtonDark);
    badge.getComponent<Image>()->outline = 3;
    badge.getComponent<Image>()->outlineColor = kGold;
    GameObject& icon = image(badge, "Icon", centre({0, 0}, {36, 36}), pictogram::Compass, kText);
    GameObject& words = label(face, "Words", inset(88, 10, 34, 10), "", 27, Align::Left);
    words.getComponent<Text>()->bold = true;
    // The mark that says a tap puts the hint away.
    image(face, "Close", topRight({-12, 12}, {16, 16}), pictogram::Cross, kTextDim);

    // Quieter than the card it ends.
    GameObject& skip = group(
        card, "SkipButton",
        RectDesc{.anchorMin = {1, 0}, .anchorMax = {1, 1}, .pivot = {1, 0}, .size = {Guide::kSkipWidth, 0}});
    skip.addComponent<Button>(guide, "Skip");
    auto& skipFace = skip.addComponent<Image>(kButtonDark, Sprite::Rounded, 20);
    skipFace.outline = 2;
    skipFace.outlineColor = kPanelEdge;
    GameObject& caption = label(skip, "Caption", fill(4), kSkipCaption, 20, Align::Centre, kTextDim);
    caption.getComponent<Text>()->bold = true;

    GameObject& arrow = image(layer, "Arrow", topLeft({0, 0}, {36, 36}), pictogram::Arrow, kGold);
    arrow.getComponent<RectTransform>()->desc.pivot = {0.5f, 0.5f};
    arrow.getComponent<Image>()->outline = 3;
    arrow.getComponent<Image>()->outlineColor = kTextDark;

    layer.setActive(false);
    guide.layer = &layer;
    guide.card = &card;
    guide.words = words.getComponent<Text>();
    guide.badge = &badge;
    guide.icon = icon.getComponent<Image>();
    guide.arrow = &arrow;
    // The aiming view's "how to leave" note sits where a hint beside FIRE goes: it gives way.
    if (GameObject* aim = guide.aimButton.get()) {
        if (auto* light = aim->getComponent<AimIndicator>()) {
            guide.givesWay = light->hint;
            light->givesWayTo = &card;
        }
    }
}

} // namespace sw
