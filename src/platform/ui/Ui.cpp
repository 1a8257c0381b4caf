/*
 * Lays out the interface's rectangles, finds what lies under a point, and turns pointer events and
 * focus commands into button clicks and joystick values. Layout runs from each canvas down and
 * stores a rectangle per RectTransform; hit tests and focus moves read those stored rectangles, so
 * they are only as fresh as the last layout(). A press records a capture with a token, and later
 * moves and releases find their target through it. Pointer, focus and tap() clicks all end in
 * clickAsTapped().
 */
#include "platform/Ui.h"

#include <algorithm>
#include <cmath>

#include "platform/Input.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"

namespace sw {

// Canvas ---------------------------------------------------------------------------------------------

void Canvas::onAttach() {
    // The list holds bare pointers, so onDetach() has to take the canvas out before it is freed.
    // The flag marks the last layout as stale.
    runtime().ui().canvases_.push_back(this);
    runtime().ui().canvasesChanged_ = true;
}

void Canvas::onDetach() {
    auto& list = runtime().ui().canvases_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    runtime().ui().canvasesChanged_ = true;
}

// RectTransform --------------------------------------------------------------------------------------

void RectTransform::layout(const Rect& parent) {
    // In a 200 x 100 parent at the origin, anchors and pivot at 0.5, size 40 x 20 and position
    // (10, 0) put the pivot at (110, 50) and the rectangle at (90, 40). With x anchors 0 and 1,
    // size.x is added to the parent's width: -20 gives 180.
    float ax0 = parent.x + parent.w * desc.anchorMin.x;
    float ay0 = parent.y + parent.h * desc.anchorMin.y;
    float ax1 = parent.x + parent.w * desc.anchorMax.x;
    float ay1 = parent.y + parent.h * desc.anchorMax.y;
    float w = (ax1 - ax0) + desc.size.x;
    float h = (ay1 - ay0) + desc.size.y;
    // The pivot sits at the anchors' pivot point plus the anchored position.
    float px = ax0 + (ax1 - ax0) * desc.pivot.x + desc.position.x;
    float py = ay0 + (ay1 - ay0) * desc.pivot.y + desc.position.y;
    // Scaling comes after the pivot point is fixed, so the rectangle grows around its pivot: scale
    // 2 on a 40 wide one centred at 110 moves its left edge from 90 to 70.
    w *= desc.scale.x;
    h *= desc.scale.y;
    rect_ = {px - w * desc.pivot.x, py - h * desc.pivot.y, w, h};
}

// Button ---------------------------------------------------------------------------------------------

bool Button::bind(Component& target, std::string method) {
    method_ = std::move(method);
    // The name is looked up once, here, so a misspelt method shows up at binding and not at the
    // first click.
    thunk_ = target.methods().find(method_);
    if (!thunk_) {
        target.runtime().programmerError(std::string("button: ") + target.methods().className() +
                                         " has no method \"" + method_ + "\"");
        target_ = nullptr;
        return false;
    }
    target_ = Ref<Component>(&target);
    return true;
}

void Button::click() {
    Component* target = target_.get();
    // A button whose target has died, or that was never bound, ignores the click and does not
    // count it.
    if (!target || !thunk_) {
        return;
    }
    ++clicks_;
    thunk_(*target);
}

void Joystick::setValue(Vec2 v) {
    float len = v.length();
    // Longer vectors are pulled back to length 1 with their direction kept: (3, 4) becomes (0.6,
    // 0.8).
    value_ = len > 1 ? v * (1 / len) : v;
}

// Ui -------------------------------------------------------------------------------------------------

float Ui::scale() const { return runtime_.input().screenSize().y / Canvas::kReferenceHeight; }

Vec2 Ui::canvasSize() const {
    Vec2 screen = runtime_.input().screenSize();
    // The height is fixed at kReferenceHeight units; only the width follows the screen's
    // proportions.
    return {screen.x / scale(), Canvas::kReferenceHeight};
}

Rect Ui::safeArea() const {
    Vec2 size = canvasSize();
    Insets in = runtime_.input().safeInsets();
    // Insets arrive in screen pixels and are turned into canvas units here. Insets wider than the
    // screen give an empty area, not a negative one.
    float k = 1 / scale();
    return {in.left * k, in.top * k, std::max(0.0f, size.x - (in.left + in.right) * k),
            std::max(0.0f, size.y - (in.top + in.bottom) * k)};
}

Vec2 Ui::toCanvas(Vec2 screen) const { return screen * (1 / scale()); }

Vec2 Ui::toScreen(Vec2 canvas) const { return canvas * scale(); }

namespace {

void layoutTree(GameObject& o, const Rect& parentRect, float parentRotation) {
    // An object without a RectTransform passes its parent's rectangle and rotation straight on to
    // its children.
    Rect own = parentRect;
    float rotation = parentRotation;
    if (auto* rt = o.getComponent<RectTransform>()) {
        rt->layout(parentRect);
        own = rt->rect();
        // Rotations add up down the tree but do not turn the rectangles: rect() stays upright, and
        // hit tests use it that way.
        rotation += rt->desc.rotation;
        rt->setWorldRotation(rotation);
    }
    if (auto* grid = o.getComponent<GridLayout>()) {
        int columns = grid->columns;
        if (columns <= 0) {
            // n cells have only n - 1 gaps, so one spacing is added before dividing. Width 320,
            // padding 10, spacing 10 and cells of 90 give 310 / 100, so 3 columns.
            float usable = own.w - 2 * grid->padding.x + grid->spacing.x;
            columns = std::max(1, static_cast<int>(usable / (grid->cellSize.x + grid->spacing.x)));
        }
        int i = 0;
        for (GameObject* c : o.transform().children()) {
            auto* crt = c->getComponent<RectTransform>();
            // Skipped children take no cell, so the ones after them close the gap.
            if (!crt || !c->activeSelf() || c->destroyPending()) {
                continue;
            }
            int col = i % columns;
            int row = i / columns;
            // The grid overwrites the child's own anchors, pivot, size and position at each
            // layout. It must do so before the loop below, which turns them into rectangles.
            crt->desc.anchorMin = crt->desc.anchorMax = {0, 0};
            crt->desc.pivot = {0, 0};
            crt->desc.size = grid->cellSize;
            crt->desc.position = {grid->padding.x + col * (grid->cellSize.x + grid->spacing.x),
                                  grid->padding.y + row * (grid->cellSize.y + grid->spacing.y)};
            ++i;
        }
    }
    for (GameObject* c : o.transform().children()) {
        // Hidden subtrees keep the rectangles of their last layout; visitTree() passes them by, so
        // hit tests do not see the old values.
        if (c->activeSelf()) {
            layoutTree(*c, own, rotation);
        }
    }
}

void visitTree(GameObject& o, const std::function<void(GameObject&, RectTransform&)>& fn) {
    if (!o.activeInHierarchy()) {
        return;
    }
    if (auto* rt = o.getComponent<RectTransform>()) {
        fn(o, *rt);
    }
    // The child list is walked in place: Ui::visit holds the scene's walk lock, so a visitor that
    // adds or moves objects is reported instead of invalidating this loop.
    for (GameObject* c : o.transform().children()) {
        visitTree(*c, fn);
    }
}

} // namespace

void Ui::addPictogram(Sprite sprite, PictogramPainter paint) {
    if (!sprite.isPictogram()) {
        runtime_.programmerError("the UI's own shapes cannot be replaced by a pictogram");
        return;
    }
    auto index = static_cast<std::size_t>(sprite.pictogramIndex());
    // Pictograms may be added in any order. Slots not filled yet hold null, which is also what
    // pictogram() returns for an index past the end.
    if (pictograms_.size() <= index) {
        pictograms_.resize(index + 1, nullptr);
    }
    pictograms_[index] = paint;
}

PictogramPainter Ui::pictogram(Sprite sprite) const {
    if (!sprite.isPictogram() || static_cast<std::size_t>(sprite.pictogramIndex()) >= pictograms_.size()) {
        return nullptr;
    }
    return pictograms_[static_cast<std::size_t>(sprite.pictogramIndex())];
}

void Ui::layoutIfStale() {
    Vec2 size = canvasSize();
    // A screen resized in the same proportions keeps its canvas size, so its layout still holds.
    // Other changes to the tree are not noticed here and wait for the next layout().
    if (canvasesChanged_ || size.x != laidOutSize_.x || size.y != laidOutSize_.y) {
        layout();
    }
}

void Ui::layout() {
    Vec2 size = canvasSize();
    canvasesChanged_ = false;
    laidOutSize_ = size;
    Rect root{0, 0, size.x, size.y};
    for (Canvas* c : canvases_) {
        if (c->gameObject().activeInHierarchy()) {
            Scene::WalkLock lock(c->gameObject().scene());
            layoutTree(c->gameObject(), root, 0);
        }
    }
}

void Ui::visit(const std::function<void(GameObject&, RectTransform&)>& fn) {
    std::vector<Canvas*> sorted = canvases_;
    // Sorting a copy leaves canvases_ in attach order, and the stable sort keeps that order among
    // canvases with equal sortOrder().
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder() < b->sortOrder(); });
    for (Canvas* c : sorted) {
        Scene::WalkLock lock(c->gameObject().scene());
        visitTree(c->gameObject(), fn);
    }
}

