// The UI's focus, which a gamepad moves: spatial order among the buttons in reach, a panel on top
// keeping it, and confirm and tap pressing buttons as a finger would.
#include <gtest/gtest.h>

#include "support/Harness.h"

namespace sw {
namespace {

class Clicks : public Component {
public:
    SW_METHODS(Clicks, SW_METHOD(press))
    void press() { ++pressed; }
    int pressed = 0;
};

GameObject& box(GameObject& parent, const char* name, Vec2 at, Vec2 size = {120, 80}) {
    GameObject& o = parent.createChild(name);
    o.addComponent<RectTransform>(
        RectDesc{.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .position = at, .size = size});
    o.addComponent<Image>();
    return o;
}

GameObject& button(GameObject& parent, const char* name, Vec2 at, Clicks& target) {
    GameObject& o = box(parent, name, at);
    o.addComponent<Button>(target, "press");
    return o;
}

// Two rows of buttons, one of them switched off and one hidden; a dialog over all of it, hidden at
// first, whose backdrop covers the screen; a lone button beside it whose centre a banner covers.
void menu(Scene& scene) {
    GameObject& canvas = scene.createObject("Canvas");
    AudioClipRef click = AudioClip::fromSamples("click", 44100, {});
    canvas.addComponent<Canvas>().clickSound = &canvas.addComponent<AudioSource>(click);
    canvas.addComponent<RectTransform>(RectDesc{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
    auto& clicks = canvas.addComponent<Clicks>();
    button(canvas, "A", {100, 100}, clicks);
    button(canvas, "B", {300, 110}, clicks);
    button(canvas, "C", {500, 100}, clicks);
    button(canvas, "D", {100, 300}, clicks);
    button(canvas, "E", {300, 300}, clicks);
    button(canvas, "Off", {500, 300}, clicks).getComponent<Button>()->interactable = false;
    button(canvas, "Hidden", {300, 500}, clicks).setActive(false);
    button(canvas, "Covered", {900, 100}, clicks);
    box(canvas, "Banner", {880, 120}, {160, 40});
    GameObject& dialog = box(canvas, "Dialog", {0, 0}, {1280, 720});
    button(dialog, "Ok", {500, 400}, clicks);
    button(dialog, "Cancel", {700, 400}, clicks);
    dialog.setActive(false);
}

class UiFocus : public ::testing::Test {
protected:
    void SetUp() override { h.loadFixture(menu); }
    Ui& ui() { return h.runtime().ui(); }
    std::string focused() {
        Button* b = ui().focused();
        return b ? b->gameObject().name() : "none";
    }
    Button& button(std::string_view path) { return *h.object(path).getComponent<Button>(); }
    int clicks() { return h.object("Canvas").getComponent<Clicks>()->pressed; }
    int clickSounds() {
        return static_cast<int>(h.object("Canvas").getComponent<AudioSource>()->played().size());
    }

    test::Harness h{test::Harness::bare()};
};

TEST_F(UiFocus, MovesAmongTheButtonsInReachInSpatialOrder) {
    EXPECT_EQ(focused(), "none") << "nothing has the focus until asked";
    const Vec2 up{0, -1}, down{0, 1}, left{-1, 0}, right{1, 0};
    struct Move {
        Vec2 direction;
        const char* lands;
        bool moved;
    };
    const Move moves[] = {
        {down, "A", true},                       // with nothing focused, the first in reading order
        {right, "B", true},                      // a little lower, still the same row
        {right, "C", true}, {right, "C", false}, // the covered one is out of reach: nothing lies that way
        {down, "E", true},                       // switched off is skipped; nearer in line beats nearer aside
        {down, "E", false},                      // hidden is skipped
        {left, "D", true},  {up, "A", true},     {left, "A", false},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.lands);
        EXPECT_EQ(ui().moveFocus(m.direction), m.moved);
        EXPECT_EQ(focused(), m.lands);
    }
    std::vector<std::string> targets;
    for (Button* b : ui().focusTargets()) {
        targets.push_back(b->gameObject().name());
    }
    EXPECT_EQ(targets, (std::vector<std::string>{"A", "B", "C", "D", "E"}));
}

TEST_F(UiFocus, APanelOnTopKeepsTheFocusAndConfirmPressesAsATapWould) {
    ui().moveFocus({1, 0});
    ui().moveFocus({1, 0});
    ASSERT_EQ(focused(), "B");
    EXPECT_TRUE(ui().submit());
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(clickSounds(), 1) << "the canvas's click, as for a finger";

    h.object("Canvas/Dialog").setActive(true);
    EXPECT_EQ(focused(), "none") << "B is covered now";
    ui().keepFocus();
    EXPECT_EQ(focused(), "Ok");
    EXPECT_FALSE(ui().moveFocus({0, -1})) << "nothing under the dialog is in reach";
    EXPECT_TRUE(ui().moveFocus({1, 0}));
    EXPECT_EQ(focused(), "Cancel");

    // A tap reaches only what a finger could.
    EXPECT_FALSE(ui().tap(button("Canvas/A")));
    EXPECT_EQ(clicks(), 1);
    EXPECT_TRUE(ui().tap(button("Canvas/Dialog/Ok")));
    EXPECT_EQ(clicks(), 2);

    h.object("Canvas/Dialog").setActive(false);
    EXPECT_FALSE(ui().submit()) << "the focused button went with its panel";
    EXPECT_EQ(clicks(), 2);
    ui().keepFocus();
    EXPECT_EQ(focused(), "B") << "back where it was before the dialog";

    // A focused button destroyed: its nearest neighbour takes the focus (B lies 190 above, D 200 aside).
    ui().moveFocus({0, 1});
    ASSERT_EQ(focused(), "E");
    destroy(h.object("Canvas/E"));
    h.step();
    ui().keepFocus();
    EXPECT_EQ(focused(), "B");
    ui().clearFocus();
    ui().keepFocus();
    EXPECT_EQ(focused(), "A") << "after a clear, the first in reading order";

    button("Canvas/A").interactable = false;
    EXPECT_FALSE(ui().tap(button("Canvas/A")));
    EXPECT_FALSE(ui().tap(button("Canvas/Hidden")));
    EXPECT_FALSE(ui().tap(button("Canvas/Covered")));
    EXPECT_EQ(clicks(), 2);
    EXPECT_EQ(clickSounds(), 2);
}

} // namespace
} // namespace sw
