// The replay tape's file: writing it as play goes on, and reading a whole one back with every count,
// code and length checked against what is left of the file.
#include <cmath>

#include "platform/Bytes.h"
#include "platform/Input.h"
#include "platform/Replay.h"

namespace sw {

namespace {

// The first eight bytes of a tape; the format's version follows as a single byte.
constexpr std::string_view kMagic = "SWREPLAY";
// Nothing longer than a hitch the clock would count (Time::kMaxFrameTime) runs, but a frame may say
// more; past this it is no frame at all.
constexpr double kLongestFrame = 3600;
// Fits in 32 bits, so readTape can narrow a tick rate that passed this limit without losing any of
// it.
constexpr std::uint32_t kMostTicksPerSecond = 1000000000;

constexpr std::uint8_t kPointerKinds = 3;
// One past the highest code getEvent accepts for a kind. Kinds that carry no code get 1, which
// lets through code 0 alone.
constexpr std::uint8_t codeLimit(InputEvent::Kind kind) {
    switch (kind) {
    case InputEvent::Kind::Key:
        return static_cast<std::uint8_t>(Key::Count);
    case InputEvent::Kind::Pointer:
        return kPointerKinds;
    case InputEvent::Kind::PadButton:
        return static_cast<std::uint8_t>(PadButton::Count);
    case InputEvent::Kind::PadAxis:
        return static_cast<std::uint8_t>(PadAxis::Count);
    default:
        return 1;
    }
}

// The order of these writes is the file format, and getStart must read in the same order. Changing
// one means changing the other, and TapeWriter::kVersion with them, or older tapes would be
// misread.
void putStart(ByteWriter& w, const ReplayStart& s) {
    w.text(s.scene);
    w.f32(s.time.delta);
    w.f32(s.time.unscaled);
    w.f32(s.time.timeScale);
    w.f64(s.time.gameTime);
    w.f64(s.time.realTime);
    w.varint(s.time.frames);
    w.varint(s.randoms.size());
    for (const Random::State& r : s.randoms) {
        w.u64(r.a);
        w.u64(r.b);
    }
    w.varint(s.worldSeed);
    // The flag tells a pending seed of 0 from no pending seed; the value is written either way, so
    // the layout does not vary.
    w.u8(s.pendingWorldSeed ? 1 : 0);
    w.varint(s.pendingWorldSeed.value_or(0));
    w.varint(s.classWide.size());
    for (const auto& [name, bytes] : s.classWide) {
        w.text(name);
        w.text(bytes);
    }
    w.text(s.profile);
    w.text(s.input);
    w.text(s.program);
}

bool getStart(ByteReader& r, ReplayStart& s) {
    s.scene = r.text();
    s.time.delta = r.f32();
    s.time.unscaled = r.f32();
    s.time.timeScale = r.f32();
    s.time.gameTime = r.f64();
    s.time.realTime = r.f64();
    s.time.frames = r.varint();
    // 16 is the size of one state in bytes, two u64s, so the count can be held against the bytes
    // that are left. Below, 2 is the least a class-wide field can take: a length for its name and
    // one for its bytes.
    s.randoms.resize(r.count(16));
    for (Random::State& st : s.randoms) {
        st.a = r.u64();
        st.b = r.u64();
    }
    s.worldSeed = r.varint();
    bool pending = r.u8() != 0;
    std::uint64_t next = r.varint();
    s.pendingWorldSeed = pending ? std::optional(next) : std::nullopt;
    s.classWide.resize(r.count(2));
    for (auto& [name, bytes] : s.classWide) {
        name = r.text();
        bytes = r.text();
    }
    s.profile = r.text();
    s.input = r.text();
    s.program = r.text();
    // Reads are not checked one by one: a failure sticks in the reader and is asked for once here.
    // A clock that is infinite or not a number is refused as well.
    return !r.failed() && std::isfinite(s.time.gameTime) && std::isfinite(s.time.realTime);
}

void putEvent(ByteWriter& w, const InputEvent& e) {
    // The kind sits in bits 0 to 2, down in bit 3 and the code from bit 4 up: kind 1, down, code 5
    // gives 1 + 8 + 80 = 89. Three bits hold eight kinds at most; a ninth would run into the down
    // bit.
    w.varint(static_cast<std::uint64_t>(e.kind) | std::uint64_t{e.down} << 3 | std::uint64_t{e.code} << 4);
    switch (e.kind) {
    case InputEvent::Kind::Key:
        break;
    case InputEvent::Kind::Pointer:
        w.svarint(e.id);
        w.f32(e.x);
        w.f32(e.y);
        break;
    case InputEvent::Kind::PadConnect:
    case InputEvent::Kind::PadDisconnect:
    case InputEvent::Kind::PadButton:
        w.svarint(e.id);
        break;
    case InputEvent::Kind::PadAxis:
        w.svarint(e.id);
        w.f32(e.x);
        break;
    case InputEvent::Kind::ScreenSize:
        w.f32(e.x);
        w.f32(e.y);
        break;
    case InputEvent::Kind::SafeInsets:
        w.f32(e.x);
        w.f32(e.y);
        w.f32(e.z);
        w.f32(e.w);
        break;
    case InputEvent::Kind::Count:
        break;
    }
}

// Undoes putEvent and must read the same fields for each kind. False means an unknown kind, a code
// past its limit or bytes that ran out; the event may then be half filled.
bool getEvent(ByteReader& r, InputEvent& e) {
    std::uint64_t tag = r.varint();
    if ((tag & 7) >= static_cast<std::uint64_t>(InputEvent::Kind::Count)) {
        return false;
    }
    e.kind = static_cast<InputEvent::Kind>(tag & 7);
    e.down = (tag >> 3) & 1;
    // Compared at full width, before the cast below: a code of 261 would otherwise wrap to 5 and
    // pass for a real one.
    if ((tag >> 4) >= codeLimit(e.kind)) {
        return false;
    }
    e.code = static_cast<std::uint8_t>(tag >> 4);
    switch (e.kind) {
    case InputEvent::Kind::Key:
        break;
    case InputEvent::Kind::Pointer:
        e.id = r.svarint();
        e.x = r.f32();
        e.y = r.f32();
        break;
    case InputEvent::Kind::PadConnect:
    case InputEvent::Kind::PadDisconnect:
    case InputEvent::Kind::PadButton:
        e.id = r.svarint();
        break;
    case InputEvent::Kind::PadAxis:
        e.id = r.svarint();
        e.x = r.f32();
        break;
    case InputEvent::Kind::ScreenSize:
        e.x = r.f32();
        e.y = r.f32();
        break;
    case InputEvent::Kind::SafeInsets:
        e.x = r.f32();
        e.y = r.f32();
        e.z = r.f32();
        e.w = r.f32();
        break;
    case InputEvent::Kind::Count:
        return false;
    }
    return !r.failed();
}

} // namespace

// The snapshot is written apart and then added as one text, so its length stands before it and
// readTape can confine getStart to exactly those bytes.
TapeWriter::TapeWriter(const ReplayStart& start, std::uint32_t ticksPerSecond)
    : ticksPerSecond_(ticksPerSecond) {
    ByteWriter w;
    w.append(kMagic);
    w.u8(kVersion);
    w.varint(ticksPerSecond_);
    ByteWriter snapshot;
    putStart(snapshot, start);
    w.text(snapshot.bytes());
    out_ = std::move(w.bytes());
}

// Adds one frame to the tape: a header, then the duration if it changed, the checksum if there is
// one, and the events. readTape takes them in this order.
void TapeWriter::frame(double seconds, std::span<const InputEvent> events,
                       std::optional<std::uint32_t> checksum) {
    ByteWriter w;
    bool sameDt = seconds == lastSeconds_;
    // Bit 0 says the duration is the last one's, bit 1 that a checksum follows, and the rest
    // counts the events. Three events, a checksum and the same duration make 12 + 2 + 1 = 15,
    // stored as 16: the added 1 keeps 0 free to mark the end of the frames.
    w.varint(((std::uint64_t{events.size()} << 2) | std::uint64_t{checksum.has_value()} << 1 | sameDt) + 1);
    if (!sameDt) {
        // Whole ticks when the duration is one, else its exact bits.
        double ticks = std::round(seconds * ticksPerSecond_);
        // Ticks are used only if dividing them again gives the very same double, so playback gets
        // the recorded duration exactly. At 1000 ticks a second 0.016 is 16 ticks, written as 32,
        // while a third of a second fails the test and goes out in full. A duration that is not a
        // number fails it too.
        if (ticks >= 0 && ticks < 1e15 && ticks / ticksPerSecond_ == seconds) {
            w.varint(static_cast<std::uint64_t>(ticks) << 1);
        } else {
            // Tick counts are shifted left and so are even; the odd 1 cannot be mistaken for one.
            w.varint(1);
            w.f64(seconds);
        }
        lastSeconds_ = seconds;
    }
    if (checksum) {
        w.u32(*checksum);
    }
    for (const InputEvent& e : events) {
        putEvent(w, e);
    }
    out_ += w.bytes();
    ++frames_;
}

// Works on a copy and leaves out_ open, so more frames can be added after a call and a later call
// gives the longer tape.
std::string TapeWriter::file(std::uint32_t finalChecksum, bool endsAtLoad) const {
    ByteWriter w;
    // A header of 0 ends the frames, since frame() never writes one.
    w.varint(0);
    w.varint(frames_);
    w.u32(finalChecksum);
    w.u8(endsAtLoad ? 1 : 0);
    std::string whole = out_ + w.bytes();
    Fnv32 digest;
    // The digest covers everything before it, the magic included, and takes the last four bytes of
    // the file.
    digest.add(whole);
    ByteWriter tail;
    tail.u32(digest.value());
    return whole + tail.bytes();
}

// Gives either a whole tape or the reason for refusing it, never part of one. The version is
// looked at before the digest, so a tape of another format is reported as that and not as damaged.
TapeRead readTape(std::string_view bytes, bool checkDigest) {
    auto refuse = [](std::string why) { return TapeRead{std::nullopt, std::move(why)}; };
    if (bytes.size() > kMaxTapeBytes + (1u << 20)) {
        return refuse("it is larger than any replay");
    }
    if (bytes.size() < kMagic.size() + 1 || bytes.substr(0, kMagic.size()) != kMagic) {
        return refuse("it is not a replay");
    }
    ByteReader r(bytes.substr(kMagic.size()));
    std::uint8_t version = r.u8();
    if (version != TapeWriter::kVersion) {
        return refuse("it is a replay of format " + std::to_string(version) +
                      ", and this build reads format " + std::to_string(TapeWriter::kVersion));
    }
    // With the magic this asks for 17 bytes, so the four of the digest, counted back from the end,
    // cannot overlap the magic or the version.
    if (bytes.size() < kMagic.size() + 9) {
        return refuse("it is cut short");
    }
    if (checkDigest) {
        ByteReader tail(bytes.substr(bytes.size() - 4));
        Fnv32 digest;
        digest.add(bytes.substr(0, bytes.size() - 4));
        if (tail.u32() != digest.value()) {
            return refuse("it is damaged or cut short (its check does not match)");
        }
    }
    Tape tape;
    std::uint64_t tps = r.varint();
    if (tps == 0 || tps > kMostTicksPerSecond) {
        return refuse("it is damaged (its tick rate is " + std::to_string(tps) + ")");
    }
    tape.ticksPerSecond = static_cast<std::uint32_t>(tps);
    std::size_t startLength = r.count();
    ByteReader start(r.take(startLength));
    if (r.failed() || !getStart(start, tape.start) || start.left() != 0) {
        return refuse("it is damaged (its start snapshot does not read)");
    }
    // No frame has given a duration yet: if the first one claims to repeat the last, this -1 fails
    // the range check below.
    double seconds = -1;
    for (;;) {
        std::uint64_t h = r.varint();
        if (r.failed()) {
            return refuse("it is cut short after frame " + std::to_string(tape.frames.size()));
        }
        if (h == 0) {
            break;
        }
        --h;
        Tape::Frame f;
        f.checked = (h >> 1) & 1;
        std::uint64_t count = h >> 2;
        // An event takes at least one byte, so a count above the bytes left must be wrong, and is
        // refused before the loop trusts it.
        if (count > r.left()) {
            return refuse("it is damaged (frame " + std::to_string(tape.frames.size()) + " counts " +
                          std::to_string(count) + " events past the end of the file)");
        }
        if ((h & 1) == 0) {
            std::uint64_t d = r.varint();
            // 1 announces the exact bits and an even number is twice the ticks: 32 at 1000 ticks a
            // second gives 16 / 1000 = 0.016. Other odd numbers are never written, so they fail
            // the reader.
            if (d == 1) {
                seconds = r.f64();
            } else if ((d & 1) == 0) {
                seconds = static_cast<double>(d >> 1) / tape.ticksPerSecond;
            } else {
                r.fail();
            }
        }
        // Put as a negation so that a duration that is not a number, for which both comparisons
        // are false, is refused too.
        if (!(seconds >= 0 && seconds <= kLongestFrame)) {
            return refuse("it is damaged (frame " + std::to_string(tape.frames.size()) + " has no duration)");
        }
        f.seconds = seconds;
        if (f.checked) {
            f.checksum = r.u32();
        }
        // The events of all frames lie in one list, and a frame keeps only its range: after a
        // first frame of 5 events, the second starts at 5.
        f.firstEvent = static_cast<std::uint32_t>(tape.events.size());
        f.eventCount = static_cast<std::uint32_t>(count);
        for (std::uint64_t i = 0; i < count; ++i) {
            InputEvent e;
            if (!getEvent(r, e)) {
                return refuse("it is damaged (an input event of frame " + std::to_string(tape.frames.size()) +
                              " does not read)");
            }
            tape.events.push_back(e);
        }
        if (r.failed()) {
            return refuse("it is cut short in frame " + std::to_string(tape.frames.size()));
        }
        tape.frames.push_back(f);
    }
    std::uint64_t frames = r.varint();
    tape.finalChecksum = r.u32();
    std::uint8_t endsAtLoad = r.u8();
    tape.endsAtLoad = endsAtLoad == 1;
    // The digest, dealt with above; it is read only to step past it, so that nothing may be left
    // over.
    r.u32();
    if (r.failed() || r.left() != 0 || endsAtLoad > 1) {
        return refuse("it is damaged (its end does not read)");
    }
    if (frames != tape.frames.size()) {
        return refuse("it is damaged (it says " + std::to_string(frames) + " frames and holds " +
                      std::to_string(tape.frames.size()) + ")");
    }
    return {std::move(tape), ""};
}

} // namespace sw
