// The settings panel: opened from the main menu and the pause panel, its buttons reach the mixer's buses,
// the vibration switch and the render settings at once, and what it keeps in the profile (the difficulty
// too) comes back, clamped, in the next run.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "core/PauseMenu.h"
#include "core/ProfileKeys.h"
#include "platform/Audio.h"
#include "platform/Haptics.h"
#include "platform/Prefs.h"
#include "platform/RenderSettings.h"
#include "platform/audio/Mixer.h"
#include "scenes/art/Sounds.h"
#include "scenes/presentation/SettingsPanel.h"
#include "support/Harness.h"

namespace sw {
namespace {

// Root of the main menu's panel. It also serves as the prefix that tells the panel's own buttons
// from those of the menu.
constexpr const char* kPanel = "Canvas/SettingsPanel";
// Ends in a slash, so a row's path is added directly: kRows + "Effects/Value". It fits the menu
// scene only; under the pause panel the same rows hang from another root.
constexpr const char* kRows = "Canvas/SettingsPanel/Panel/";

TEST(Settings, MissingKeysGiveTheDefaultsAndBadStoredValuesAreClamped) {
    Prefs fresh;
    PlayerSettings defaults = PlayerSettings::load(fresh);
    // Compares the whole struct, so the fallbacks in load must agree with the values a
    // default-constructed PlayerSettings has. Changing one side alone fails here.
    EXPECT_EQ(defaults, PlayerSettings{});
    EXPECT_EQ(defaults.effectsVolume, PlayerSettings::kVolumeSteps);
    EXPECT_EQ(defaults.shadows, kShippedShadows);
    EXPECT_TRUE(defaults.haptics);
    EXPECT_EQ(defaults.renderScale, 0) << "automatic";
    EXPECT_EQ(defaults.difficulty, Difficulty::Standard) << "the game as it stands";

    // Exactly one of number and flag is set in each case; the other is null and picks the branch
    // in the check below. A flag is expected as 0 or 1.
    struct Case {
        const char* key;
        int stored;
        int PlayerSettings::*number;
        bool PlayerSettings::*flag;
        int expected;
    };
    // Volumes are held to 0..10. The render scale has two ranges: zero or less means automatic,
    // anything above is held to 25..100. So 10 rises to 25, while -30 becomes 0 and not 25. For a
    // flag every non-zero number counts as on: 5 reads as true, which is 1.
    const Case cases[] = {
        {keys::kEffectsVolume, 99, &PlayerSettings::effectsVolume, nullptr, 10},
        {keys::kEffectsVolume, -4, &PlayerSettings::effectsVolume, nullptr, 0},
        {keys::kMusicVolume, 7, &PlayerSettings::musicVolume, nullptr, 7},
        {keys::kRenderScale, 10, &PlayerSettings::renderScale, nullptr, 25},
        {keys::kRenderScale, 400, &PlayerSettings::renderScale, nullptr, 100},
        {keys::kRenderScale, -30, &PlayerSettings::renderScale, nullptr, 0},
        {keys::kRenderScale, 65, &PlayerSettings::renderScale, nullptr, 65},
        {keys::kMusicMuted, 5, nullptr, &PlayerSettings::musicMuted, 1},
        {keys::kHaptics, 0, nullptr, &PlayerSettings::haptics, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        // A new profile for each case, so a key set by an earlier one can't decide this result.
        Prefs prefs;
        prefs.setInt(c.key, c.stored);
        PlayerSettings s = PlayerSettings::load(prefs);
        // The cast gives both branches the type int, so one expected column serves numbers and
        // flags.
        EXPECT_EQ(c.number ? s.*c.number : int(s.*c.flag), c.expected);
    }
    // A value of the wrong type is treated like a missing key: it gives full volume, not the 0
    // that a failed conversion to a number might give.
    Prefs text;
    text.setString(keys::kEffectsVolume, "loud");
    EXPECT_EQ(PlayerSettings::load(text).effectsVolume, PlayerSettings::kVolumeSteps)
        << "a text is no volume";
}

TEST(Settings, ShadowsKeepTheMeaningOfTheOnOffKeyAndTakeTheirKindFromAKeyOfItsOwn) {
    // An empty optional leaves the on/off key unwritten, which is not the same as writing 0:
    // absent falls through to the kind, 0 means off.
    struct Case {
        std::optional<int> shadows;
        const char* kind;
        ShadowKind expected;
    };
    // The on/off key decides first: zero or less is off whatever the kind says, any positive
    // number is on. Only then does the kind count, and only "blob" and "map" in exactly that
    // spelling. "off" as a kind doesn't switch shadows off; like "MAP" it falls back to the
    // shipped kind.
    const Case cases[] = {
        {std::nullopt, nullptr, kShippedShadows},
        // A profile from before there were kinds: on is the shipped kind, off stays off.
        {1, nullptr, kShippedShadows},
        {0, nullptr, ShadowKind::Off},
        {-2, nullptr, ShadowKind::Off},
        {0, "map", ShadowKind::Off},
        {1, "map", ShadowKind::Map},
        {7, "map", ShadowKind::Map},
        {1, "blob", ShadowKind::Blob},
        {std::nullopt, "map", ShadowKind::Map},
        {1, "off", kShippedShadows},
        {1, "MAP", kShippedShadows},
    };
    for (const Case& c : cases) {
        // The null kind is replaced before the concatenation, because adding a null char pointer
        // to a std::string is undefined.
        SCOPED_TRACE((c.shadows ? std::to_string(*c.shadows) : "no Shadows") + ", " +
                     (c.kind ? c.kind : "no kind"));
        Prefs prefs;
        if (c.shadows) {
            prefs.setInt(keys::kShadows, *c.shadows);
        }
        if (c.kind) {
            prefs.setString(keys::kShadowKind, c.kind);
        }
        EXPECT_EQ(PlayerSettings::load(prefs).shadows, c.expected);
    }
    for (ShadowKind kind : {ShadowKind::Off, ShadowKind::Blob, ShadowKind::Map}) {
        SCOPED_TRACE(shadowName(kind));
        Prefs prefs;
        // The profile starts with another kind in it, so store has to overwrite it for Blob, and
        // for Off the on/off key has to win over whatever kind remains.
        prefs.setString(keys::kShadowKind, "map");
        PlayerSettings s;
        s.shadows = kind;
        s.store(prefs);
        EXPECT_EQ(PlayerSettings::load(prefs).shadows, kind);
        // The fallback of -1 equals neither 0 nor 1, so a key that was never written fails the
        // check instead of passing for off.
        EXPECT_EQ(prefs.getInt(keys::kShadows, -1), kind == ShadowKind::Off ? 0 : 1)
            << "the old key still says on or off";
    }
    // The button goes round every kind, starting from the shipped one.
    ShadowKind k = kShippedShadows;
    std::vector<ShadowKind> seen;
    // Three steps must end where they began and, once sorted, show each kind once. From Blob the
    // round is Map, Off, Blob.
    for (int i = 0; i < 3; ++i) {
        k = PlayerSettings::shadowStep(k);
        seen.push_back(k);
    }
    EXPECT_EQ(seen.back(), kShippedShadows);
    std::sort(seen.begin(), seen.end());
    // The list must stand in the enum's ascending order, since it is compared with the sorted one.
    // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
    // commas inside the braces.
    EXPECT_EQ(seen, (std::vector{ShadowKind::Off, ShadowKind::Blob, ShadowKind::Map}));
}

TEST(Settings, TheFrameRateIsAutomaticUnlessTheProfileNamesARateAndComesBackAsStored) {
    struct Case {
        const char* stored;
        FrameRate expected;
    };
    // Only the three names are known; a plausible "120" and an empty text both end as automatic,
    // just like a missing key.
    for (const Case& c :
         {Case{nullptr, FrameRate::Auto}, Case{"30", FrameRate::Thirty}, Case{"60", FrameRate::Sixty},
          Case{"display", FrameRate::Display}, Case{"120", FrameRate::Auto}, Case{"", FrameRate::Auto}}) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        Prefs prefs;
        if (c.stored) {
            prefs.setString(keys::kFrameRate, c.stored);
        }
        EXPECT_EQ(PlayerSettings::load(prefs).frameRate, c.expected);
    }
    Prefs number;
    // The rate is kept as text. The number 60 is not read as "60", so whoever writes this key must
    // use setString.
    number.setInt(keys::kFrameRate, 60);
    EXPECT_EQ(PlayerSettings::load(number).frameRate, FrameRate::Auto) << "a number is no rate";
    // The button goes round every rate and back to automatic; each comes back as stored.
    FrameRate r = FrameRate::Auto;
    for (FrameRate want : {FrameRate::Thirty, FrameRate::Sixty, FrameRate::Display, FrameRate::Auto}) {
        // r carries over from one round to the next, so the order of the list is the order of the
        // button: 30, 60, display, automatic.
        r = PlayerSettings::frameRateStep(r);
        EXPECT_EQ(r, want);
        Prefs prefs;
        PlayerSettings s;
        s.frameRate = r;
        s.store(prefs);
        EXPECT_EQ(PlayerSettings::load(prefs).frameRate, r);
    }
}

TEST(Settings, TheDifficultyIsGentleOnlyWhenTheProfileSaysSoAndComesBackAsStored) {
    struct Case {
        const char* stored; // null: absent
        Difficulty expected;
    };
    // The match is exact and case-sensitive: "Gentle" is not "gentle". Everything unknown falls to
    // Standard.
    const Case cases[] = {
        {nullptr, Difficulty::Standard},  {"gentle", Difficulty::Gentle}, {"standard", Difficulty::Standard},
        {"Gentle", Difficulty::Standard}, {"easy", Difficulty::Standard}, {"", Difficulty::Standard},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        Prefs prefs;
        if (c.stored) {
            prefs.setString(keys::kDifficulty, c.stored);
        }
        EXPECT_EQ(PlayerSettings::load(prefs).difficulty, c.expected);
    }
    Prefs number;
    number.setInt(keys::kDifficulty, 1);
    EXPECT_EQ(PlayerSettings::load(number).difficulty, Difficulty::Standard) << "a number is no difficulty";
    for (Difficulty d : {Difficulty::Gentle, Difficulty::Standard}) {
        Prefs prefs;
        PlayerSettings s;
        s.difficulty = d;
        s.store(prefs);
        // Standard is written out by name too, not left absent; the "?" would show a key that
        // store had skipped.
        EXPECT_EQ(prefs.getString(keys::kDifficulty, "?"), difficultyName(d));
        // Compares all settings, so storing a difficulty must also bring the untouched fields back
        // at their defaults.
        EXPECT_EQ(PlayerSettings::load(prefs), s);
    }
}

// The stops are 0 for automatic, then 50 to 100 in tens. An odd value moves to the next stop in
// the direction pressed, so 65 goes to 70 or 60 and not to 75 or 55. 25 can be loaded but lies
// below the first stop, so less makes it automatic. Both ends hold: pressing on doesn't wrap
// round.
TEST(Settings, TheRenderScaleStepsFromAutomaticToFullAndFromOddStoredValues) {
    EXPECT_EQ(PlayerSettings::scaleStep(0, -1), 0);
    EXPECT_EQ(PlayerSettings::scaleStep(0, +1), 50);
    EXPECT_EQ(PlayerSettings::scaleStep(90, +1), 100);
    EXPECT_EQ(PlayerSettings::scaleStep(100, +1), 100);
    EXPECT_EQ(PlayerSettings::scaleStep(50, -1), 0);
    EXPECT_EQ(PlayerSettings::scaleStep(65, +1), 70);
    EXPECT_EQ(PlayerSettings::scaleStep(65, -1), 60);
    EXPECT_EQ(PlayerSettings::scaleStep(25, -1), 0);
}

// The window loop writes back the rate automatic settled on; the open panel names it at once, and a
// rate of the player's own is named as chosen.
TEST(Settings, TheFrameRateButtonNamesTheRateAutomaticSettledOn) {
    test::Harness h;
    h.load("Menu");
    h.step();
    h.press("Canvas/Main/SettingsButton");
    const std::string caption = std::string(kRows) + "RenderScale/FrameRateButton/Caption";
    EXPECT_EQ(h.text(caption), "AUTO FPS") << "nothing has settled yet";
    // Set by hand in the window loop's place. The step after it lets the panel, already open, take
    // up the new rate without a press.
    h.runtime().renderSettings().settledRate = 30;
    h.step();
    EXPECT_EQ(h.text(caption), "AUTO 30");
    // One press leaves automatic for the first fixed rate. The number stays 30, so only the
    // wording tells the two states apart.
    h.press(std::string(kRows) + "RenderScale/FrameRateButton");
    EXPECT_EQ(h.text(caption), "30 FPS") << "the player's own choice";
}

TEST(Settings, ButtonsReachTheMixerTheVibrationSwitchAndTheRenderSettingsAndComeBackNextRun) {
    // Declared outside the inner block because its profile path is needed again for the second
    // run.
    test::Harness h;
    {
        auto mixer = std::make_unique<Mixer>(8000);
        // The reference is taken before the pointer is moved away. Moving a unique_ptr doesn't
        // move the Mixer, so it stays valid while the runtime owns it. The mixer goes in before
        // the scene loads, so the music starts on it.
        Audio& audio = *mixer;
        h.runtime().setAudio(std::move(mixer));
        h.load("Menu");
        h.step();
        EXPECT_EQ(audio.music(), art::musicBed()) << "the music bed plays in the menu";
        h.press("Canvas/Main/SettingsButton");
        ASSERT_TRUE(h.object(kPanel).activeInHierarchy());
        EXPECT_EQ(h.text(std::string(kRows) + "Effects/Value"), "100%");
        EXPECT_EQ(h.text(std::string(kRows) + "RenderScale/Value"), "AUTO");
        // A gamepad's focus reaches the panel's buttons and nothing of the menu under it.
        std::vector<Button*> targets = h.runtime().ui().focusTargets();
        EXPECT_EQ(targets.size(), 14u) << "close, three steppers of two and seven toggles";
        for (Button* b : targets) {
            // rfind with position 0 can match only at the start, so a result of 0 means the path
            // begins with kPanel.
            EXPECT_EQ(b->gameObject().path().rfind(kPanel, 0), 0u) << b->gameObject().path();
        }

        // Five steps down from 10 leave 5, shown as 50%. The check waits until the other rows have
        // been pressed, so it also shows that they leave this one alone.
        for (int i = 0; i < 5; ++i) {
            h.press(std::string(kRows) + "Effects/LessButton");
        }
        h.press(std::string(kRows) + "Music/MuteButton");
        // Two presses from automatic: 0 to 50, then 60. The render settings hold it as the
        // fraction 0.6, the profile as the percentage 60.
        h.press(std::string(kRows) + "RenderScale/MoreButton");
        h.press(std::string(kRows) + "RenderScale/MoreButton");
        EXPECT_EQ(h.text(std::string(kRows) + "RenderScale/FrameRateButton/Caption"), "AUTO FPS");
        h.press(std::string(kRows) + "RenderScale/FrameRateButton");
        h.press(std::string(kRows) + "RenderScale/FrameRateButton");
        EXPECT_EQ(h.text(std::string(kRows) + "RenderScale/FrameRateButton/Caption"), "60 FPS");
        EXPECT_EQ(h.runtime().renderSettings().frameRate, FrameRate::Sixty);
        EXPECT_EQ(h.text(std::string(kRows) + "Shadows/ToggleButton/Caption"), "LOW") << "blobs, shipped";
        h.press(std::string(kRows) + "Shadows/ToggleButton");
        EXPECT_EQ(h.text(std::string(kRows) + "Shadows/ToggleButton/Caption"), "HIGH");
        EXPECT_EQ(h.runtime().renderSettings().shadows, ShadowKind::Map) << "the sun's shadow map";
        // The second press goes on from Map to Off, which the checks below expect.
        h.press(std::string(kRows) + "Shadows/ToggleButton");
        h.press(std::string(kRows) + "Vibration/ToggleButton");
        EXPECT_EQ(h.text(std::string(kRows) + "Difficulty/ToggleButton/Caption"), "STANDARD");
        EXPECT_EQ(h.text(std::string(kRows) + "Difficulty/Note"), SettingsPanel::kStandardNote);
        h.press(std::string(kRows) + "Difficulty/ToggleButton");

        EXPECT_EQ(h.text(std::string(kRows) + "Effects/Value"), "50%");
        // The gain is not the fader's position: step 5 of 10 is a volume of 0.5 but a gain of
        // 0.25. The next run asks for busVolume and so expects 0.5.
        EXPECT_NEAR(audio.busGain(Bus::Effects), 0.25f, 1e-6f) << "half-way on the fader's taper";
        EXPECT_TRUE(audio.busMuted(Bus::Music));
        EXPECT_EQ(audio.busGain(Bus::Music), 0);
        EXPECT_EQ(h.text(std::string(kRows) + "Music/MuteButton/Caption"), "MUTED");
        EXPECT_FLOAT_EQ(h.runtime().renderSettings().renderScale, 0.6f);
        EXPECT_EQ(h.runtime().renderSettings().shadows, ShadowKind::Off);
        EXPECT_EQ(h.text(std::string(kRows) + "Shadows/ToggleButton/Caption"), "OFF");
        EXPECT_FALSE(h.runtime().haptics().enabled());
        EXPECT_EQ(h.text(std::string(kRows) + "Vibration/ToggleButton/Caption"), "OFF");
        EXPECT_EQ(h.text(std::string(kRows) + "Difficulty/ToggleButton/Caption"), "GENTLE");
        EXPECT_EQ(h.text(std::string(kRows) + "Difficulty/Note"), SettingsPanel::kGentleNote);

        h.press(std::string(kRows) + "Close");
        EXPECT_FALSE(h.object(kPanel).activeInHierarchy());
        EXPECT_TRUE(h.object("Canvas/Main").activeInHierarchy());
        // Closing committed the profile: a run killed now keeps the settings.
        Prefs onDisk;
        // A second Prefs reads the file itself, not the values the running game holds in memory.
        // The harness is still alive here, so nothing done at its end can have helped.
        onDisk.open(h.profilePath(), nullptr);
        // The volume is kept as its step, 0 to 10, not as a percentage or a gain.
        EXPECT_EQ(onDisk.getInt(keys::kEffectsVolume, -1), 5);
        EXPECT_EQ(onDisk.getInt(keys::kRenderScale, -1), 60);
        EXPECT_EQ(onDisk.getString(keys::kFrameRate, "?"), "60");
        EXPECT_EQ(onDisk.getString(keys::kDifficulty, "?"), "gentle");
        EXPECT_EQ(onDisk.getInt(keys::kCoin, -1), -1) << "no other key is written";
    }
    // The next run: the play scene applies what the profile keeps as it starts.
    test::Harness next({.profile = h.profilePath()});
    Runtime& rt = next.runtime();
    // No panel is opened in this run, so whatever the checks find must have been applied by
    // loading the scene.
    next.load("Game");
    next.step();
    EXPECT_NEAR(rt.audio().busVolume(Bus::Effects), 0.5f, 1e-6f);
    EXPECT_TRUE(rt.audio().busMuted(Bus::Music));
    // Only music was muted: each bus keeps its own switch.
    EXPECT_FALSE(rt.audio().busMuted(Bus::Effects));
    EXPECT_FALSE(rt.haptics().enabled());
    EXPECT_FLOAT_EQ(rt.renderSettings().renderScale, 0.6f);
    EXPECT_EQ(rt.renderSettings().frameRate, FrameRate::Sixty);
    EXPECT_EQ(rt.renderSettings().shadows, ShadowKind::Off);
    // Difficulty is asked of the profile, while the values above are read from the audio, haptics
    // and render settings they were applied to.
    EXPECT_EQ(storedDifficulty(rt.prefs()), Difficulty::Gentle);
}

TEST(Settings, ThePausePanelOpensTheSettingsAndEscapeTakesBothAway) {
    test::Harness h;
    h.load("Game");
    h.step();
    h.press("Canvas/HUD/PauseButton");
    // The pause panel holds a settings panel of its own, so kPanel and kRows don't lead here.
    const std::string panel = "Canvas/PausePanel/SettingsPanel";
    ASSERT_FALSE(h.object(panel).activeInHierarchy());
    h.press("Canvas/PausePanel/Panel/SettingsButton");
    ASSERT_TRUE(h.object(panel).activeInHierarchy());
    h.press(panel + "/Panel/Effects/LessButton");
    // One step down from full: 9 of 10.
    EXPECT_NEAR(h.runtime().audio().busVolume(Bus::Effects), 0.9f, 1e-6f) << "works while play is frozen";
    h.press(panel + "/Panel/Close");
    EXPECT_FALSE(h.object(panel).activeInHierarchy());
    EXPECT_TRUE(h.object("Canvas/PausePanel").activeInHierarchy()) << "back on the pause panel";

    // Opened again so that Escape meets both panels at once; it must end the pause, not just step
    // back as Close does.
    h.press("Canvas/PausePanel/Panel/SettingsButton");
    h.tapKey(Key::Escape);
    h.step();
    EXPECT_FALSE(PauseMenu::isPaused);
    // Pausing again is what makes the last check count. While the pause panel is hidden,
    // activeInHierarchy is false for everything under it, even a settings panel left open; only
    // with its parent shown does it tell that the panel itself was closed.
    h.press("Canvas/HUD/PauseButton");
    EXPECT_TRUE(h.object("Canvas/PausePanel").activeInHierarchy());
    EXPECT_FALSE(h.object(panel).activeInHierarchy()) << "the next pause shows the pause panel itself";
}

} // namespace
} // namespace sw
