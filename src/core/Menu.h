#pragma once
// The main menu of the scene "Menu": play, the shipwright and the statistics panel.

#include "platform/Component.h"
#include "platform/Ref.h"

namespace sw {

class GameObject;

// The game's three scenes, by the names the scene registry knows them.
inline constexpr const char* kMenuScene = "Menu";
inline constexpr const char* kGameScene = "Game";
inline constexpr const char* kStoreScene = "Store";

class Menu : public Component {
public:
    // The statistics panel.
    Ref<GameObject> stats;

    // Loads the play scene.
    void PlayButton();
    // Loads the shipwright.
    void StoreButton();
    // Shows the statistics panel.
    void StatsButton();

    SW_METHODS(Menu, SW_METHOD(PlayButton), SW_METHOD(StoreButton), SW_METHOD(StatsButton))
};

} // namespace sw
