/*
 * Answers the menu's buttons: two request a scene by name, and the third shows its panel if one is
 * set.
 */
#include "core/Menu.h"

#include "platform/Runtime.h"
#include "platform/Scene.h"

namespace sw {

void Menu::PlayButton() {
    scenes().load(kGameScene);
}

void Menu::StoreButton() {
    scenes().load(kStoreScene);
}

void Menu::StatsButton() {
    if (GameObject* panel = stats.get()) {
        panel->setActive(true);
    }
}

} // namespace sw
