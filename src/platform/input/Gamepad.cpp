/*
 * Holds the state of the connected pads and reads them as one. Connecting, pressing and moving
 * become InputEvents, which report filters through changes and passes to the owner, or to apply
 * when there is none. apply edits the pad, and merge then rebuilds the shared buttons_, while axis
 * and stick search pads_ at each call. save and load carry this state as bytes in one fixed order.
 */
#include "platform/Gamepad.h"

#include <algorithm>
#include <cmath>

#include "platform/Bytes.h"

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

const Gamepad::Pad* Gamepad::find(std::int64_t id) const {
    auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
    return it == pads_.end() ? nullptr : &*it;
}

namespace {

bool isTrigger(PadAxis a) {
    return a == PadAxis::LeftTrigger || a == PadAxis::RightTrigger;
}

float clampAxis(PadAxis a, float value) {
    return std::clamp(value, isTrigger(a) ? 0.0f : -1.0f, 1.0f);
}

} // namespace

void Gamepad::report(const InputEvent& e) {
    if (!changes(e)) {
        return;
    }
    // With an owner set nothing is applied here; the state changes only if the event comes back
    // through apply.
    if (owner_) {
        owner_->report(e);
    } else {
        apply(e);
    }
}

void Gamepad::connect(std::int64_t id) {
    report({.kind = InputEvent::Kind::PadConnect, .id = id});
}

void Gamepad::disconnect(std::int64_t id) {
    report({.kind = InputEvent::Kind::PadDisconnect, .id = id});
}

void Gamepad::setButton(std::int64_t id, PadButton b, bool down) {
    report(
        {.kind = InputEvent::Kind::PadButton, .code = static_cast<std::uint8_t>(b), .down = down, .id = id});
}

void Gamepad::setAxis(std::int64_t id, PadAxis a, float value) {
    // NaN is the one value unequal to itself. Let through, it would pass the clamp and count as a
    // change at each report.
    if (a == PadAxis::Count || value != value) {
        return;
    }
    // Clamped before report, so that changes compares like with like: a stick held at 1.02 is
    // stored as 1 and sends one event.
    report({.kind = InputEvent::Kind::PadAxis,
            .code = static_cast<std::uint8_t>(a),
            .id = id,
            .x = clampAxis(a, value)});
}

bool Gamepad::changes(const InputEvent& e) const {
    const Pad* p = find(e.id);
    switch (e.kind) {
    case InputEvent::Kind::PadConnect:
        return !p;
    case InputEvent::Kind::PadDisconnect:
        return p != nullptr;
    case InputEvent::Kind::PadButton:
        return p && e.code < kButtons && p->held[e.code] != e.down;
    case InputEvent::Kind::PadAxis:
        return p && e.code < kAxes && p->axes[e.code] != e.x;
    default:
        return false;
    }
}

// Checks the pad and the code again, since Input::apply calls this without asking changes itself.
void Gamepad::apply(const InputEvent& e) {
    switch (e.kind) {
    case InputEvent::Kind::PadConnect:
        if (!find(e.id)) {
            pads_.push_back({e.id});
        }
        return;
    case InputEvent::Kind::PadDisconnect:
        std::erase_if(pads_, [&e](const Pad& p) { return p.id == e.id; });
        // Buttons that only the lost pad held must come up.
        merge();
        return;
    case InputEvent::Kind::PadButton:
        if (Pad* p = find(e.id); p && e.code < kButtons) {
            p->held[e.code] = e.down;
            merge();
        }
        return;
    case InputEvent::Kind::PadAxis:
        break;
    default:
        return;
    }
    Pad* p = find(e.id);
    if (!p || e.code >= kAxes) {
        return;
    }
    PadAxis a = static_cast<PadAxis>(e.code);
    float value = clampAxis(a, e.x);
    p->axes[e.code] = value;
    if (isTrigger(a)) {
        bool& held =
            p->held[idx(a == PadAxis::LeftTrigger ? PadButton::LeftTrigger : PadButton::RightTrigger)];
        // Two thresholds, so that a trigger resting near one of them does not chatter.
        held = held ? value > kTriggerRelease : value >= kTriggerPress;
        merge();
    }
}

void Gamepad::save(ByteWriter& out) const {
    for (std::size_t i = 0; i < kButtons; ++i) {
        out.u8(buttons_.bits(i));
    }
    out.varint(pads_.size());
    for (const Pad& p : pads_) {
        out.svarint(p.id);
        std::uint32_t held = 0;
        for (std::size_t i = 0; i < kButtons; ++i) {
            // Button i goes to bit i, so buttons 0 and 3 held make 1 + 8 = 9.
            held |= std::uint32_t{p.held[i]} << i;
        }
        out.varint(held);
        for (float a : p.axes) {
            out.f32(a);
        }
    }
}

// Reads in the order save wrote. Failure is told only at the end, when the old state is already
// overwritten.
bool Gamepad::load(ByteReader& in) {
    for (std::size_t i = 0; i < kButtons; ++i) {
        buttons_.setBits(i, in.u8());
    }
    pads_.assign(in.count(1 + kAxes), Pad{});
    for (Pad& p : pads_) {
        p.id = in.svarint();
        std::uint64_t held = in.varint();
        for (std::size_t i = 0; i < kButtons; ++i) {
            p.held[i] = (held >> i) & 1;
        }
        for (float& a : p.axes) {
            a = in.f32();
        }
    }
    return !in.failed();
}

void Gamepad::setAxisYDown(std::int64_t id, PadAxis a, float value) {
    setAxis(id, a, a == PadAxis::LeftY || a == PadAxis::RightY ? -value : value);
}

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

// x must name a stick's horizontal axis, with its vertical one next in the enum. Both parts come
// from the same pad, so two pads never blend into a direction neither points in.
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
    // Travel beyond the dead zone is stretched to start from 0, so nothing jumps at its edge. Were
    // the zone 0.2, a length of 0.6 would give 0.4 / 0.8 = 0.5. The cap is for corners: (1, 1) is
    // about 1.41 long.
    float scaled = std::min(1.0f, (len - kStickDeadZone) / (1 - kStickDeadZone));
    return best * (scaled / len);
}

void Gamepad::merge() {
    // Worked out afresh from the pads: a button released on one stays down while another holds it.
    for (std::size_t i = 0; i < kButtons; ++i) {
        buttons_.set(i, std::any_of(pads_.begin(), pads_.end(), [i](const Pad& p) { return p.held[i]; }));
    }
}

} // namespace sw
