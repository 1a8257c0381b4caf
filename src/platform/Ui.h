#pragma once
// The user interface: canvases of rectangles laid out against a 1280x720 reference that scales with the
// window height, and pointer hit testing that turns presses into button calls and joystick readings,
// several pointers at once. A focus, moved with a gamepad's d-pad, picks the button a confirm presses.
//
// Canvas units have their origin at the top-left, x to the right, y down. A RectTransform sits in its
// parent's rectangle through anchors (fractions of the parent, 0..1), a pivot (fraction of its own
// size), an anchored position (canvas units from the anchor point to the pivot) and a size added to the
// anchors' span. Panels show and hide through their object's active flag. Later siblings draw on top
// and take pointers first.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/Math.h"

namespace sw {

class Runtime;

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    // Whether the two share any area (touching edges do not count).
    bool overlaps(const Rect& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
    Vec2 centre() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

class Canvas : public Component {
public:
    static constexpr float kReferenceWidth = 1280;
    static constexpr float kReferenceHeight = 720;
    explicit Canvas(int sortOrder = 0) : sortOrder_(sortOrder) {}
    int sortOrder() const { return sortOrder_; }
    // Played whenever a button of this canvas is clicked (optional).
    Ref<AudioSource> clickSound;

protected:
    void onAttach() override;
    void onDetach() override;

private:
    int sortOrder_;
};

struct RectDesc {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{};
    Vec2 size{100, 100};
    float rotation = 0;
    Vec2 scale{1, 1};
};

class RectTransform : public Component {
public:
    explicit RectTransform(RectDesc d = {}) : desc(d) {}
    RectDesc desc;
    // The rectangle in canvas units (before rotation); valid after layout.
    const Rect& rect() const { return rect_; }
    // Layout pass: place this rectangle inside `parent`.
    void layout(const Rect& parent);
    // Rotation accumulated from ancestors, degrees clockwise; set by the layout pass.
    float worldRotation() const { return worldRotation_; }
    void setWorldRotation(float degrees) { worldRotation_ = degrees; }

private:
    Rect rect_;
    float worldRotation_ = 0;
};

// What an Image draws: one of the UI's own shapes, or a pictogram the game registered with
// Ui::addPictogram (Sprite::pictogram(i) names the i-th of the game's table).
struct Sprite {
    std::uint16_t value = 0;
    static const Sprite Rect, Rounded, Circle, Ring, Diamond;
    // A glow along the rectangle's inner edges, `outline` units deep, clear in the middle.
    static const Sprite Vignette;
    // A disc cut to `fill` of a turn, clockwise from the top (a reload or cool-down).
    static const Sprite Sweep;
    static constexpr std::uint16_t kFirstPictogram = 16;
    static constexpr Sprite pictogram(int index) {
        return {static_cast<std::uint16_t>(kFirstPictogram + index)};
    }
    constexpr bool isPictogram() const { return value >= kFirstPictogram; }
    constexpr int pictogramIndex() const { return value - kFirstPictogram; }
    constexpr bool operator==(const Sprite&) const = default;
};
inline constexpr Sprite Sprite::Rect{0};
inline constexpr Sprite Sprite::Rounded{1};
inline constexpr Sprite Sprite::Circle{2};
inline constexpr Sprite Sprite::Ring{3};
inline constexpr Sprite Sprite::Diamond{4};
inline constexpr Sprite Sprite::Vignette{5};
inline constexpr Sprite Sprite::Sweep{6};

// The colours a pictogram is shown in: the Image's colour, and its accent when one was given.
struct PictogramInk {
    Color main = Color::white();
    Color accent = Color::clear();
    bool accented = false;
};
// A pictogram's drawing: the colour (premultiplied by its coverage, alpha 0..1) at point `q` of a unit
// square (-1..1, y up) fitted into the Image's rectangle; `pixel` is one screen pixel in those units,
// for smooth edges. It is called for every pixel of the pictogram the first time it is shown at a
// size and in colours, never every frame.
using PictogramPainter = Color (*)(Vec2 q, const PictogramInk& ink, float pixel);

class Image : public Component {
public:
    explicit Image(Color tint = Color::white(), Sprite sprite = Sprite::Rect, float cornerRadius = 0)
        : color(tint), sprite(sprite), cornerRadius(cornerRadius) {}
    Color color;
    Sprite sprite;
    float cornerRadius;
    // Takes pointers (blocks what lies under it).
    bool catchesPointer = true;
    // Optional second colour for two-tone pictograms (chest bands, coin rim).
    Color accent = Color::clear();
    // Outline width in canvas units (0 = none) and its colour.
    float outline = 0;
    Color outlineColor = Color::black();
    // Sweep: the fraction of the turn drawn, 0..1.
    float fill = 1;
};

enum class Align : std::uint8_t { Left, Centre, Right };

class Text : public Component {
public:
    explicit Text(std::string text = {}, float size = 28, Color color = Color::white(), Align align = Align::Centre)
        : text(std::move(text)), fontSize(size), color(color), align(align) {}
    std::string text;
    float fontSize;
    Color color;
    Align align;
    bool bold = false;
    // Drawn with a soft dark shadow for legibility over the sea.
    bool shadow = true;
};

// Sets a referenced label's words; an empty reference is left alone.
inline void setText(const Ref<Text>& label, std::string text) {
    if (Text* t = label.get()) {
        t->text = std::move(text);
    }
}

class Button : public Component {
public:
    Button() = default;
    // Binds to the method of `target` with that exact name; an unknown name is a programmer error.
    Button(Component& target, std::string method) { bind(target, std::move(method)); }
    bool bind(Component& target, std::string method);
    // Calls the bound method (as a click does).
    void click();
    bool interactable = true;
    bool pressed() const { return pressedBy_ != 0; }
    const std::string& method() const { return method_; }
    Color normalTint = Color::white();
    Color pressedTint{0.72f, 0.72f, 0.78f, 1};
    int clicks() const { return clicks_; }

private:
    friend class Ui;
    Ref<Component> target_;
    std::string method_;
    MethodThunk thunk_ = nullptr;
    int pressedBy_ = 0;
    int clicks_ = 0;
};

class Slider : public Component {
public:
    float maxValue = 1;
    float value = 0;
    Color fill = Color::rgb8(90, 210, 90);
    Color background = Color::rgb8(30, 30, 40, 200);
    float fraction() const { return maxValue > 0 ? std::min(std::max(value / maxValue, 0.0f), 1.0f) : 0; }
};

// The on-screen stick: a reading from -1 to 1 on each axis (right and up positive), 0 at rest.
class Joystick : public Component {
public:
    float horizontal() const { return value_.x; }
    float vertical() const { return value_.y; }
    Vec2 value() const { return value_; }
    bool held() const { return pointer_ != 0; }
    // Readings within this fraction of the radius count as 0.
    float deadZone = 0.08f;
    Color baseColor{1, 1, 1, 0.28f};
    Color knobColor{1, 1, 1, 0.85f};
    // Test and autopilot hook used in place of a finger (the harness's pushJoystick goes through real
    // pointer events instead).
    void setValue(Vec2 v);

private:
    friend class Ui;
    Vec2 value_{};
    int pointer_ = 0;
};

// Places the active children of its object in a grid, row by row.
class GridLayout : public Component {
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing{10, 10};
    Vec2 padding{10, 10};
    // 0: as many as fit the width.
    int columns = 0;
};

class Ui {
public:
    explicit Ui(Runtime& runtime) : runtime_(runtime) {}

    // Canvas units per screen pixel and back: the canvas is 720 units high at any window size.
    float scale() const;
    Vec2 canvasSize() const;
    // The screen's safe area (Input::safeInsets) in canvas units.
    Rect safeArea() const;
    Vec2 toCanvas(Vec2 screen) const;
    Vec2 toScreen(Vec2 canvas) const;

    // Lays out every canvas of the active scene for the current screen size. The runtime does it once
    // at the end of every frame, after all the frame's code, so that what is drawn and what the next
    // frame's pointers hit are the same rectangles.
    void layout();
    // Lays out only when the screen size or the set of canvases changed since the last layout (a resize
    // before the frame, a scene loaded outside one).
    void layoutIfStale();
    // Frame step 1: hit-test this frame's pointer events.
    void handle(const std::vector<PointerEvent>& events);
    // The topmost pointer target (button, joystick or blocking image) under a canvas point.
    Component* hitTest(Vec2 canvasPoint);

    const std::vector<Canvas*>& canvases() const { return canvases_; }

    // The game's pictograms: `sprite` (a Sprite::pictogram) is drawn by `paint` from now on. An Image
    // showing a pictogram that was never added draws nothing.
    void addPictogram(Sprite sprite, PictogramPainter paint);
    // The painter of `sprite`, or null.
    PictogramPainter pictogram(Sprite sprite) const;
    // Visits every active UI element in draw order (canvases by sort order, then depth first).
    void visit(const std::function<void(GameObject&, RectTransform&)>& fn);

    // Focus (a gamepad works menus and panels with it). It moves among the buttons a tap could reach:
    // shown, interactable and topmost at their own centre, so that a panel which hides or covers the
    // rest keeps the focus among its own buttons. Nothing has the focus until asked.
    std::vector<Button*> focusTargets();
    // The focused button, or null (also once it is out of reach).
    Button* focused();
    // Moves the focus to the nearest target within 45 degrees of `direction` (canvas units, x right,
    // y down), nearer in line counting more than nearer aside; with none there, to the nearest on that
    // side; with nothing focused, to the first target in reading order. False when nothing lies that way.
    bool moveFocus(Vec2 direction);
    // Keeps a focus while there are targets. When the focused button goes out of reach (a panel opened
    // over it, or its panel closed), the focus goes back to the latest button it left that is in reach
    // again (the one that opened the panel), else to the first target in reading order. When it is
    // destroyed (a plank used up), the target nearest to where it was takes it.
    void keepFocus();
    void clearFocus();
    // Presses the focused button as a tap on it would; false with nothing focused.
    bool submit();
    // Taps `button` as a finger on its centre would: the canvas's click sound, then its method. False
    // (and nothing happens) when it is hidden, not interactable or covered by something else.
    bool tap(Button& button);

private:
    friend class Canvas;
    struct Capture {
        std::int64_t pointer;
        Ref<Component> target;
        int token;
    };
    void press(std::int64_t pointer, Vec2 canvasPoint);
    void move(std::int64_t pointer, Vec2 canvasPoint);
    void release(std::int64_t pointer, Vec2 canvasPoint);
    void updateJoystick(Joystick& j, RectTransform& r, Vec2 p);
    // What a finger lifted over `b` does: its canvas's click sound, then the click.
    static void clickAsTapped(Button& b);
    bool reachable(Button& b);
    Runtime& runtime_;
    std::vector<Canvas*> canvases_;
    std::vector<PictogramPainter> pictograms_;
    // What the last layout was made for.
    bool canvasesChanged_ = true;
    Vec2 laidOutSize_{};
    std::vector<Capture> captures_;
    int nextToken_ = 1;
    Ref<Button> focus_;
    // Buttons the focus left for a panel over them, latest last.
    std::vector<Ref<Button>> returnTo_;
    // Where the focused button was when last seen in reach.
    std::optional<Vec2> focusAt_;
};

} // namespace sw
