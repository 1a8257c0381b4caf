/*
 * Moves the player's settings between the profile, the runtime's services and the panel's widgets.
 * Most buttons edit the panel's copy in memory and then call change(), which stores it, applies it
 * and redraws; the guide's replay writes its own key instead. Stored values reach the profile at
 * once but are committed when the panel closes. Opening loads the copy afresh, and the frame hook
 * keeps the panel in step with a hidden parent and with the automatic frame rate.
 */
#include "scenes/presentation/SettingsPanel.h"

#include <algorithm>
#include <iterator>

#include "core/ProfileKeys.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Haptics.h"
#include "platform/Prefs.h"
#include "platform/RenderSettings.h"
#include "platform/Runtime.h"
#include "platform/Ui.h"
#include "platform/render/Quality.h"
#include "scenes/UiKit.h"
#include "scenes/art/Sounds.h"

namespace sw {

namespace {

// The shadows button's captions: the soft patches are the cheap setting, the sun's true shadows the
// fine one.
constexpr const char* kShadowBlobCaption = "LOW";
constexpr const char* kShadowMapCaption = "HIGH";
// The frame rate's button names it; the display's own rate is the most it can draw.
constexpr const char* kAutoRateCaption = "AUTO FPS";
constexpr const char* kThirtyCaption = "30 FPS";
constexpr const char* kSixtyCaption = "60 FPS";
constexpr const char* kDisplayRateCaption = "MAX FPS";
// The difficulty button names the one in play.
constexpr const char* kStandardCaption = "STANDARD";
constexpr const char* kGentleCaption = "GENTLE";
// The guide's button: replays the hints once any has been shown.
constexpr const char* kReplayCaption = "REPLAY";
constexpr const char* kAllToComeCaption = "ON";

// The renderer's limits are fractions, while the profile and the panel hold whole percents.
constexpr int kMinScale = static_cast<int>(kMinRenderScale * 100);
constexpr int kMaxScale = static_cast<int>(kMaxRenderScale * 100);

// A stored number out of range goes to the nearer end, not to the fallback: a volume of 14 reads
// as 10, and -3 as 0.
int clampedInt(const Prefs& prefs, const char* key, int fallback, int low, int high) {
    return std::clamp(prefs.getInt(key, fallback), low, high);
}

// Any stored number of 1 or more counts as on, and 0 or less as off.
bool flag(const Prefs& prefs, const char* key, bool fallback) {
    return clampedInt(prefs, key, fallback ? 1 : 0, 0, 1) == 1;
}

// One step is ten percent, so 7 reads "70%"; this holds only while kVolumeSteps is 10.
std::string percent(int steps) {
    return std::to_string(steps * 10) + "%";
}

// Does nothing without a button. The words go to the child named "Caption", which must carry a
// Text; a button without an Image or without that child just skips that part.
void showToggle(GameObject* button, bool on, const char* onCaption, const char* offCaption, Color onColor,
                Color offColor) {
    if (!button) {
        return;
    }
    if (Image* face = button->getComponent<Image>()) {
        face->color = on ? onColor : offColor;
    }
    if (GameObject* caption = button->find("Caption")) {
        caption->getComponent<Text>()->text = on ? onCaption : offCaption;
    }
}

} // namespace

// `s` starts out with the defaults, so each member serves as the fallback for its own key.
PlayerSettings PlayerSettings::load(const Prefs& prefs) {
    PlayerSettings s;
    s.effectsVolume = clampedInt(prefs, keys::kEffectsVolume, s.effectsVolume, 0, kVolumeSteps);
    s.effectsMuted = flag(prefs, keys::kEffectsMuted, s.effectsMuted);
    s.musicVolume = clampedInt(prefs, keys::kMusicVolume, s.musicVolume, 0, kVolumeSteps);
    s.musicMuted = flag(prefs, keys::kMusicMuted, s.musicMuted);
    // At or under 0 is automatic; anything else is held to the renderer's range.
    int scale = prefs.getInt(keys::kRenderScale, s.renderScale);
    s.renderScale = scale <= 0 ? 0 : std::clamp(scale, kMinScale, kMaxScale);
    // "Shadows" keeps its meaning from before there were kinds: 0 is off, 1 is on, of the kind that
    // "ShadowKind" names (the shipped kind without it).
    if (!flag(prefs, keys::kShadows, true)) {
        s.shadows = ShadowKind::Off;
    } else if (std::optional<ShadowKind> kind = shadowNamed(prefs.getString(keys::kShadowKind, ""));
               kind && *kind != ShadowKind::Off) {
        // Reached only when the name gives a kind other than Off. Otherwise, with the flag on, the
        // shipped default stays in place.
        s.shadows = *kind;
    }
    // A name that matches no rate leaves the default, automatic.
    s.frameRate = frameRateNamed(prefs.getString(keys::kFrameRate, "")).value_or(s.frameRate);
    s.haptics = flag(prefs, keys::kHaptics, s.haptics);
    s.difficulty = storedDifficulty(prefs);
    return s;
}

// Only sets values in the profile; SettingsPanel::Close() is what saves them.
void PlayerSettings::store(Prefs& prefs) const {
    prefs.setInt(keys::kEffectsVolume, effectsVolume);
    prefs.setInt(keys::kEffectsMuted, effectsMuted ? 1 : 0);
    prefs.setInt(keys::kMusicVolume, musicVolume);
    prefs.setInt(keys::kMusicMuted, musicMuted ? 1 : 0);
    prefs.setInt(keys::kRenderScale, renderScale);
    prefs.setInt(keys::kShadows, shadows != ShadowKind::Off ? 1 : 0);
    // Off is recorded by the flag alone, so the last kind chosen stays under its key while shadows
    // are off.
    if (shadows != ShadowKind::Off) {
        prefs.setString(keys::kShadowKind, shadowName(shadows));
    }
    prefs.setString(keys::kFrameRate, frameRateName(frameRate));
    prefs.setInt(keys::kHaptics, haptics ? 1 : 0);
    storeDifficulty(prefs, difficulty);
}

// Volumes go from steps to a share of full, 7 becoming 0.7; without the cast the integer division
// would give 0 for every step below the top. Mutes are passed separately, so muting never loses
// the volume. Difficulty is not handed on here.
void PlayerSettings::apply(Runtime& runtime) const {
    Audio& audio = runtime.audio();
    audio.setBusVolume(Bus::Effects, static_cast<float>(effectsVolume) / kVolumeSteps);
    audio.setBusMuted(Bus::Effects, effectsMuted);
    audio.setBusVolume(Bus::Music, static_cast<float>(musicVolume) / kVolumeSteps);
    audio.setBusMuted(Bus::Music, musicMuted);
    runtime.haptics().setEnabled(haptics);
    RenderSettings& render = runtime.renderSettings();
    // Automatic stays 0 after the division, and 70 becomes 0.7.
    render.renderScale = static_cast<float>(renderScale) / 100;
    render.shadows = shadows;
    render.frameRate = frameRate;
}

// Relies on kScales being in ascending order. From 75, up finds the first entry above it, 80, and
// down takes the entry before the first one not below it, 70. From 70 the same searches give 80
// and 60. At the ends the value stays: 100 up is 100, 0 down is 0.
int PlayerSettings::scaleStep(int percent, int direction) {
    if (direction > 0) {
        const int* next = std::upper_bound(std::begin(kScales), std::end(kScales), percent);
        return next == std::end(kScales) ? kScales[std::size(kScales) - 1] : *next;
    }
    const int* next = std::lower_bound(std::begin(kScales), std::end(kScales), percent);
    return next == std::begin(kScales) ? kScales[0] : *(next - 1);
}

ShadowKind PlayerSettings::shadowStep(ShadowKind kind) {
    // Derived from the shipped kind, so the round starts from whichever that is: with Blob shipped
    // it goes Blob, Map, Off, Blob.
    constexpr ShadowKind kOther = kShippedShadows == ShadowKind::Blob ? ShadowKind::Map : ShadowKind::Blob;
    if (kind == kShippedShadows) {
        return kOther;
    }
    return kind == kOther ? ShadowKind::Off : kShippedShadows;
}

FrameRate PlayerSettings::frameRateStep(FrameRate rate) {
    switch (rate) {
    case FrameRate::Auto:
        return FrameRate::Thirty;
    case FrameRate::Thirty:
        return FrameRate::Sixty;
    case FrameRate::Sixty:
        return FrameRate::Display;
    case FrameRate::Display:
        return FrameRate::Auto;
    }
    // Reached only by a value outside the four enumerators. With no default case, compilers can
    // warn when a new rate is not handled above.
    return FrameRate::Auto;
}

void applyStoredSettings(Runtime& runtime) {
    PlayerSettings::load(runtime.prefs()).apply(runtime);
}

void SettingsPanel::onStart() {
    settings_ = PlayerSettings::load(prefs());
    settings_.apply(runtime());
    show();
}

void SettingsPanel::onFrame() {
    GameObject* p = panel.get();
    // Its own flag still set while the hierarchy is inactive means a parent was hidden. Closing
    // clears that flag, so the panel does not come back with its parent, and saves the profile.
    if (p && p->activeSelf() && !p->activeInHierarchy()) {
        Close();
    } else if (p && p->activeInHierarchy() && runtime().renderSettings().settledRate != shownRate_) {
        // show() records the rate it names, so this redraws once for each change and not every
        // frame. A change while the panel is hidden waits for Open().
        show();
    }
}

void SettingsPanel::Open() {
    if (GameObject* p = panel.get()) {
        // Read again so that the panel starts from the profile as it is now, and filled before it
        // is made visible.
        settings_ = PlayerSettings::load(prefs());
        show();
        p->setActive(true);
    }
}

void SettingsPanel::Close() {
    if (GameObject* p = panel.get()) {
        p->setActive(false);
    }
    // Runs even when the panel object is gone, so stored changes are still committed.
    prefs().save();
}

// Stops at 0 and leaves the mute alone, so the volume can be set while muted.
void SettingsPanel::EffectsDown() {
    settings_.effectsVolume = std::max(settings_.effectsVolume - 1, 0);
    change();
}

void SettingsPanel::EffectsUp() {
    settings_.effectsVolume = std::min(settings_.effectsVolume + 1, PlayerSettings::kVolumeSteps);
    change();
}

void SettingsPanel::EffectsMute() {
    settings_.effectsMuted = !settings_.effectsMuted;
    change();
}

void SettingsPanel::MusicDown() {
    settings_.musicVolume = std::max(settings_.musicVolume - 1, 0);
    change();
}

void SettingsPanel::MusicUp() {
    settings_.musicVolume = std::min(settings_.musicVolume + 1, PlayerSettings::kVolumeSteps);
    change();
}

void SettingsPanel::MusicMute() {
    settings_.musicMuted = !settings_.musicMuted;
    change();
}

// Automatic sits below the lowest percent: down from 50 lands on AUTO, and ScaleUp() from AUTO
// goes to 50.
void SettingsPanel::ScaleDown() {
    settings_.renderScale = PlayerSettings::scaleStep(settings_.renderScale, -1);
    change();
}

void SettingsPanel::ScaleUp() {
    settings_.renderScale = PlayerSettings::scaleStep(settings_.renderScale, +1);
    change();
}

void SettingsPanel::ToggleFrameRate() {
    settings_.frameRate = PlayerSettings::frameRateStep(settings_.frameRate);
    change();
}

void SettingsPanel::Shadows() {
    settings_.shadows = PlayerSettings::shadowStep(settings_.shadows);
    change();
}

void SettingsPanel::Haptics() {
    settings_.haptics = !settings_.haptics;
    change();
}

void SettingsPanel::ToggleDifficulty() {
    settings_.difficulty =
        settings_.difficulty == Difficulty::Standard ? Difficulty::Gentle : Difficulty::Standard;
    change();
}

// The guide's record is not part of PlayerSettings, so it is written straight to the profile, and
// only the redraw is needed, not change().
void SettingsPanel::ReplayGuide() {
    prefs().setInt(keys::kGuideSeen, 0);
    show();
}

// Writes and applies the whole set whichever button was pressed, so a new setting needs adding to
// load(), store() and, if a service uses it, apply().
void SettingsPanel::change() {
    settings_.store(prefs());
    settings_.apply(runtime());
    show();
}

void SettingsPanel::show() {
    const PlayerSettings& s = settings_;
    auto value = [](const Ref<Text>& text, std::string words, bool dim) {
        if (Text* t = text.get()) {
            t->text = std::move(words);
            t->color = dim ? kit::kTextDim : kit::kText;
        }
    };
    // A muted volume keeps its number and is only dimmed.
    value(effectsValue, percent(s.effectsVolume), s.effectsMuted);
    value(musicValue, percent(s.musicVolume), s.musicMuted);
    value(scaleValue, s.renderScale == 0 ? "AUTO" : std::to_string(s.renderScale) + "%", false);
    showToggle(effectsMute.get(), s.effectsMuted, "MUTED", "MUTE", kit::kDanger, kit::kButtonDark);
    showToggle(musicMute.get(), s.musicMuted, "MUTED", "MUTE", kit::kDanger, kit::kButtonDark);
    // Automatic names the rate it settled on, once it has.
    shownRate_ = runtime().renderSettings().settledRate;
    // Kept as a named string because `rate` below may point into its characters until the caption
    // is set. A settled rate of 60 reads "AUTO 60".
    const std::string autoRate = shownRate_ > 0 ? "AUTO " + std::to_string(shownRate_) : kAutoRateCaption;
    const char* rate = s.frameRate == FrameRate::Thirty    ? kThirtyCaption
                       : s.frameRate == FrameRate::Sixty   ? kSixtyCaption
                       : s.frameRate == FrameRate::Display ? kDisplayRateCaption
                                                           : autoRate.c_str();
    // Lit once the player has chosen a rate of their own.
    showToggle(frameRateToggle.get(), s.frameRate != FrameRate::Auto, rate, rate, kit::kGood,
               kit::kButtonDark);
    // The Blob caption is also picked when shadows are off, but showToggle() then uses "OFF".
    showToggle(shadowsToggle.get(), s.shadows != ShadowKind::Off,
               s.shadows == ShadowKind::Map ? kShadowMapCaption : kShadowBlobCaption, "OFF", kit::kGood,
               kit::kButtonDark);
    showToggle(hapticsToggle.get(), s.haptics, "ON", "OFF", kit::kGood, kit::kButtonDark);
    bool gentle = s.difficulty == Difficulty::Gentle;
    showToggle(difficultyToggle.get(), gentle, kGentleCaption, kStandardCaption, kit::kGood,
               kit::kButtonDark);
    value(difficultyNote, gentle ? kGentleNote : kStandardNote, true);
    bool anySeen = prefs().getInt(keys::kGuideSeen, 0) != 0;
    // The colours run the other way round from the toggles above: lit while no hint has been seen,
    // dark once there is something to replay.
    showToggle(guideReplay.get(), anySeen, kReplayCaption, kAllToComeCaption, kit::kButtonDark, kit::kGood);
}

void MusicBed::onStart() {
    audio().playMusic(art::musicBed());
}

} // namespace sw