Component* Ui::hitTest(Vec2 p) {
    // Each match replaces the one before, so the last visited wins: a higher canvas over a lower
    // one, a child over its parent, a later sibling over an earlier one. An image that catches
    // pointers thereby shields the buttons beneath it.
    Component* hit = nullptr;
    visit([&](GameObject& o, RectTransform& rt) {
        if (!rt.rect().contains(p)) {
            return;
        }
        if (auto* b = o.getComponent<Button>()) {
            hit = b;
        } else if (auto* j = o.getComponent<Joystick>()) {
            hit = j;
        } else if (auto* img = o.getComponent<Image>(); img && img->catchesPointer) {
            hit = img;
        }
    });
    return hit;
}

void Ui::handle(const std::vector<PointerEvent>& events) {
    for (const PointerEvent& e : events) {
        Vec2 p = toCanvas(e.position);
        switch (e.kind) {
        case PointerEvent::Kind::Down:
            press(e.id, p);
            break;
        case PointerEvent::Kind::Move:
            move(e.id, p);
            break;
        case PointerEvent::Kind::Up:
            release(e.id, p);
            break;
        }
    }
}

// The release point lies far outside any real rectangle, so letting go of a lost press never
// counts as a click.
void Ui::press(std::int64_t pointer, Vec2 p) {
    // A pointer that went down twice without an up (lost event) lets go of its old target first.
    release(pointer, {-1e9f, -1e9f});
    Component* hit = hitTest(p);
    if (!hit) {
        return;
    }
    // The token names this press. If two fingers press one button with tokens 5 and 6, the button
    // keeps 6: lifting the first finger does nothing, and lifting the second clicks.
    int token = nextToken_++;
    if (auto* b = dynamic_cast<Button*>(hit)) {
        // A disabled button still swallows the press, so nothing behind it reacts.
        if (!b->interactable) {
            return;
        }
        b->pressedBy_ = token;
    } else if (auto* j = dynamic_cast<Joystick*>(hit)) {
        // Unlike a button, a stick stays with the first pointer that took it; 0 means it is free.
        if (j->pointer_ != 0) {
            return;
        }
        j->pointer_ = token;
        updateJoystick(*j, *j->gameObject().getComponent<RectTransform>(), p);
    }
    // An image is captured too, but move() and release() have no case for it, so the press simply
    // ends there.
    captures_.push_back({pointer, Ref<Component>(hit), token});
}

