// Pausing, resuming, restarting and leaving play, through the Escape key and the real buttons of the
// pause piece of the play scene.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/PauseMenu.h"
#include "core/PlaySceneFixture.h"
#include "support/Harness.h"
#include "world/IslandSpawner.h"

namespace sw {
namespace {

constexpr const char* kPausePanel = "Canvas/PausePanel";
constexpr const char* kHud = "Canvas/HUD";
constexpr const char* kHelp = "Canvas/PausePanel/Help";

class PauseMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::usePlayFixture(h);
        h.load("Game");
        h.step();
    }

    // Looked up at each call and not kept, because a restart destroys the scene's objects; after
    // one, this gives the new scene's component.
    PauseMenu& pauseMenu() { return *h.object("PauseMenu").getComponent<PauseMenu>(); }
    // Asks for the whole chain of parents. The help panel is a child of the pause panel, so it
    // counts as hidden while play runs, even if its own flag is still on.
    bool shown(const char* path) { return h.object(path).activeInHierarchy(); }

    test::Harness h;
};

// One row of the table: the steps run in order from a fresh, running play scene, and the other
// fields are the state expected after the last of them.
struct Flow {
    const char* name;
    std::vector<std::function<void(test::Harness&)>> steps;
    const char* scene;
    bool paused;
    float timeScale;
    // Only checked when the flow ends in the play scene.
    bool panelShown;
    bool hudShown;
};

void escape(test::Harness& h) {
    h.tapKey(Key::Escape);
}
// Thirty steps with the key down must count as one press. If each step toggled, the even number
// would end with play running, and the row that expects a pause would fail.
void holdEscape(test::Harness& h) {
    h.holdKey(Key::Escape);
    h.step(30);
    h.holdKey(Key::Escape, false);
    h.step();
}
void pauseButton(test::Harness& h) {
    h.press("Canvas/HUD/PauseButton");
}
void resumeButton(test::Harness& h) {
    h.press("Canvas/PausePanel/Panel/ResumeButton");
}
// The extra step lets the new scene run a frame before its panels are read.
void restartButton(test::Harness& h) {
    h.press("Canvas/PausePanel/Panel/RestartButton");
    h.step();
}
void menuButton(test::Harness& h) {
    h.press("Canvas/PausePanel/Panel/MenuButton");
}
// Goes through the sunk panel's own restart button, not the one on the pause panel.
void sinkThenRestart(test::Harness& h) {
    test::sinkShip(h);
    h.press("Canvas/SunkPanel/RestartButton");
    h.step();
}
void sinkThenMenu(test::Harness& h) {
    test::sinkShip(h);
    h.press("Canvas/SunkPanel/MenuButton");
}

TEST_F(PauseMenuTest, PauseStateFollowsEveryWayInAndOut) {
    const std::vector<Flow> flows = {
        {"escape pauses", {escape}, "Game", true, 0, true, false},
        {"escape twice resumes", {escape, escape}, "Game", false, 1, false, true},
        {"holding escape pauses once", {holdEscape}, "Game", true, 0, true, false},
        {"pause button, then escape", {pauseButton, escape}, "Game", false, 1, false, true},
        {"escape, then resume button", {escape, resumeButton}, "Game", false, 1, false, true},
        // The new scene shows the pause panel it is frozen behind; the next Escape runs play.
        {"restart while paused", {escape, restartButton}, "Game", true, 0, true, false},
        {"restart while paused, then escape", {escape, restartButton, escape}, "Game", false, 1, false, true},
        {"restart while running", {pauseButton, resumeButton, restartButton}, "Game", false, 1, false, true},
        {"restart after sinking", {sinkThenRestart}, "Game", false, 1, false, true},
        {"menu while paused", {escape, menuButton}, "Menu", false, 1, false, false},
        {"menu after sinking", {sinkThenMenu}, "Menu", false, 1, false, false},
    };
    for (const Flow& flow : flows) {
        SCOPED_TRACE(flow.name);
        // The time scale and the static pause flag outlive a scene load: a restart while paused
        // comes up paused. Without this reset, a row that ends paused would hand its state to the
        // next one.
        h.runtime().time().setTimeScale(1);
        PauseMenu::isPaused = false;
        h.load("Game");
        h.step();
        for (const auto& step : flow.steps) {
            step(h);
        }
        EXPECT_EQ(h.runtime().scenes().activeName(), flow.scene);
        EXPECT_EQ(PauseMenu::isPaused, flow.paused);
        EXPECT_EQ(h.runtime().time().timeScale(), flow.timeScale);
        // The panels belong to the play scene, so the rows that end in the menu skip these checks
        // and their last two values are only fillers.
        if (h.runtime().scenes().activeName() == "Game") {
            EXPECT_EQ(shown(kPausePanel), flow.panelShown);
            EXPECT_EQ(shown(kHud), flow.hudShown);
        }
    }
}

TEST_F(PauseMenuTest, RestartBuildsTheSceneAfreshAndBothWaysOutResetTheWreckSlot) {
    // The reference turns false once its object is destroyed, which shows that the restart made a
    // new ship and did not reuse the old one.
    Ref<GameObject> oldShip(h.object("Player"));
    // A static count that a scene load alone might carry along; it is set to a value other than
    // zero so that the reset can be seen.
    IslandSpawner::shipwreckAmount = 4;
    escape(h);
    restartButton(h);
    EXPECT_FALSE(oldShip);
    EXPECT_EQ(IslandSpawner::shipwreckAmount, 0);

    // The restart was made while paused, so the new scene is paused as well and its menu button
    // can be pressed without another Escape.
    IslandSpawner::shipwreckAmount = 5;
    menuButton(h);
    EXPECT_EQ(h.runtime().scenes().activeName(), "Menu");
    EXPECT_EQ(IslandSpawner::shipwreckAmount, 0);
}

TEST_F(PauseMenuTest, HelpPanelKeepsItsStateAcrossPausingAndStartsClosedInANewScene) {
    escape(h);
    EXPECT_FALSE(shown(kHelp));
    h.press("Canvas/PausePanel/Panel/HelpButton");
    EXPECT_TRUE(shown(kHelp));
    EXPECT_TRUE(pauseMenu().helpOpen);

    // Resuming hides it with the pause panel; pausing again brings it back as it was.
    escape(h);
    // Two things are told apart here: what the player sees, which follows the pause panel, and
    // helpOpen, which remembers the choice while play runs.
    EXPECT_FALSE(shown(kHelp));
    EXPECT_TRUE(pauseMenu().helpOpen);
    pauseButton(h);
    EXPECT_TRUE(shown(kHelp));
    EXPECT_TRUE(pauseMenu().helpOpen);

    // Its close mark is the Help toggle.
    h.press("Canvas/PausePanel/Help/Panel/Close");
    EXPECT_FALSE(shown(kHelp));
    EXPECT_FALSE(pauseMenu().helpOpen);
    h.press("Canvas/PausePanel/Panel/HelpButton");
    EXPECT_TRUE(shown(kHelp));

    // The open help covers the pause buttons; the way to a new scene is then the sunk panel.
    escape(h);
    // The Escape before this resumed play with the help still marked open. The new scene comes up
    // running, so the next Escape pauses it and would show the help if that mark had been carried
    // over.
    sinkThenRestart(h);
    escape(h);
    EXPECT_TRUE(shown(kPausePanel));
    EXPECT_FALSE(shown(kHelp));
    EXPECT_FALSE(pauseMenu().helpOpen);
}

} // namespace
} // namespace sw
