// The pause, help and livery pieces of the play scene: the pause button on the heads-up display, the
// pause panel with its help and settings panels, the sunk panel's way out, and the shipwright's colours on
// the ship.
#include <string>

#include "core/PauseMenu.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "scenes/HelpScene.h"
#include "scenes/SettingsScene.h"
#include "scenes/UiKit.h"
#include "scenes/art/Pictograms.h"
#include "scenes/game/GameParts.h"
#include "scenes/presentation/SeaCode.h"
#include "scenes/presentation/SettingsPanel.h"
#include "shipwright/Store.h"

namespace sw {

namespace {

void buildPausePanel(GameSceneParts& parts, PauseMenu& pause) {
    using namespace kit;
    // A dimmed full-screen layer, so nothing under the panel takes a touch while play is frozen.
    GameObject& overlay = group(parts.canvas, "PausePanel", fill());
    overlay.addComponent<Image>(Color{0.02f, 0.05f, 0.12f, 0.5f});
    GameObject& card = panel(overlay, "Panel", centre({0, 0}, {460, 640}), "Paused", false);
    struct Entry {
        const char* name;
        const char* method;
        const char* caption;
        Color color;
    };
    const Entry entries[] = {
        {"ResumeButton", "Resume", "RESUME", kButton},
        {"RestartButton", "Restart", "RESTART", kButtonDark},
        {"MenuButton", "MenuButton", "MAIN MENU", kButtonDark},
        {"HelpButton", "Help", "HOW TO PLAY", kButtonDark},
    };
    // Five thumb-sized buttons under the title, 10 units apart, and the sea's code under them.
    const Vec2 size{360, kMinTouch};
    float y = 84;
    for (const Entry& e : entries) {
        button(card, e.name, topCentre({0, y}, size), pause, e.method, e.caption, e.color, 32);
        y += size.y + 10;
    }
    // Over the pause panel, like the help panel.
    SettingsPanel& settings = buildSettingsPanel(parts.scene, overlay);
    button(card, "SettingsButton", topCentre({0, y}, size), settings, "Open", "SETTINGS", kButtonDark, 32);
    GameObject& code =
        label(card, "SeaCode", topCentre({0, y + size.y + 4}, {400, 30}), "", 22, Align::Centre, kTextDim);
    // On the pause menu's own object, which is active from the start: the panel is hidden then.
    pause.gameObject().addComponent<SeaCode>().label = code.getComponent<Text>();
    // Over the pause panel, which it dims further while open.
    pause.help = &buildHelpPanel(overlay, pause, "Help");
    overlay.setActive(false);
    pause.pauseMenuUI = &overlay;
}

void buildSunkButtons(GameSceneParts& parts, PauseMenu& pause) {
    using namespace kit;
    button(parts.sunkPanel, "RestartButton", bottomCentre({-132, -30}, {240, kMinTouch}), pause, "Restart",
           "SAIL AGAIN", kButton, 30);
    button(parts.sunkPanel, "MenuButton", bottomCentre({132, -30}, {240, kMinTouch}), pause, "MenuButton",
           "MAIN MENU", kButtonDark, 30);
}

void buildLivery(GameSceneParts& parts) {
    auto& livery = parts.scene.createObject("Livery").addComponent<Store>();
    if (!parts.sails.empty()) {
        livery.sailObject = parts.sails.front();
        for (std::size_t i = 1; i < parts.sails.size(); ++i) {
            livery.otherSailObjects.emplace_back(parts.sails[i]);
        }
    }
    livery.cannonObject = &parts.cannon;
    livery.hullObject = &parts.hull;
}

} // namespace

void buildPauseAndLivery(GameSceneParts& parts) {
    using namespace kit;
    // The pause menu's own object stays active all through play, so Escape works while the panel is hidden.
    auto& pause = parts.scene.createObject("PauseMenu").addComponent<PauseMenu>();
    pause.HUD = &parts.hud;
    // Under the coins and the health bar, in the corner where the Escape key sits on a keyboard.
    iconButton(parts.hud, "PauseButton", topLeft({20, 174}, {kMinTouch, kMinTouch}), pause, "Pause",
               pictogram::Pause, kButtonDark);
    buildPausePanel(parts, pause);
    buildSunkButtons(parts, pause);
    buildLivery(parts);
}

} // namespace sw
