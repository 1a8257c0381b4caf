#pragma once
// The game's look for user-interface scene data: one palette and a handful of builders, so that every
// panel, button and label of every scene reads the same way. Sizes are canvas units of the 1280x720
// reference.

#include <string>

#include "platform/GameObject.h"
#include "platform/Ui.h"

namespace sw {
class ScreenFit;
}

namespace sw::kit {

// Palette.
inline constexpr Color kPanel{0.06f, 0.13f, 0.27f, 0.86f};     // semi-transparent dark blue
inline constexpr Color kPanelEdge{0.55f, 0.78f, 0.95f, 0.55f};
inline constexpr Color kCard{0.12f, 0.22f, 0.40f, 0.92f};      // rows and tiles inside panels
inline constexpr Color kButton{0.96f, 0.70f, 0.22f, 1};        // warm amber
inline constexpr Color kButtonDark{0.17f, 0.33f, 0.55f, 0.95f};
inline constexpr Color kDanger{0.86f, 0.26f, 0.22f, 1};
inline constexpr Color kGood{0.30f, 0.75f, 0.38f, 1};
inline constexpr Color kText{1, 1, 1, 1};
inline constexpr Color kTextDim{0.78f, 0.86f, 0.95f, 1};
inline constexpr Color kTextDark{0.10f, 0.12f, 0.18f, 1};
inline constexpr Color kGold{1.0f, 0.82f, 0.25f, 1};
// Behind captions and numbers over the 3D view, so they hold over white sails, sand and sky.
inline constexpr Color kHudBacking{0.03f, 0.08f, 0.18f, 0.74f};

// Sizes that hold on a phone. Text over the 3D view: a cap height of at least 2.5 mm on a 6.5-inch
// 2400x1080 screen (40 px there, where one canvas unit is 1.5 px and the font's capitals stand 0.63 of
// its size). Touch targets: at least 9 mm (140 px there) on their smaller side.
inline constexpr float kHudText = 44;
inline constexpr float kMinTouch = 96;
inline constexpr Vec2 kDeckButtonSize{262, 96};

// Placement shorthands: a rectangle of `size` whose pivot sits at an anchor of the parent, moved by
// `offset` (x right, y down).
RectDesc at(Vec2 anchor, Vec2 offset, Vec2 size);
inline RectDesc topLeft(Vec2 offset, Vec2 size) { return at({0, 0}, offset, size); }
inline RectDesc topRight(Vec2 offset, Vec2 size) { return at({1, 0}, offset, size); }
inline RectDesc bottomLeft(Vec2 offset, Vec2 size) { return at({0, 1}, offset, size); }
inline RectDesc bottomRight(Vec2 offset, Vec2 size) { return at({1, 1}, offset, size); }
inline RectDesc topCentre(Vec2 offset, Vec2 size) { return at({0.5f, 0}, offset, size); }
inline RectDesc bottomCentre(Vec2 offset, Vec2 size) { return at({0.5f, 1}, offset, size); }
inline RectDesc centre(Vec2 offset, Vec2 size) { return at({0.5f, 0.5f}, offset, size); }
// Fills the parent, inset by `margin` on every side.
RectDesc fill(float margin = 0);
// Fills the parent, inset by each margin from its side.
RectDesc inset(float left, float top, float right, float bottom);
// A band `height` tall, `top` units under the parent's top, as wide as the parent less `side` at each side.
RectDesc band(float top, float height, float side);

// A full-screen canvas root.
GameObject& canvas(Scene& scene, std::string name, int sortOrder = 0);
// An empty rectangle (a group).
GameObject& group(GameObject& parent, std::string name, RectDesc rect);
GameObject& image(GameObject& parent, std::string name, RectDesc rect, Sprite sprite, Color color);
GameObject& label(GameObject& parent, std::string name, RectDesc rect, std::string text, float size = 28,
                  Align align = Align::Centre, Color color = kText);
// A rounded dark-blue panel with a title across its top; hidden when `hidden`.
GameObject& panel(GameObject& parent, std::string name, RectDesc rect, std::string title, bool hidden = true);
// A rounded button with a caption, bound by name to `method` of `target`.
GameObject& button(GameObject& parent, std::string name, RectDesc rect, Component& target, std::string method,
                   std::string caption, Color color = kButton, float textSize = 28);
// A button drawn at `rect` whose touch area is at least `touch` units tall: the drawn face (its child
// "Face", holding the caption) sits at the rectangle's pivot inside a taller, invisible touch area (as
// wide as it when the rectangle stretches with its parent's width).
GameObject& paddedButton(GameObject& parent, std::string name, RectDesc rect, float touch, Component& target,
                         std::string method, std::string caption, Color color = kButton, float textSize = 28);
// A round button with a pictogram and an optional caption under it (HUD).
GameObject& iconButton(GameObject& parent, std::string name, RectDesc rect, Component& target,
                       std::string method, Sprite icon, Color color = kButtonDark, std::string caption = {});
// The close mark in a panel's top-right corner.
GameObject& closeButton(GameObject& panel, Component& target, std::string method);
// The turn-the-device hint over the whole of `canvas` (built last, so it covers and blocks the rest), and
// the ScreenFit on the canvas that shows it on a portrait screen.
ScreenFit& screenFit(GameObject& canvas);

} // namespace sw::kit
