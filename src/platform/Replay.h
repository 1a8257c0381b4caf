#pragma once
// Replays: what a stretch of play needs so that a fresh process plays it again frame for frame.
//
// A recording starts at a scene load (Runtime::onSceneLoad), where no object is alive, with a start
// snapshot: the clock, every random source, every class-wide field, the profile, the input devices
// and whatever the program adds of its own. Then, per frame, what Runtime::frame was given and every
// input report in order (Input::record). Now and then a checksum of the game's state rides along, so
// that a playback that no longer matches (another build, another platform, changed rules) is caught
// at that frame instead of playing on wrong.
//
// The tape file: "SWREPLAY", a version byte, the tick rate, the snapshot, the frames as varints, an
// end mark with the frame count and the final checksum, and a digest of all that. readTape() checks
// all of it before anything plays, so a damaged file is refused whole, in one line.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/InputEvent.h"
#include "platform/Random.h"
#include "platform/Time.h"

namespace sw {

class Runtime;

struct ReplayStart {
    std::string scene;
    Time::State time;
    std::vector<Random::State> randoms;
    // The sea in play and the one set for the next (Runtime::worldSeed, pendingWorldSeed).
    std::uint64_t worldSeed = 0;
    std::optional<std::uint64_t> pendingWorldSeed;
    // Each class-wide field by name, in its codec's bytes.
    std::vector<std::pair<std::string, std::string>> classWide;
    // The profile's document (Prefs::document).
    std::string profile;
    // Input::save.
    std::string input;
    // The program's own state, opaque here.
    std::string program;
};

// The runtime as it stands, about to build `scene` (call it from the scene-load hook).
ReplayStart captureStart(Runtime& runtime, std::string_view scene, std::string program = {});
// Puts the clock, the random sources, the class-wide fields and the input devices back as they were
// captured; the profile is the caller's (it decides which store plays). "" or why it cannot: a
// snapshot from a build with other fields or other random sources. On failure, part of the state
// may have changed: a caller that must go on restores its own capture.
std::string applyStart(Runtime& runtime, const ReplayStart& start);

// The game's state in 32 bits: every class-wide field, the random sources, and the placement, active
// flag and velocities of every scene object that is not UI (the UI follows from the rest, and a
// replay's own controls sit among it).
std::uint32_t stateChecksum(Runtime& runtime);

struct Tape {
    struct Frame {
        // What Runtime::frame was given.
        double seconds = 0;
        std::uint32_t firstEvent = 0, eventCount = 0;
        // The checksum of the state just before this frame's step, when the tape holds one.
        bool checked = false;
        std::uint32_t checksum = 0;
    };
    // What a frame's duration is counted in (60 for fixed 1/60 s steps, a million on the real clock).
    std::uint32_t ticksPerSecond = 1000000;
    ReplayStart start;
    std::vector<Frame> frames;
    std::vector<InputEvent> events;
    // The checksum after the last frame; or, when `endsAtLoad`, at the scene load during it that
    // ended the recording.
    std::uint32_t finalChecksum = 0;
    bool endsAtLoad = false;

    std::span<const InputEvent> eventsOf(const Frame& f) const {
        return {events.data() + f.firstEvent, f.eventCount};
    }
};

class TapeWriter {
public:
    static constexpr std::uint8_t kVersion = 1;
    TapeWriter(const ReplayStart& start, std::uint32_t ticksPerSecond);
    // Appends one frame: its duration, its input reports, and optionally the checksum before it.
    void frame(double seconds, std::span<const InputEvent> events, std::optional<std::uint32_t> checksum);
    // The whole file as it stands, closed with the checksum of the state now: after the last frame,
    // or at a scene load during it (`endsAtLoad`).
    std::string file(std::uint32_t finalChecksum, bool endsAtLoad = false) const;
    std::size_t size() const { return out_.size(); }
    std::uint64_t frames() const { return frames_; }

private:
    std::string out_;
    std::uint32_t ticksPerSecond_;
    std::uint64_t frames_ = 0;
    double lastSeconds_ = -1;
};

struct TapeRead {
    std::optional<Tape> tape;
    // One line: what is wrong with the file.
    std::string error;
};
// Reads and checks a whole tape file. `checkDigest` false skips only the digest (the fuzzer, which
// would otherwise never get past it).
TapeRead readTape(std::string_view bytes, bool checkDigest = true);

// The most a tape file may hold; a sitting stops recording there.
constexpr std::size_t kMaxTapeBytes = 8u << 20;

} // namespace sw