void Ui::move(std::int64_t pointer, Vec2 p) {
    for (Capture& c : captures_) {
        if (c.pointer != pointer) {
            continue;
        }
        // The capture decides, not the rectangle, so a stick dragged past its rim keeps following
        // the finger. A dead target gives null, which the cast passes through.
        if (auto* j = dynamic_cast<Joystick*>(c.target.get())) {
            updateJoystick(*j, *j->gameObject().getComponent<RectTransform>(), p);
        }
    }
}

void Ui::release(std::int64_t pointer, Vec2 p) {
    for (std::size_t i = 0; i < captures_.size();) {
        Capture c = captures_[i];
        if (c.pointer != pointer) {
            ++i;
            continue;
        }
        // Copied and removed before the click, because the click runs game code and no reference
        // into captures_ should be held by then.
        captures_.erase(captures_.begin() + static_cast<std::ptrdiff_t>(i));
        Component* target = c.target.get();
        if (auto* b = dynamic_cast<Button*>(target)) {
            if (b->pressedBy_ == c.token) {
                b->pressedBy_ = 0;
                auto* rt = b->gameObject().getComponent<RectTransform>();
                // A click is a release over the button that took the press, while it is still shown.
                if (rt && rt->rect().contains(p) && b->gameObject().activeInHierarchy() && b->interactable) {
                    clickAsTapped(*b);
                }
            }
        } else if (auto* j = dynamic_cast<Joystick*>(target)) {
            if (j->pointer_ == c.token) {
                j->pointer_ = 0;
                j->value_ = {};
            }
        }
    }
}

