/*
 * Collects what keys, pointers, pads and the window report, and gives it out frame by frame.
 * Events enter through report, which skips those that change nothing, applies the rest and passes
 * them to the recorder if there is one. beginFrame latches the keys and returns the queued pointer
 * events. save and load carry the device state as bytes.
 */
#include "platform/Input.h"

#include "platform/Bytes.h"

namespace sw {

std::vector<PointerEvent> Input::beginFrame(double realSeconds) {
    if (recorder_) {
        recorder_->frame(realSeconds);
    }
    keys_.latch();
    gamepad_.beginFrame();
    std::vector<PointerEvent> events;
    // The swap empties the queue, so each pointer event is given out once.
    events.swap(pending_);
    return events;
}

void Input::report(const InputEvent& e) {
    // Counted before the checks below, so repeats and diverted events count too.
    if (e.kind == InputEvent::Kind::Key || e.kind == InputEvent::Kind::Pointer) {
        ++reported_;
    }
    // This object's state and its recorder see nothing of a diverted event.
    if (divert_) {
        divert_->apply(e);
        return;
    }
    if (!changes(e)) {
        return;
    }
    apply(e);
    if (recorder_) {
        recorder_->report(e);
    }
}

bool Input::changes(const InputEvent& e) const {
    switch (e.kind) {
    case InputEvent::Kind::Key:
        return e.code < kCount && keys_.raw(e.code) != e.down;
    case InputEvent::Kind::Pointer:
        // A pointer event is a happening, not a state, so even a repeat of the last one goes
        // through.
        return e.code <= static_cast<std::uint8_t>(PointerEvent::Kind::Up);
    case InputEvent::Kind::ScreenSize:
        return e.x != screen_.x || e.y != screen_.y;
    case InputEvent::Kind::SafeInsets:
        return e.x != safe_.left || e.y != safe_.top || e.z != safe_.right || e.w != safe_.bottom;
    default:
        return gamepad_.changes(e);
    }
}

void Input::apply(const InputEvent& e) {
    switch (e.kind) {
    case InputEvent::Kind::Key:
        if (e.code < kCount) {
            keys_.set(e.code, e.down);
            keysPressed_ = keysPressed_ || e.down;
        }
        break;
    case InputEvent::Kind::Pointer:
        if (e.code <= static_cast<std::uint8_t>(PointerEvent::Kind::Up)) {
            pending_.push_back({static_cast<PointerEvent::Kind>(e.code), e.id, {e.x, e.y}});
        }
        break;
    case InputEvent::Kind::ScreenSize:
        // Keeps both sides at 1 or more: a window of 0 x 600 becomes 1 x 600.
        screen_ = {e.x < 1 ? 1 : e.x, e.y < 1 ? 1 : e.y};
        break;
    case InputEvent::Kind::SafeInsets:
        safe_ = {e.x, e.y, e.z, e.w};
        break;
    default:
        gamepad_.apply(e);
        break;
    }
}

void Input::save(ByteWriter& out) const {
    for (std::size_t i = 0; i < kCount; ++i) {
        out.u8(keys_.bits(i));
    }
    gamepad_.save(out);
    out.varint(pending_.size());
    for (const PointerEvent& p : pending_) {
        out.u8(static_cast<std::uint8_t>(p.kind));
        out.svarint(p.id);
        out.f32(p.position.x);
        out.f32(p.position.y);
    }
    out.f32(screen_.x);
    out.f32(screen_.y);
    for (float f : {safe_.left, safe_.top, safe_.right, safe_.bottom}) {
        out.f32(f);
    }
}

bool Input::load(ByteReader& in) {
    for (std::size_t i = 0; i < kCount; ++i) {
        keys_.setBits(i, in.u8());
    }
    if (!gamepad_.load(in)) {
        return false;
    }
    pending_.assign(in.count(4), PointerEvent{});
    for (PointerEvent& p : pending_) {
        std::uint8_t kind = in.u8();
        if (kind > static_cast<std::uint8_t>(PointerEvent::Kind::Up)) {
            // The loop runs on; the failure shows in the result at the end.
            in.fail();
        }
        p.kind = static_cast<PointerEvent::Kind>(kind);
        p.id = in.svarint();
        p.position.x = in.f32();
        p.position.y = in.f32();
    }
    float w = in.f32(), h = in.f32();
    screen_ = {w < 1 ? 1 : w, h < 1 ? 1 : h};
    safe_.left = in.f32();
    safe_.top = in.f32();
    safe_.right = in.f32();
    safe_.bottom = in.f32();
    return !in.failed();
}

// Goes through save and load, so what they leave out, such as recorder_, divert_ and reported_,
// keeps its own value here.
void Input::copyDevicesFrom(const Input& other) {
    ByteWriter out;
    other.save(out);
    ByteReader in(out.bytes());
    load(in);
}

} // namespace sw
