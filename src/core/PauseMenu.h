#pragma once
// The pause panel of the play scene: Escape or the pause button freezes play, the panel resumes it,
// restarts the voyage from scratch or leaves for the main menu, and opens the help panel.
//
// Sits on an object that stays active throughout play, so that its frame step sees the Escape key
// while the panel is hidden and while the time scale is 0.

#include "platform/ClassWide.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace sw {

class GameObject;

class PauseMenu : public Component {
public:
    // The pause panel is meant to be open. Set by Pause, cleared by Resume and MenuButton only; it
    // carries over into the play scene that Restart builds.
    SW_CLASS_WIDE(bool, isPaused, false);

    Ref<GameObject> pauseMenuUI;
    Ref<GameObject> HUD;
    Ref<GameObject> help;
    // Whether Help last showed the help panel.
    bool helpOpen = false;

    // A play scene that opens while still paused (Restart from the pause panel) shows the pause panel
    // instead of the heads-up display, so play does not look hung.
    void onStart() override;
    // Escape going down toggles between Pause and Resume; holding it does not repeat.
    void onFrame() override;

    // Shows the pause panel, hides the heads-up display, freezes game time.
    void Pause();
    // Hides the pause panel, shows the heads-up display, lets game time run.
    void Resume();
    // Builds the play scene afresh and commits the profile; the pause state and time scale carry over.
    void Restart();
    // Restores running play, commits the profile and leaves for the main menu.
    void MenuButton();
    // Shows or hides the help panel.
    void Help();

    SW_METHODS(PauseMenu, SW_METHOD(Pause), SW_METHOD(Resume), SW_METHOD(Restart), SW_METHOD(MenuButton),
               SW_METHOD(Help))
};

} // namespace sw