void Ui::clickAsTapped(Button& b) {
    // The sound belongs to the canvas and plays even if the button has no live target, since
    // click() checks that for itself.
    if (auto* canvas = b.gameObject().getComponentInParent<Canvas>(); canvas && canvas->clickSound) {
        canvas->clickSound->play();
    }
    b.click();
}

// Focus ----------------------------------------------------------------------------------------------

namespace {

Vec2 centreOf(const Button& b) {
    auto* rt = b.gameObject().getComponent<RectTransform>();
    return rt ? rt->rect().centre() : Vec2{};
}

// Top row first, left to right along a row; buttons whose centres lie within half a button's height
// of each other share a row.
Button* firstInReadingOrder(const std::vector<Button*>& targets) {
    Button* best = nullptr;
    for (Button* b : targets) {
        if (!best) {
            best = b;
            continue;
        }
        Vec2 c = centreOf(*b), bc = centreOf(*best);
        auto* rt = b->gameObject().getComponent<RectTransform>();
        auto* brt = best->gameObject().getComponent<RectTransform>();
        // With both buttons 40 high, row is 20. A button at (50, 115) then shares a row with one
        // at (200, 100) and comes first for lying further left; at y = 125 it would be in a lower
        // row and come second. The rectangles are read unchecked because focusTargets() only
        // returns buttons that have one.
        float row = std::min(rt->rect().h, brt->rect().h) * 0.5f;
        if (c.y < bc.y - row || (std::abs(c.y - bc.y) <= row && c.x < bc.x)) {
            best = b;
        }
    }
    return best;
}

} // namespace

bool Ui::reachable(Button& b) {
    GameObject& o = b.gameObject();
    auto* rt = o.getComponent<RectTransform>();
    if (!rt || !b.interactable || !o.activeInHierarchy() || o.destroyPending()) {
        return false;
    }
    // Testing the centre rejects a button covered by a panel even though it is active. The answer
    // rests on the last layout, which is why focusTargets(), focused() and tap() lay out first.
    return hitTest(rt->rect().centre()) == &b;
}

std::vector<Button*> Ui::focusTargets() {
    // Code may have shown or hidden panels since the frame's layout.
    layout();
    std::vector<Button*> targets;
    visit([&](GameObject& o, RectTransform&) {
        // Each button costs a further walk of the tree for its hit test, so the work grows with
        // buttons times objects.
        if (auto* b = o.getComponent<Button>(); b && reachable(*b)) {
            targets.push_back(b);
        }
    });
    return targets;
}

Button* Ui::focused() {
    Button* b = focus_.get();
    if (!b) {
        return nullptr;
    }
    layout();
    if (!reachable(*b)) {
        // focus_ is left set here: keepFocus() must tell a button that is merely covered from one
        // that is gone.
        return nullptr;
    }
    // Kept so that keepFocus() can choose the nearest button if this one is destroyed.
    focusAt_ = centreOf(*b);
    return b;
}

