// The settings panel of the main menu and the pause panel: sound effects and music volumes with their
// mutes, the 3D view's render scale with the frame rate at its end, shadows and vibration side by side,
// and the difficulty beside the guide's replay.
#include "scenes/SettingsScene.h"

#include "platform/Scene.h"
#include "platform/Ui.h"
#include "scenes/UiKit.h"
#include "scenes/presentation/SettingsPanel.h"

namespace sw {

namespace {

constexpr float kRow = kit::kMinTouch;
constexpr float kRowGap = 10;
constexpr float kRowWidth = 800;
// Rows that share a line leave this much between them.
constexpr float kPairGap = 10;
constexpr float kStep = kit::kMinTouch;
// En dash and plus: the stepper's captions.
constexpr const char* kLess = "\u2013";
constexpr const char* kMore = "+";

// A row `width` wide, `x` in from the left end of a whole row.
GameObject& row(GameObject& card, const char* name, float y, const char* caption, float x = 0,
                float width = kRowWidth) {
    using namespace kit;
    GameObject& line = group(card, name, topCentre({(width - kRowWidth) * 0.5f + x, y}, {width, kRow}));
    line.addComponent<Image>(kCard, Sprite::Rounded, 16).catchesPointer = false;
    label(line, "Label", at({0, 0.5f}, {24, 0}, {280, 50}), caption, 30, Align::Left)
        .getComponent<Text>()
        ->bold = true;
    return line;
}

// A − value + stepper in the middle of the row; returns the value's text.
Ref<Text> stepper(GameObject& line, SettingsPanel& settings, const char* less, const char* more) {
    using namespace kit;
    button(line, "LessButton", at({0, 0.5f}, {316, 0}, {kStep, kStep}), settings, less, kLess, kButton, 56);
    GameObject& value = label(line, "Value", at({0, 0.5f}, {412, 0}, {120, 50}), "", 32);
    value.getComponent<Text>()->bold = true;
    button(line, "MoreButton", at({0, 0.5f}, {532, 0}, {kStep, kStep}), settings, more, kMore, kButton, 56);
    return value.getComponent<Text>();
}

// A tap-to-toggle button at the row's right end; the panel sets its caption and colour to its state.
GameObject& toggle(GameObject& line, const char* name, SettingsPanel& settings, const char* method,
                   float width = 140, float textSize = 28) {
    using namespace kit;
    return button(line, name, at({1, 0.5f}, {-12, 0}, {width, kStep}), settings, method, "OFF", kButtonDark,
                  textSize);
}

} // namespace

SettingsPanel& buildSettingsPanel(Scene& scene, GameObject& parent) {
    using namespace kit;
    auto& settings = scene.createObject("Settings").addComponent<SettingsPanel>();

    GameObject& layer = group(parent, "SettingsPanel", fill());
    layer.addComponent<Image>(Color{0.02f, 0.05f, 0.12f, 0.55f});
    GameObject& card = panel(layer, "Panel", centre({0, 0}, {860, 656}), "SETTINGS", false);
    closeButton(card, settings, "Close");

    // Clear of the close mark.
    float y = 112;
    GameObject& effects = row(card, "Effects", y, "SOUND EFFECTS");
    settings.effectsValue = stepper(effects, settings, "EffectsDown", "EffectsUp");
    settings.effectsMute = &toggle(effects, "MuteButton", settings, "EffectsMute");
    y += kRow + kRowGap;
    GameObject& music = row(card, "Music", y, "MUSIC");
    settings.musicValue = stepper(music, settings, "MusicDown", "MusicUp");
    settings.musicMute = &toggle(music, "MuteButton", settings, "MusicMute");
    y += kRow + kRowGap;
    GameObject& scale = row(card, "RenderScale", y, "RENDER SCALE");
    settings.scaleValue = stepper(scale, settings, "ScaleDown", "ScaleUp");
    // Narrow beside the stepper: its captions ("AUTO FPS") are set a little smaller.
    settings.frameRateToggle = &toggle(scale, "FrameRateButton", settings, "ToggleFrameRate", 150, 24);
    y += kRow + kRowGap;
    const float half = (kRowWidth - kPairGap) * 0.5f;
    GameObject& shadows = row(card, "Shadows", y, "SHADOWS", 0, half);
    settings.shadowsToggle = &toggle(shadows, "ToggleButton", settings, "Shadows");
    GameObject& haptics = row(card, "Vibration", y, "VIBRATION", half + kPairGap, half);
    settings.hapticsToggle = &toggle(haptics, "ToggleButton", settings, "Haptics");
    y += kRow + kRowGap;
    // The difficulty's button names it, and the line under its label says what it does to the enemies.
    const float wide = 510;
    GameObject& difficulty = row(card, "Difficulty", y, "DIFFICULTY", 0, wide);
    difficulty.find("Label")->getComponent<RectTransform>()->desc.position.y = -15;
    GameObject& note = label(difficulty, "Note", at({0, 0.5f}, {24, 22}, {270, 30}), "", 21, Align::Left);
    settings.difficultyNote = note.getComponent<Text>();
    settings.difficultyToggle = &toggle(difficulty, "ToggleButton", settings, "ToggleDifficulty", 200);
    GameObject& guide = row(card, "Guide", y, "GUIDE", wide + kPairGap, kRowWidth - wide - kPairGap);
    settings.guideReplay = &toggle(guide, "ReplayButton", settings, "ReplayGuide");

    layer.setActive(false);
    settings.panel = &layer;
    return settings;
}

} // namespace sw
