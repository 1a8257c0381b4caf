// The gamepad playing the real scenes through the paths a finger takes: the HUD's buttons, the deck
// panels, the pause panel and the menus by focus, the stick on the on-screen joystick, and unplugging.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "app/GamepadControls.h"
#include "core/PauseMenu.h"
#include "ship/Player.h"
#include "support/Harness.h"

namespace sw {
namespace {

// The pad calls in these tests must share one id, so that buttons, axes, connecting and unplugging
// concern the same device.
constexpr std::int64_t kPad = 5;

// Tests change the pad's state and then run frames, in which the controls turn that state into
// play. `h` has to be declared before `controls`, which is built from its runtime.
class GamepadPlay : public ::testing::Test {
protected:
    void open(std::string_view scene) {
        h.load(scene);
        frames(2);
    }
    Gamepad& pad() { return h.runtime().input().gamepad(); }
    // The controls run before the step, so what they read from the pad takes part in that same
    // frame.
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            controls.beforeFrame();
            h.step();
        }
    }
    // One frame held and two released. The released frames end the press, so that pressing the
    // same button twice counts as two presses.
    void press(PadButton b) {
        pad().setButton(kPad, b, true);
        frames();
        pad().setButton(kPad, b, false);
        frames(2);
    }
    // Gives "none" when nothing has the focus, so a test can compare that state like a path.
    std::string focused() {
        Button* b = h.runtime().ui().focused();
        return b ? b->gameObject().path() : "none";
    }
    // Looked up on each call because the tests load several scenes, each with its own objects.
    Player& ship() { return *h.object("Player").getComponent<Player>(); }
    Joystick& stick() { return *h.object(GamepadControls::kStick).getComponent<Joystick>(); }

    test::Harness h;
    GamepadControls controls{h.runtime()};
};

// A path needs to exist in just one of the three scenes, so the first pass collects what it finds
// and the second reports the paths that turned up nowhere.
TEST_F(GamepadPlay, EveryBindingNamesAButtonOfTheGamesScenes) {
    std::set<std::string> found;
    for (const char* scene : {"Menu", "Game", "Store"}) {
        open(scene);
        for (const GamepadControls::Binding& b : GamepadControls::bindings()) {
            for (const std::string& path : b.taps) {
                GameObject* o = h.scene().find(path);
                // Absence from this scene is no failure yet, but an object that is there must be a
                // button.
                if (o) {
                    EXPECT_TRUE(o->getComponent<Button>()) << path;
                    found.insert(path);
                }
            }
        }
    }
    for (const GamepadControls::Binding& b : GamepadControls::bindings()) {
        for (const std::string& path : b.taps) {
            EXPECT_TRUE(found.count(path)) << path << " is in no scene";
        }
    }
}