bool Ui::moveFocus(Vec2 direction) {
    std::vector<Button*> targets = focusTargets();
    Button* current = focus_.get();
    if (!current || std::find(targets.begin(), targets.end(), current) == targets.end()) {
        // With no usable focus the direction is ignored, and the first move only makes a focus
        // appear.
        focus_ = firstInReadingOrder(targets);
        return focus_.get() != nullptr;
    }
    float len = direction.length();
    if (len <= 0) {
        return false;
    }
    Vec2 d = direction * (1 / len);
    Vec2 from = centreOf(*current);
    Button* best = nullptr;
    float bestScore = 0;
    bool bestInCone = false;
    for (Button* b : targets) {
        Vec2 v = centreOf(*b) - from;
        float along = v.x * d.x + v.y * d.y;
        // Skips buttons behind, level with or less than one unit ahead of the current one.
        if (b == current || along < 1) {
            continue;
        }
        float aside = std::abs(v.x * d.y - v.y * d.x);
        // Within 45 degrees of the direction first: a neighbour a little lower in the same row is not
        // "down". Only with nothing there does anything on that side do.
        bool inCone = along >= aside;
        // Distance to the side counts double. Going right from (0, 0), a button at (100, 10)
        // scores 120 and one at (60, 50) scores 160, so the straighter one wins although it is
        // further away.
        float score = along + 2 * aside;
        if (!best || (inCone && !bestInCone) || (inCone == bestInCone && score < bestScore)) {
            best = b;
            bestScore = score;
            bestInCone = inCone;
        }
    }
    if (!best) {
        return false;
    }
    focus_ = best;
    return true;
}

void Ui::keepFocus() {
    if (focused()) {
        return;
    }
    // The focused button was destroyed: take the nearest one to where it stood. The spot is used
    // once, and if no button is reachable the next call falls through to reading order.
    if (!focus_ && focusAt_) {
        std::vector<Button*> targets = focusTargets();
        Vec2 at = *focusAt_;
        auto nearest = std::min_element(targets.begin(), targets.end(), [at](Button* a, Button* b) {
            return (centreOf(*a) - at).length() < (centreOf(*b) - at).length();
        });
        focus_ = nearest == targets.end() ? nullptr : *nearest;
        focusAt_.reset();
        return;
    }
    // Deep enough for a panel over a panel over a menu.
    constexpr std::size_t kReturns = 8;
    // The focused button exists but cannot be reached, so it is remembered for when whatever
    // covers it goes away.
    if (focus_ && std::find(returnTo_.begin(), returnTo_.end(), focus_) == returnTo_.end()) {
        returnTo_.push_back(focus_);
        if (returnTo_.size() > kReturns) {
            returnTo_.erase(returnTo_.begin());
        }
    }
    // Newest first. With menu button M, panel button P and a second panel's button Q, hiding that
    // second panel leaves M, P, Q here; Q is unreachable, so P gets the focus and the list is cut
    // back to M.
    for (std::size_t i = returnTo_.size(); i-- > 0;) {
        if (Button* b = returnTo_[i].get(); b && reachable(*b)) {
            focus_ = returnTo_[i];
            returnTo_.resize(i);
            return;
        }
    }
    focus_ = firstInReadingOrder(focusTargets());
}

void Ui::clearFocus() {
    focus_ = nullptr;
    returnTo_.clear();
    // Without this, keepFocus() would look for a button near the old spot instead of taking the
    // first in reading order.
    focusAt_.reset();
}

bool Ui::submit() {
    Button* b = focused();
    if (!b) {
        return false;
    }
    clickAsTapped(*b);
    return true;
}

bool Ui::tap(Button& b) {
    layout();
    // Hidden, covered or disabled buttons are refused, just as a pointer at their centre could not
    // click them.
    if (!reachable(b)) {
        return false;
    }
    clickAsTapped(b);
    return true;
}

void Ui::updateJoystick(Joystick& j, RectTransform& r, Vec2 p) {
    Vec2 centre = r.rect().centre();
    // The shorter side sets the reach. On a 200 x 160 stick the radius is 80, so a pointer 40
    // right of and 120 above the centre reads (0.5, 1.5), cut back to about (0.32, 0.95).
    float radius = std::max(1.0f, std::min(r.rect().w, r.rect().h) * 0.5f);
    // Screen y grows downwards; the stick's vertical reading is positive upwards.
    Vec2 v{(p.x - centre.x) / radius, (centre.y - p.y) / radius};
    float len = v.length();
    if (len > 1) {
        v = v * (1 / len);
        len = 1;
    }
    // Values past the dead zone are not rescaled, so the reading steps from zero straight to the
    // dead zone's length.
    j.value_ = len < j.deadZone ? Vec2{} : v;
}

} // namespace sw
