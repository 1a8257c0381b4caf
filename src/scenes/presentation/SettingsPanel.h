#pragma once
// The player's settings: the volumes of the sound effects and the music with their mutes, the 3D view's
// render scale, the frame rate, shadows, vibration and the difficulty, and a replay of the first-voyage
// guide. Kept in
// the saved profile under keys of their own, applied to the runtime's services when a scene starts and
// at once when changed; the enemy gunnery reads the difficulty from the profile itself. Presentation
// only: it reads and writes those keys and nothing of the game's state.

#include <string>

#include "core/Difficulty.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/RenderSettings.h"

namespace sw {

class GameObject;
class Prefs;
class Runtime;
class Text;

struct PlayerSettings {
    static constexpr int kVolumeSteps = 10;
    // The render scales the panel steps through, in percent; 0 is automatic (chosen from the driver).
    static constexpr int kScales[] = {0, 50, 60, 70, 80, 90, 100};

    int effectsVolume = kVolumeSteps;
    bool effectsMuted = false;
    int musicVolume = kVolumeSteps;
    bool musicMuted = false;
    int renderScale = 0;
    ShadowKind shadows = kShippedShadows;
    FrameRate frameRate = FrameRate::Auto;
    bool haptics = true;
    Difficulty difficulty = Difficulty::Standard;

    bool operator==(const PlayerSettings&) const = default;

    // The stored settings, each clamped to its range; a missing key gives the default.
    static PlayerSettings load(const Prefs& prefs);
    void store(Prefs& prefs) const;
    // Hands the settings to the sound buses, the vibration switch and the render settings.
    void apply(Runtime& runtime) const;

    // The next render scale up or down the panel's steps from `percent` (which need not be one of them).
    static int scaleStep(int percent, int direction);
    // The shadows the panel's button turns to from `kind`: round the shipped kind, the other, off.
    static ShadowKind shadowStep(ShadowKind kind);
    // The frame rate the panel's button turns to from `rate`: automatic, 30, 60, the display's, round.
    static FrameRate frameRateStep(FrameRate rate);
};

// Loads the stored settings and applies them (start-up).
void applyStoredSettings(Runtime& runtime);

// The settings panel's buttons. Lives on an object that stays active; the panel it shows is `panel`.
class SettingsPanel : public Component {
public:
    Ref<GameObject> panel;
    // The values the steppers show.
    Ref<Text> effectsValue;
    Ref<Text> musicValue;
    Ref<Text> scaleValue;
    // The tap-to-toggle buttons, whose caption and colour show their state.
    Ref<GameObject> effectsMute;
    Ref<GameObject> musicMute;
    Ref<GameObject> frameRateToggle;
    Ref<GameObject> shadowsToggle;
    Ref<GameObject> hapticsToggle;
    Ref<GameObject> difficultyToggle;
    // Under the difficulty's name: what the chosen one means for the enemies.
    Ref<Text> difficultyNote;
    // Clears the guide's record of hints shown, so that they come again; its caption says whether any
    // are left to replay.
    Ref<GameObject> guideReplay;

    static constexpr const char* kStandardNote = "Enemies at full strength";
    static constexpr const char* kGentleNote = "Softer, slower enemy fire";

    const PlayerSettings& settings() const { return settings_; }

    // Loads and applies the stored settings and fills the panel.
    void onStart() override;
    // Closes the panel when what held it was hidden (the pause panel closed with Escape).
    void onFrame() override;

    void Open();
    // Hides the panel and commits the profile.
    void Close();
    void EffectsDown();
    void EffectsUp();
    void EffectsMute();
    void MusicDown();
    void MusicUp();
    void MusicMute();
    void ScaleDown();
    void ScaleUp();
    void ToggleFrameRate();
    void Shadows();
    void Haptics();
    void ToggleDifficulty();
    void ReplayGuide();

    SW_METHODS(SettingsPanel, SW_METHOD(Open), SW_METHOD(Close), SW_METHOD(EffectsDown), SW_METHOD(EffectsUp),
               SW_METHOD(EffectsMute), SW_METHOD(MusicDown), SW_METHOD(MusicUp), SW_METHOD(MusicMute),
               SW_METHOD(ScaleDown), SW_METHOD(ScaleUp), SW_METHOD(ToggleFrameRate), SW_METHOD(Shadows),
               SW_METHOD(Haptics), SW_METHOD(ToggleDifficulty), SW_METHOD(ReplayGuide))

private:
    void change();
    void show();
    PlayerSettings settings_;
    // The automatic rate the frame-rate button names (0: none yet).
    int shownRate_ = 0;
};

// Presentation only: starts the music bed when its scene starts (the menu; the play scene's SoundCues
// starts it there).
class MusicBed : public Component {
public:
    void onStart() override;
};

} // namespace sw
