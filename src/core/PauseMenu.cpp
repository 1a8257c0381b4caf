#include "core/PauseMenu.h"

#include "core/Menu.h"
#include "platform/Runtime.h"
#include "world/IslandSpawner.h"

namespace sw {

namespace {

void setShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) {
        o->setActive(shown);
    }
}

} // namespace

void PauseMenu::onStart() {
    if (isPaused) {
        setShown(pauseMenuUI, true);
        setShown(HUD, false);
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
    setShown(pauseMenuUI, true);
    setShown(HUD, false);
    time().setTimeScale(0);
    isPaused = true;
}

void PauseMenu::Resume() {
    setShown(pauseMenuUI, false);
    setShown(HUD, true);
    time().setTimeScale(1);
    isPaused = false;
}

void PauseMenu::Restart() {
    scenes().load(kGameScene);
    prefs().save();
    IslandSpawner::shipwreckAmount = 0;
}

void PauseMenu::MenuButton() {
    setShown(pauseMenuUI, false);
    setShown(HUD, true);
    time().setTimeScale(1);
    isPaused = false;
    prefs().save();
    IslandSpawner::shipwreckAmount = 0;
    scenes().load(kMenuScene);
}

void PauseMenu::Help() {
    setShown(help, !helpOpen);
    helpOpen = !helpOpen;
}

} // namespace sw
