// The daily voyage's piece of the play scene: the run's timer and its clock, the result card with SHARE in
// the top centre between the coins and the minimap, and the day's ghost.
#include "core/DailyVoyage.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "scenes/UiKit.h"
#include "scenes/game/GameParts.h"
#include "scenes/presentation/DailyGhost.h"
#include "ship/Player.h"

namespace sw {

void buildDailyCard(GameSceneParts& parts) {
    using namespace kit;
    auto& daily = parts.scene.createObject("DailyVoyage").addComponent<DailyVoyage>();
    // Centred in the gap between the coins (370 wide) and the minimap (210), which at 4:3 is 380 wide, and
    // above the deck buttons under the minimap.
    GameObject& card = group(parts.hud, "DailyCard", topCentre({80, 10}, {360, 200}));
    auto& back = card.addComponent<Image>(kPanel, Sprite::Rounded, 20);
    back.outline = 3;
    back.outlineColor = kGold;
    auto line = [&card](const char* name, float y, float height, float size, Color color, bool bold) {
        GameObject& o = label(card, name, topLeft({16, y}, {236, height}), "", size, Align::Left, color);
        o.getComponent<Text>()->bold = bold;
        return o.getComponent<Text>();
    };
    daily.cardHeading = line("Heading", 14, 28, 20, kGold, true);
    daily.cardTime = line("Time", 42, 64, 56, kText, true);
    daily.cardTally = line("Tally", 110, 36, 24, kText, false);
    daily.cardNote = line("Note", 148, 36, 22, kTextDim, false);
    // The close mark over SHARE, both thumb-sized, in the card's right-hand column.
    GameObject& close = closeButton(card, daily, "CloseButton");
    close.getComponent<RectTransform>()->desc = topRight({-8, 3}, {kMinTouch, kMinTouch});
    GameObject& share = button(card, "ShareButton", bottomRight({-8, -3}, {kMinTouch, kMinTouch}), daily,
                               "ShareButton", "SHARE", kButton, 22);
    daily.shareCaption = share.find("Caption")->getComponent<Text>();
    card.setActive(false);
    daily.card = &card;

    // While the run is timed: the day and its clock, where the card will show.
    GameObject& clock = group(parts.hud, "DailyClock", topCentre({80, 10}, {270, 64}));
    clock.addComponent<Image>(kHudBacking, Sprite::Rounded, 32).catchesPointer = false;
    GameObject& day = label(clock, "Day", at({0, 0.5f}, {20, 0}, {100, 40}), "DAILY", 22, Align::Left, kGold);
    day.getComponent<Text>()->bold = true;
    GameObject& time = label(clock, "Time", at({1, 0.5f}, {-18, 0}, {140, 58}), "0:00", 40, Align::Right);
    time.getComponent<Text>()->bold = true;
    clock.setActive(false);
    daily.clock = &clock;
    daily.clockTime = time.getComponent<Text>();

    // Out of the way of whatever shows in the top centre, and of the panels over play.
    if (GameObject* banners = parts.canvas.find("Banners")) {
        for (GameObject* b : banners->transform().children()) {
            daily.giveWayTo.emplace_back(*b);
        }
    }
    if (GameObject* cue = parts.hud.find("Danger/EnemyCue")) {
        daily.giveWayTo.emplace_back(*cue);
    }
    for (const Ref<GameObject>& p :
         {parts.player.storePanel, parts.player.MapUI, parts.player.voyageUI, parts.player.inventoyUI}) {
        daily.giveWayTo.push_back(p);
    }
    daily.giveWayTo.emplace_back(parts.sunkPanel);
    addDailyGhost(parts.scene, daily);
}

} // namespace sw
