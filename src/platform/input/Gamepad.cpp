/*
 * Keeps the state of each connected pad and presents them all as one. Setters write to a single
 * pad; merge() then folds the held buttons of every pad into buttons_, while axes are not merged
 * but compared when axis() or stick() is asked. Reports for an id that is not connected are
 * ignored.
 */
#include "platform/Gamepad.h"

#include <algorithm>
#include <cmath>

namespace sw {

std::optional<PadButton> PadLayout::buttonOf(int index) const {
    auto it =
        std::find_if(buttons.begin(), buttons.end(), [index](const ButtonAt& b) { return b.index == index; });
    return it == buttons.end() ? std::nullopt : std::optional(it->button);
}

std::optional<PadAxis> PadLayout::axisOf(int index) const {
    auto it = std::find_if(axes.begin(), axes.end(), [index](const AxisAt& a) { return a.index == index; });
    return it == axes.end() ? std::nullopt : std::optional(it->axis);
}

Gamepad::Pad* Gamepad::find(std::int64_t id) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
    return it == pads_.end() ? nullptr : &*it;
}

void Gamepad::connect(std::int64_t id) {
    // Connecting a known id again keeps its state.
    if (!find(id)) {
        pads_.push_back({id});
    }
}

void Gamepad::disconnect(std::int64_t id) {
    std::erase_if(pads_, [id](const Pad& p) { return p.id == id; });
    // Without this, a button held on the lost pad would stay down.
    merge();
}

void Gamepad::setButton(std::int64_t id, PadButton b, bool down) {
    if (Pad* p = find(id); p && b != PadButton::Count) {
        p->held[idx(b)] = down;
        merge();
    }
}

void Gamepad::setAxis(std::int64_t id, PadAxis a, float value) {
    Pad* p = find(id);
    if (!p || a == PadAxis::Count) {
        return;
    }
    // Triggers run from 0 to 1, sticks from -1 to 1. A trigger also drives its button, hence the
    // merge below.
    bool trigger = a == PadAxis::LeftTrigger || a == PadAxis::RightTrigger;
    value = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
    p->axes[static_cast<std::size_t>(a)] = value;
    if (trigger) {
        bool& held =
            p->held[idx(a == PadAxis::LeftTrigger ? PadButton::LeftTrigger : PadButton::RightTrigger)];
        // Two thresholds, so that a trigger resting near one of them does not chatter.
        held = held ? value > kTriggerRelease : value >= kTriggerPress;
        merge();
    }
}

void Gamepad::setAxisYDown(std::int64_t id, PadAxis a, float value) {
    setAxis(id, a, a == PadAxis::LeftY || a == PadAxis::RightY ? -value : value);
}

// The pad pushed furthest wins, whatever the sign; no dead zone is applied here.
float Gamepad::axis(PadAxis a) const {
    float best = 0;
    for (const Pad& p : pads_) {
        float v = p.axes[static_cast<std::size_t>(a)];
        if (std::abs(v) > std::abs(best)) {
            best = v;
        }
    }
    return best;
}

// Takes the X axis of a stick and relies on its Y being the next enumerator.
Vec2 Gamepad::stick(PadAxis x) const {
    std::size_t ix = static_cast<std::size_t>(x);
    Vec2 best{};
    for (const Pad& p : pads_) {
        Vec2 v{p.axes[ix], p.axes[ix + 1]};
        if (v.length() > best.length()) {
            best = v;
        }
    }
    float len = best.length();
    if (len <= kStickDeadZone) {
        return {};
    }
    // Rescaled so that movement starts from 0 at the dead zone's edge: with a dead zone of 0.2, a
    // push of 0.6 gives 0.5. Corners longer than 1 are cut to 1.
    float scaled = std::min(1.0f, (len - kStickDeadZone) / (1 - kStickDeadZone));
    return best * (scaled / len);
}

// A button is down while any pad holds it, so one pad's release does not lift another's press.
void Gamepad::merge() {
    for (std::size_t i = 0; i < kButtons; ++i) {
        buttons_.set(i, std::any_of(pads_.begin(), pads_.end(), [i](const Pad& p) { return p.held[i]; }));
    }
}

} // namespace sw
