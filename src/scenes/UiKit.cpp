/*
 * Turns offsets and margins into rectangles, and rectangles into canvas objects: each builder
 * hangs a named child under a parent and adds the Image, Text or Button it needs. The larger
 * builders are made of the smaller ones and hand back what they built, so a caller can restyle it
 * or look up its children by name. Later children cover earlier ones, so the order of calls is
 * part of the layout.
 */
#include "scenes/UiKit.h"

#include "platform/Scene.h"
#include "scenes/art/Pictograms.h"
#include "scenes/art/Sounds.h"
#include "scenes/presentation/PressedFace.h"
#include "scenes/presentation/ScreenFit.h"

namespace sw::kit {

// With both anchors on one point, `size` is the real size. The pivot is that same point, so
// offsets run from matching corners: topRight({-10, 10}, ...) ends 10 units short of the right
// edge.
RectDesc at(Vec2 anchor, Vec2 offset, Vec2 size) {
    return RectDesc{
        .anchorMin = anchor, .anchorMax = anchor, .pivot = anchor, .position = offset, .size = size};
}

// The anchors span the parent, so `size` is added to the parent's size: a margin of 6 gives -12,
// which the centred pivot splits into 6 a side.
RectDesc fill(float margin) {
    return RectDesc{.anchorMin = {0, 0},
                    .anchorMax = {1, 1},
                    .pivot = {0.5f, 0.5f},
                    .position = {0, 0},
                    .size = {-2 * margin, -2 * margin}};
}

// The pivot is the top-left corner, so the position sets the left and top margins and the size
// must take off both sides: inset(52, 6, 8, 6) is 60 narrower than its parent, leaving 8 at the
// right.
RectDesc inset(float left, float top, float right, float bottom) {
    return RectDesc{.anchorMin = {0, 0},
                    .anchorMax = {1, 1},
                    .pivot = {0, 0},
                    .position = {left, top},
                    .size = {-(left + right), -(top + bottom)}};
}

RectDesc band(float top, float height, float side) {
    return RectDesc{.anchorMin = {0, 0},
                    .anchorMax = {1, 0},
                    .pivot = {0, 0},
                    .position = {side, top},
                    .size = {-2 * side, height}};
}

GameObject& canvas(Scene& scene, std::string name, int sortOrder) {
    GameObject& root = scene.createObject(std::move(name));
    auto& canvasComponent = root.addComponent<Canvas>(sortOrder);
    root.addComponent<RectTransform>(fill());
    canvasComponent.clickSound =
        &root.createChild("ClickSound").addComponent<AudioSource>(art::buttonClick(), false, 0.6f);
    return root;
}

GameObject& group(GameObject& parent, std::string name, RectDesc rect) {
    GameObject& o = parent.createChild(std::move(name));
    o.addComponent<RectTransform>(rect);
    return o;
}

GameObject& image(GameObject& parent, std::string name, RectDesc rect, Sprite sprite, Color color) {
    GameObject& o = group(parent, std::move(name), rect);
    auto& img = o.addComponent<Image>(color, sprite);
    // Pictures often lie over a button, and must let the press through to it.
    img.catchesPointer = false;
    return o;
}

GameObject& label(GameObject& parent, std::string name, RectDesc rect, std::string text, float size,
                  Align align, Color color) {
    GameObject& o = group(parent, std::move(name), rect);
    o.addComponent<Text>(std::move(text), size, color, align);
    return o;
}

GameObject& panel(GameObject& parent, std::string name, RectDesc rect, std::string title, bool hidden) {
    GameObject& o = group(parent, std::move(name), rect);
    // Unlike image(), this keeps catching the pointer, so presses on the plate don't reach what
    // lies behind it.
    auto& bg = o.addComponent<Image>(kPanel, Sprite::Rounded, 22);
    bg.outline = 2;
    bg.outlineColor = kPanelEdge;
    if (!title.empty()) {
        // Follows the panel's width, should a layout narrow it.
        auto& t = label(o, "Title", band(14, 52, 60), std::move(title), 38);
        t.getComponent<Text>()->bold = true;
    }
    if (hidden) {
        o.setActive(false);
    }
    return o;
}

namespace {

// A button's look on `o`: the rounded face and its caption.
void buttonFace(GameObject& o, Color color, std::string caption, float textSize) {
    auto& bg = o.addComponent<Image>(color, Sprite::Rounded, 16);
    bg.outline = 2;
    bg.outlineColor = Color{0, 0, 0, 0.25f};
    // An empty caption makes no "Caption" child, so look it up only on buttons built with one.
    if (!caption.empty()) {
        // kButton sums to 1.88, just under the limit, so amber keeps white text with a shadow;
        // kGold, at 2.07, gets dark text without one.
        bool light = color.r + color.g + color.b > 1.9f;
        auto& t = label(o, "Caption", fill(6), std::move(caption), textSize, Align::Centre,
                        light ? kTextDark : kText);
        t.getComponent<Text>()->bold = true;
        t.getComponent<Text>()->shadow = !light;
    }
}

} // namespace

GameObject& button(GameObject& parent, std::string name, RectDesc rect, Component& target, std::string method,
                   std::string caption, Color color, float textSize) {
    GameObject& o = group(parent, std::move(name), rect);
    o.addComponent<Button>(target, std::move(method));
    buttonFace(o, color, std::move(caption), textSize);
    return o;
}

GameObject& paddedButton(GameObject& parent, std::string name, RectDesc rect, float touch, Component& target,
                         std::string method, std::string caption, Color color, float textSize) {
    RectDesc area = rect;
    // Only the height grows, and away from the pivot: a face 46 high with its pivot at the bottom
    // gets 50 more units above it for a touch of 96. This needs equal y anchors, so that size.y is
    // a true height.
    area.size.y = std::max(rect.size.y, touch);
    GameObject& o = group(parent, std::move(name), area);
    // Invisible, but it takes the touch.
    o.addComponent<Image>(Color::clear());
    auto& press = o.addComponent<Button>(target, std::move(method));
    // The face only draws: the touch area's button takes the press and lends the face its pressed look.
    RectDesc faceRect = at(rect.pivot, {0, 0}, rect.size);
    if (rect.anchorMin.x != rect.anchorMax.x) {
        // A rectangle that stretches with its parent's width: the face stretches with the touch area's.
        faceRect.anchorMin.x = 0;
        faceRect.anchorMax.x = 1;
        // The touch area already carries the stretched rectangle's size.x, such as -24; repeating
        // it here would narrow the face twice.
        faceRect.size.x = 0;
    }
    GameObject& face = group(o, "Face", faceRect);
    buttonFace(face, color, std::move(caption), textSize);
    face.getComponent<Image>()->catchesPointer = false;
    face.addComponent<PressedFace>().button = &press;
    // This is the touch area, so the caption is found through its "Face" child.
    return o;
}

GameObject& iconButton(GameObject& parent, std::string name, RectDesc rect, Component& target,
                       std::string method, Sprite icon, Color color, std::string caption) {
    GameObject& o = group(parent, std::move(name), rect);
    auto& bg = o.addComponent<Image>(color, Sprite::Circle);
    bg.outline = 3;
    bg.outlineColor = Color{1, 1, 1, 0.55f};
    o.addComponent<Button>(target, std::move(method));
    // For a 100-unit button with a caption, the icon is 55 wide and raised by 8, and the caption
    // hangs 22 below the rim with its top 4 units inside.
    float s = std::min(rect.size.x, rect.size.y);
    image(o, "Icon", centre({0, caption.empty() ? 0.0f : -s * 0.08f}, {s * 0.55f, s * 0.55f}), icon, kText);
    if (!caption.empty()) {
        label(o, "Caption", bottomCentre({0, s * 0.22f}, {s * 1.6f, 26}), std::move(caption), 20);
    }
    return o;
}

GameObject& closeButton(GameObject& panelObject, Component& target, std::string method) {
    GameObject& o = group(panelObject, "Close", topRight({-10, 10}, {kMinTouch, kMinTouch}));
    auto& bg = o.addComponent<Image>(kDanger, Sprite::Circle);
    bg.outline = 3;
    bg.outlineColor = Color{1, 1, 1, 0.8f};
    o.addComponent<Button>(target, std::move(method));
    image(o, "Icon", centre({0, 0}, {40, 40}), pictogram::Cross, kText);
    return o;
}

ScreenFit& screenFit(GameObject& canvasObject) {
    GameObject& hint = group(canvasObject, "PortraitHint", fill());
    hint.addComponent<Image>(Color{0.02f, 0.05f, 0.12f, 0.9f});
    // Sized for a phone held upright, where the canvas is some 320 units wide: four lines under the flag.
    image(hint, "Icon", centre({0, -130}, {110, 110}), pictogram::Flag, kGold);
    // The words span -60 to 180 about the centre and the icon ends at -75, which leaves 15 units
    // between them.
    GameObject& words = label(hint, "Words", centre({0, 60}, {290, 240}), ScreenFit::kTurnWords, kHudText);
    words.getComponent<Text>()->bold = true;
    hint.setActive(false);
    // On the canvas, which stays active while the hint is hidden.
    auto& fit = canvasObject.addComponent<ScreenFit>();
    fit.portraitHint = &hint;
    return fit;
}

} // namespace sw::kit
