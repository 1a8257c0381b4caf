/*
 * Switches between running and paused play by changing the panels, the time scale and the
 * class-wide isPaused flag together; onFrame reads that flag to choose the direction.
 */
#include "core/PauseMenu.h"

#include "core/Menu.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "world/IslandSpawner.h"

namespace sw {

void PauseMenu::onStart() {
    if (isPaused) {
        show(pauseMenuUI, true);
        show(HUD, false);
    }
}

void PauseMenu::onFrame() {
    if (!input().keyDown(Key::Escape)) {
        return;
    }
    if (isPaused) {
        Resume();
    } else {
        Pause();
    }
}

void PauseMenu::Pause() {
    show(pauseMenuUI, true);
    show(HUD, false);
    time().setTimeScale(0);
    isPaused = true;
}

void PauseMenu::Resume() {
    show(pauseMenuUI, false);
    show(HUD, true);
    time().setTimeScale(1);
    isPaused = false;
}

void PauseMenu::Restart() {
    scenes().load(kGameScene);
    prefs().save();
    // A static count outlives the scene, so it is zeroed here for the next voyage.
    IslandSpawner::shipwreckAmount = 0;
}

void PauseMenu::MenuButton() {
    show(pauseMenuUI, false);
    show(HUD, true);
    // The time scale and isPaused both outlast the scene, so the pause is undone before the main
    // menu loads.
    time().setTimeScale(1);
    isPaused = false;
    prefs().save();
    IslandSpawner::shipwreckAmount = 0;
    scenes().load(kMenuScene);
}

void PauseMenu::Help() {
    show(help, !helpOpen);
    helpOpen = !helpOpen;
}

} // namespace sw
