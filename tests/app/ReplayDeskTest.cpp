// Watching the last voyage from the menu: the menu offers it once a sitting is on the shelf, it plays
// with the replay's controls drawn over it and matches the game to the end while the live devices are
// kept from it, and the menu comes back with the live state and the player's own profile.
#include <gtest/gtest.h>

#include "app/GamepadControls.h"
#include "app/PlaySummary.h"
#include "app/Replay.h"
#include "app/ReplayDesk.h"
#include "chart/Map.h"
#include "core/ProfileKeys.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "support/Harness.h"

namespace sw {
namespace {

TEST(ReplayDeskTest, TheLastVoyagePlaysFromTheMenuAndTheMenuComesBackAsItWas) {
    test::Harness h({.seed = 4});
    Runtime& rt = h.runtime();
    PlaySummary summary(rt);
    GamepadControls pad(rt);
    ReplayShelf shelf = ReplayShelf::besideProfile(h.profilePath());
    ReplayRecorder recorder(rt, {&summary, &pad}, {.shelf = shelf, .ticksPerSecond = 60});
    ReplayDesk desk(rt, recorder, pad, shelf);
    h.load("Menu");
    h.step();
    EXPECT_FALSE(h.object("Canvas/Replay").activeSelf()) << "nothing to watch yet";

    // A sitting, through the player's own inputs: PLAY, a while at sea on the stick, then the pause
    // panel's way back to the menu.
    h.press("Canvas/Main/PlayButton");
    ASSERT_EQ(rt.scenes().activeName(), "Game");
    ASSERT_TRUE(recorder.recordingSitting());
    h.pushJoystick({0.3f, 1});
    for (int i = 0; i < 1200; ++i) {
        recorder.unrecorded([&pad] { pad.beforeFrame(); });
        rt.frame(test::Harness::kFrame);
        recorder.afterFrame();
    }
    h.pushJoystick({0, 0});
    h.press("Canvas/HUD/PauseButton");
    h.press("Canvas/PausePanel/Panel/MenuButton");
    h.step();
    ASSERT_EQ(rt.scenes().activeName(), "Menu");
    ASSERT_FALSE(recorder.recordingSitting());
    ASSERT_TRUE(shelf.latest());
    h.step();
    ASSERT_TRUE(h.object("Canvas/Replay").activeSelf());
    // An open panel covers the button as it covers the rest of the menu.
    h.press("Canvas/Main/SettingsButton");
    const Vec2 watch = h.centreOf("Canvas/Replay/WatchButton");
    h.fingerDown(2, watch);
    h.step();
    h.fingerUp(2, watch);
    h.step();
    ASSERT_TRUE(desk.afterLiveFrame());
    EXPECT_FALSE(desk.playing()) << "a tap on the settings panel started the playback under it";
    h.press("Canvas/SettingsPanel/Panel/Close");

    h.press("Canvas/Replay/WatchButton");
    // The live state the playback must leave as it found it.
    rt.prefs().setInt(keys::kCoin, 4242);
    const Random::State play = rt.random().state();
    const double clock = rt.time().time();
    Prefs* mine = &rt.prefs();
    ASSERT_TRUE(desk.afterLiveFrame());
    ASSERT_TRUE(desk.playing());
    EXPECT_NE(&rt.prefs(), mine);
    EXPECT_EQ(rt.scenes().activeName(), "Game");
    ASSERT_TRUE(rt.scene()->find("ReplayControls"));

    // 4x runs four tape frames a drawn frame; paused, none, though it is still drawn.
    auto drawnFrame = [&] {
        desk.step();
        desk.beforeDraw();
        desk.afterDraw();
    };
    desk.press(ReplayDesk::Control::Speed4);
    std::uint64_t before = rt.time().frameCount();
    drawnFrame();
    EXPECT_EQ(rt.time().frameCount() - before, 4u);
    desk.press(ReplayDesk::Control::Pause);
    before = rt.time().frameCount();
    drawnFrame();
    drawnFrame();
    EXPECT_EQ(rt.time().frameCount(), before);
    desk.press(ReplayDesk::Control::Pause);

    // The live devices do not reach the game: a key held and a finger on the stick change nothing of
    // the recording (it would stop matching), and a window of another size only changes the drawing.
    rt.input().setKey(Key::W, true);
    rt.input().setScreenSize({1000, 1000});
    h.fingerDown(55, h.centreOf("Canvas/HUD/Joystick"));
    for (int i = 0; i < 20000 && desk.playing(); ++i) {
        drawnFrame();
    }
    EXPECT_FALSE(desk.playing());
    EXPECT_EQ(desk.lastStop(), "") << "the recording played to its end, matching the game all the way";
    EXPECT_EQ(rt.scenes().activeName(), "Menu");
    EXPECT_EQ(&rt.prefs(), mine);
    EXPECT_EQ(rt.prefs().getInt(keys::kCoin, 0), 4242);
    EXPECT_EQ(rt.random().state(), play);
    EXPECT_DOUBLE_EQ(rt.time().time(), clock);
    // What the live devices did meanwhile is theirs again.
    EXPECT_EQ(rt.input().screenSize(), (Vec2{1000, 1000}));
    h.step();
    EXPECT_TRUE(rt.input().key(Key::W));
    EXPECT_EQ(rt.programmerErrors(), 0);
}

TEST(ReplayDeskTest, ALiveTapOnExitLeavesThePlaybackAndNothingElseOfTheLiveInputActs) {
    test::Harness h({.seed = 2});
    Runtime& rt = h.runtime();
    GamepadControls pad(rt);
    ReplayShelf shelf = ReplayShelf::besideProfile(h.profilePath());
    ReplayRecorder recorder(rt, {nullptr, &pad}, {.shelf = shelf, .ticksPerSecond = 60});
    ReplayDesk desk(rt, recorder, pad, shelf);
    h.load("Game");
    h.pushJoystick({0.4f, 1});
    for (int i = 0; i < 300; ++i) {
        rt.frame(test::Harness::kFrame);
        recorder.afterFrame();
    }
    h.pushJoystick({0, 0});
    h.load("Menu");
    desk.watchLatest();
    ASSERT_TRUE(desk.afterLiveFrame());
    desk.step();
    desk.beforeDraw();
    // The window is where the controls were drawn; a finger there, down and up, between frames.
    Vec2 exit = rt.ui().toScreen(
        rt.scene()->find("ReplayControls/Bar/Exit")->getComponent<RectTransform>()->rect().centre());
    desk.afterDraw();
    rt.input().pointer({PointerEvent::Kind::Down, 5, exit});
    desk.step();
    EXPECT_TRUE(desk.playing()) << "a finger down is not yet a tap";
    rt.input().pointer({PointerEvent::Kind::Up, 5, exit});
    desk.step();
    EXPECT_FALSE(desk.playing());
    EXPECT_EQ(rt.scenes().activeName(), "Menu");
}

} // namespace
} // namespace sw