// Each case starts in a newly loaded Game scene with five shots, so one shot leaves 4 and a
// blocked one leaves 5.
TEST_F(GamepadPlay, PadButtonsPressTheHudsButtonsAndCloseWhatTheyOpened) {
    struct Case {
        const char* name;
        std::vector<PadButton> presses;
        std::function<bool(Player&)> holds;
    };
    const Case cases[] = {
        {"RB fires", {PadButton::RightShoulder}, [](Player& t) { return t.ammo == 4; }},
        {"LB aims", {PadButton::LeftShoulder}, [](Player& t) { return t.aiming; }},
        {"LB again looks up",
         {PadButton::LeftShoulder, PadButton::LeftShoulder},
         [](Player& t) { return !t.aiming; }},
        {"Y opens the chart", {PadButton::North}, [](Player& t) { return t.mapOpen; }},
        {"Y again closes it",
         {PadButton::North, PadButton::North},
         [](Player& t) { return !t.mapOpen && !t.HUDopen; }},
        {"X opens the hold", {PadButton::West}, [](Player& t) { return t.inventoryOpen; }},
        {"B closes it",
         {PadButton::West, PadButton::East},
         [](Player& t) { return !t.inventoryOpen && !t.HUDopen; }},
        {"Back opens the voyage", {PadButton::Back}, [](Player& t) { return t.voyagesOpen; }},
        {"B closes it", {PadButton::Back, PadButton::East}, [](Player& t) { return !t.voyagesOpen; }},
        {"Start pauses", {PadButton::Start}, [](Player&) { return PauseMenu::isPaused; }},
        {"Start resumes", {PadButton::Start, PadButton::Start}, [](Player&) { return !PauseMenu::isPaused; }},
        {"B resumes", {PadButton::Start, PadButton::East}, [](Player&) { return !PauseMenu::isPaused; }},
        {"no cannon while the chart is open",
         {PadButton::North, PadButton::RightShoulder},
         [](Player& t) { return t.ammo == 5; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open("Game");
        pad().connect(kPad);
        for (PadButton b : c.presses) {
            press(b);
        }
        // Checked after the last press has been released, so the effect must outlast the press.
        EXPECT_TRUE(c.holds(ship()));
        EXPECT_EQ(focused().find("Canvas/HUD"), std::string::npos)
            << "the HUD's buttons never take the focus";
        // isPaused is static and the time scale belongs to the runtime, so a case that ends
        // paused, such as "Start pauses", would otherwise hand its pause to the next one.
        PauseMenu::isPaused = false;
        h.runtime().time().setTimeScale(1);
    }
}

TEST_F(GamepadPlay, TheTriggerFiresOncePerPull) {
    open("Game");
    pad().connect(kPad);
    pad().setAxis(kPad, PadAxis::RightTrigger, 1);
    // Three frames held count as one pull: the ammo goes from 5 to 4 and no further.
    frames(3);
    pad().setAxis(kPad, PadAxis::RightTrigger, 0);
    frames(2);
    EXPECT_EQ(ship().ammo, 4);
}

// One continuous walk: each step starts from the focus and the open panels the step before left,
// so steps cannot be reordered or dropped alone.
TEST_F(GamepadPlay, TheDpadAndAWorkThePausePanelItsSettingsAndItsHelp) {
    open("Game");
    pad().connect(kPad);
    frames();
    EXPECT_EQ(focused(), "none") << "sailing: no focus";
    press(PadButton::Start);
    EXPECT_EQ(focused(), "Canvas/PausePanel/Panel/ResumeButton");
    press(PadButton::DpadDown);
    EXPECT_EQ(focused(), "Canvas/PausePanel/Panel/RestartButton");
    // Presses on past the end of the list, which must stop at its last button instead of wrapping
    // round to the top.
    for (int i = 0; i < 4; ++i) {
        press(PadButton::DpadDown);
    }
    EXPECT_EQ(focused(), "Canvas/PausePanel/Panel/SettingsButton") << "the last one stays";
    press(PadButton::South);
    EXPECT_EQ(focused(), "Canvas/PausePanel/SettingsPanel/Panel/Close");
    press(PadButton::East);
    EXPECT_FALSE(h.object("Canvas/PausePanel/SettingsPanel").activeSelf());
    EXPECT_EQ(focused(), "Canvas/PausePanel/Panel/SettingsButton") << "B closed the settings, not the pause";
    press(PadButton::DpadUp);
    EXPECT_EQ(focused(), "Canvas/PausePanel/Panel/HelpButton");
    press(PadButton::South);
    auto& pause = *h.object("PauseMenu").getComponent<PauseMenu>();
    EXPECT_TRUE(pause.helpOpen);
    EXPECT_EQ(focused(), "Canvas/PausePanel/Help/Panel/Close");
    press(PadButton::East);
    EXPECT_FALSE(pause.helpOpen);
    EXPECT_TRUE(PauseMenu::isPaused) << "B closed the help, not the pause";
    EXPECT_EQ(focused(), "Canvas/PausePanel/Panel/HelpButton") << "back on the button that opened it";
    press(PadButton::DpadUp);
    press(PadButton::DpadUp);
    press(PadButton::DpadUp);
    EXPECT_EQ(focused(), "Canvas/PausePanel/Panel/ResumeButton");
    // Pressing the focused resume button ends the pause, and with it the focus, as sailing has
    // none.
    press(PadButton::South);
    EXPECT_FALSE(PauseMenu::isPaused);
    EXPECT_EQ(focused(), "none");
}

TEST_F(GamepadPlay, TheMenusWorkByFocusFromTheFirstFrame) {
    open("Menu");
    pad().connect(kPad);
    frames();
    EXPECT_EQ(focused(), "Canvas/Main/PlayButton");
    // The stick flicks the focus as the d-pad does, once per push.
    pad().setAxis(kPad, PadAxis::LeftY, -1);
    // Four frames of one push move the focus a single step, from Play to Store. A push that
    // repeated would go on to Stats.
    frames(4);
    EXPECT_EQ(focused(), "Canvas/Main/StoreButton");
    // Centring the stick ends the push before the d-pad takes over.
    pad().setAxis(kPad, PadAxis::LeftY, 0);
    frames();
    press(PadButton::DpadDown);
    EXPECT_EQ(focused(), "Canvas/Main/StatsButton");
    press(PadButton::South);
    EXPECT_TRUE(h.object("Canvas/Statistics").activeSelf());
    press(PadButton::East);
    EXPECT_FALSE(h.object("Canvas/Statistics").activeSelf());
    EXPECT_EQ(focused(), "Canvas/Main/StatsButton");
    press(PadButton::DpadUp);
    press(PadButton::South);
    EXPECT_EQ(h.runtime().scenes().activeName(), "Store");
    frames();
    press(PadButton::East);
    EXPECT_EQ(h.runtime().scenes().activeName(), "Menu");
    frames();
    // The menu was loaded anew, so the focus is on its first button and not on the store button it
    // was left by.
    EXPECT_EQ(focused(), "Canvas/Main/PlayButton");
    press(PadButton::South);
    EXPECT_EQ(h.runtime().scenes().activeName(), "Game");
}

TEST_F(GamepadPlay, TheStickSteersThroughTheJoystickAndLetsGoWhenUnplugged) {
    open("Game");
    pad().connect(kPad);
    Vec3 start = ship().transform().position();
    pad().setAxis(kPad, PadAxis::LeftY, 1);
    // A slight lean to the side must not be amplified: sideways may come out at no more than 0.15,
    // while forward must pass 0.9.
    pad().setAxis(kPad, PadAxis::LeftX, 0.15f);
    frames();
    EXPECT_TRUE(stick().held());
    EXPECT_GT(stick().vertical(), 0.9f);
    EXPECT_NEAR(stick().horizontal(), 0, 0.15f);
    frames(60);
    EXPECT_GT(distance(ship().transform().position(), start), 2) << "the ship sailed on the stick";

    // A deck panel hides the stick: the pad lets go of it, and picks it up again after.
    press(PadButton::North);
    EXPECT_FALSE(stick().held());
    // The stick axis has stayed at 1 all this time, so closing the chart is enough for the pad to
    // take hold again without a new push.
    press(PadButton::North);
    EXPECT_TRUE(stick().held());

    // Unplugged while still pushed: the joystick must be let go and return to exactly zero, or the
    // ship would sail on by itself.
    pad().disconnect(kPad);
    frames();
    EXPECT_FALSE(stick().held());
    EXPECT_EQ(stick().value(), Vec2{});

    // A finger on the stick is not the pad's to take or to lift.
    pad().connect(kPad);
    // The finger pushes right and the pad then pushes up, so a sideways value still above 0.9
    // shows that the finger's push was kept.
    h.pushJoystick({1, 0});
    frames();
    pad().setAxis(kPad, PadAxis::LeftY, 1);
    frames();
    EXPECT_GT(stick().horizontal(), 0.9f);
    // Centring the pad lets go of a joystick the pad holds. Here the finger holds it, so it must
    // stay held.
    pad().setAxis(kPad, PadAxis::LeftY, 0);
    frames();
    EXPECT_TRUE(stick().held());
    EXPECT_GT(stick().horizontal(), 0.9f);
}

} // namespace
} // namespace sw
