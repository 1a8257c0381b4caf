// Keyboard, mouse and touch through the window's real event pump: SDL events in, Input and UI out.
#ifdef SALTWIND_WINDOW

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/FrameLoop.h"
#include "app/Paths.h"
#include "platform/Window.h"
#include "support/Harness.h"

namespace sw {
namespace {

// Counts button clicks. The button is given its target's method as the string "fire", so the
// method has to be registered under that name with SW_METHODS.
class Clicks : public Component {
public:
    SW_METHODS(Clicks, SW_METHOD(fire))
    void fire() { ++fired; }
    int fired = 0;
};

// A HUD of 1280x720 canvas units on a 640x360 window: a stick bottom left, a fire button bottom right.
void hud(Scene& scene) {
    GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<Canvas>();
    // Anchors at opposite corners and no extra size stretch this over the whole canvas, so the
    // children's anchors refer to the screen's corners.
    canvas.addComponent<RectTransform>(RectDesc{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
    auto& target = canvas.addComponent<Clicks>();
    GameObject& stick = canvas.createChild("Stick");
    // Canvas y grows downwards, so anchor and pivot (0, 1) mean the bottom left corner. The offset
    // of (40, -40) puts the stick at x 40 to 240 and y 480 to 680.
    stick.addComponent<RectTransform>(RectDesc{.anchorMin = {0, 1},
                                               .anchorMax = {0, 1},
                                               .pivot = {0, 1},
                                               .position = {40, -40},
                                               .size = {200, 200}});
    stick.addComponent<Joystick>();
    GameObject& fire = canvas.createChild("Fire");
    // Mirrors the stick in the bottom right corner: x 1080 to 1240 and y 520 to 680. Moving or
    // resizing either one means changing the touch and mouse positions in the tests.
    fire.addComponent<RectTransform>(RectDesc{.anchorMin = {1, 1},
                                              .anchorMax = {1, 1},
                                              .pivot = {1, 1},
                                              .position = {-40, -40},
                                              .size = {160, 160}});
    fire.addComponent<Image>();
    fire.addComponent<Button>(target, "fire");
}

// The helpers push made-up events onto SDL's queue, where they wait until frame() pumps them.
// Events pushed between two calls therefore arrive in the same frame.
class WindowInput : public ::testing::Test {
protected:
    void SetUp() override {
        WindowOptions o;
        o.offscreen = true;
        o.fontDirs = fontFolders();
        // Mouse positions in the tests depend on this size: it is half the canvas in both
        // directions, so canvas (1160, 600) is window pixel (580, 300).
        o.width = 640;
        o.height = 360;
        o.quality.samples = 0;
        Window::Open opened = Window::open(o);
        ASSERT_TRUE(opened.window) << opened.error;
        window = std::move(opened.window);
        harness.loadFixture(hud);
    }
    void frame() {
        ASSERT_TRUE(window->pumpEvents(harness.runtime()));
        harness.step();
    }
    // Touch positions are fractions of the window.
    static void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        // All touches come from one made-up touch device; the finger id is what tells them apart,
        // so a finger must keep its id from down to up.
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 7;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    // The which argument names the mouse. SDL puts SDL_TOUCH_MOUSEID there for clicks it makes out
    // of touches, which lets the pump tell such a copy from a real click.
    static void mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    // Only the scancode is filled in, so a key is recognised by its physical position and not by
    // the character it types.
    static void key(Uint32 type, SDL_Scancode code) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        SDL_PushEvent(&e);
    }
    // These look the components up by path and dereference the result unchecked, so the HUD has to
    // be loaded first.
    Joystick& stick() { return *harness.object("Canvas/Stick").getComponent<Joystick>(); }
    Button& fire() { return *harness.object("Canvas/Fire").getComponent<Button>(); }
    int fired() { return harness.object("Canvas").getComponent<Clicks>()->fired; }

    test::Harness harness{test::Harness::bare()};
    std::unique_ptr<Window> window;
};

TEST_F(WindowInput, OneFingerSteersWhileAnotherFires) {
    // The stick's centre is canvas (140, 580): window fraction (0.109, 0.806); the button's is
    // (1160, 600): (0.906, 0.833).
    finger(SDL_FINGERDOWN, 11, 0.109f, 0.806f);
    frame();
    // The drag is 0.06 * 1280 = 77 canvas units right and 0.1 * 720 = 72 up. Window y shrinks
    // upwards while the stick reads up as positive, hence the minus here and the positive
    // vertical() below.
    finger(SDL_FINGERMOTION, 11, 0.109f + 0.06f, 0.806f - 0.1f);
    finger(SDL_FINGERDOWN, 12, 0.906f, 0.833f);
    frame();
    EXPECT_TRUE(stick().held());
    EXPECT_GT(stick().horizontal(), 0.5f);
    EXPECT_GT(stick().vertical(), 0.5f);
    EXPECT_TRUE(fire().pressed());

    // The touch's copy as a mouse click must not press anything twice.
    mouseButton(SDL_MOUSEBUTTONDOWN, 580, 300, SDL_TOUCH_MOUSEID);
    mouseButton(SDL_MOUSEBUTTONUP, 580, 300, SDL_TOUCH_MOUSEID);
    finger(SDL_FINGERUP, 12, 0.906f, 0.833f);
    frame();
    EXPECT_EQ(fired(), 1);
    EXPECT_GT(stick().horizontal(), 0.5f) << "the steering finger is still down";

    // Lifting the finger away from the centre shows that the release alone, not the position,
    // brings the stick back to zero.
    finger(SDL_FINGERUP, 11, 0.17f, 0.7f);
    frame();
    EXPECT_FALSE(stick().held());
    EXPECT_EQ(stick().value(), Vec2{});
}

TEST_F(WindowInput, TheMouseIsOneMoreFinger) {
    finger(SDL_FINGERDOWN, 3, 0.109f, 0.806f);
    // Window pixels: the button's centre is (580, 300).
    mouseButton(SDL_MOUSEBUTTONDOWN, 580, 300);
    // Both presses arrive in this one frame, and each holds its own control.
    frame();
    EXPECT_TRUE(fire().pressed());
    EXPECT_TRUE(stick().held());
    mouseButton(SDL_MOUSEBUTTONUP, 580, 300);
    frame();
    EXPECT_EQ(fired(), 1);
    EXPECT_TRUE(stick().held()) << "the finger is still on the stick";
}

TEST_F(WindowInput, KeysAndTheDrawableSizeReachInput) {
    // W and Escape go down together: one is checked as held, the other by its down edge.
    key(SDL_KEYDOWN, SDL_SCANCODE_W);
    key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    frame();
    Input& input = harness.runtime().input();
    EXPECT_TRUE(input.key(Key::W));
    EXPECT_TRUE(input.keyDown(Key::Escape));
    EXPECT_EQ(input.screenSize(), (Vec2{640, 360}));
    key(SDL_KEYUP, SDL_SCANCODE_W);
    frame();
    EXPECT_FALSE(input.key(Key::W));
    EXPECT_TRUE(input.keyUp(Key::W));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // Calls the pump directly because frame() asserts that it returns true.
    EXPECT_FALSE(window->pumpEvents(harness.runtime())) << "closing the window ends the loop";
}

TEST_F(WindowInput, GoingToTheBackgroundSavesTheProfileAndNothingElseDoes) {
    // The loop hands the window its save; a coin earned since the last save point is then on disk.
    FrameLoop loop(harness.runtime(), *window, LoopOptions{});
    // Reads the file afresh on each call. A file that does not exist yet gives an empty string,
    // which counts as not saved.
    auto onDisk = [&] {
        std::ifstream in(harness.profilePath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    // For window events the kind is in windowEvent; the app event is told by its type alone and
    // carries SDL_WINDOWEVENT_NONE.
    struct Case {
        const char* what;
        Uint32 type;
        SDL_WindowEventID windowEvent;
        bool saves;
    };
    int coins = 0;
    // Each case earns one more coin, so its number cannot be on disk from an earlier save:
    // "hidden" is the third case and looks for a Coin of 3.
    for (const Case& c : {Case{"focus lost", SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, false},
                          Case{"shown again", SDL_WINDOWEVENT, SDL_WINDOWEVENT_SHOWN, false},
                          Case{"hidden", SDL_WINDOWEVENT, SDL_WINDOWEVENT_HIDDEN, true},
                          Case{"minimised", SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, true},
                          Case{"sent to the background", SDL_APP_WILLENTERBACKGROUND, SDL_WINDOWEVENT_NONE, true}}) {
        SCOPED_TRACE(c.what);
        harness.runtime().prefs().setInt("Coin", ++coins);
        SDL_Event e{};
        e.type = c.type;
        e.window.event = c.windowEvent;
        SDL_PushEvent(&e);
        // Only the pump runs, without a step of the game, so a save found afterwards was made
        // while handling the event.
        ASSERT_TRUE(window->pumpEvents(harness.runtime()));
        bool saved = onDisk().find("\"Coin\": " + std::to_string(coins)) != std::string::npos;
        EXPECT_EQ(saved, c.saves) << onDisk();
    }
}

} // namespace
} // namespace sw

#endif
