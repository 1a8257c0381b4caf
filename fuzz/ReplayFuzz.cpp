// libFuzzer target for the replay tape reader. Whatever the bytes, readTape() must return either a tape
// or a one-line reason (and never crash, hang, leak or trip a sanitizer). The digest is not checked
// here, or almost no input would get past it; a tape that reads must be written again by TapeWriter
// into a file that reads back, digest and all, to the same frames and events.
//
//   scripts/fuzz [SECONDS] [JOBS] replay
#include "platform/Replay.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

void fail(const char* what) {
    std::fprintf(stderr, "replay fuzz: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    sw::TapeRead read = sw::readTape(bytes, false);
    if (!read.tape) {
        if (read.error.empty() || read.error.find('\n') != std::string::npos) {
            fail("a refusal that is not one line");
        }
        return 0;
    }
    const sw::Tape& tape = *read.tape;
    sw::TapeWriter writer(tape.start, tape.ticksPerSecond);
    for (const sw::Tape::Frame& f : tape.frames) {
        writer.frame(f.seconds, tape.eventsOf(f),
                     f.checked ? std::optional<std::uint32_t>(f.checksum) : std::optional<std::uint32_t>());
    }
    sw::TapeRead again = sw::readTape(writer.file(tape.finalChecksum, tape.endsAtLoad));
    if (!again.tape) {
        fail("a tape written again does not read");
    }
    if (again.tape->frames.size() != tape.frames.size() || again.tape->events != tape.events ||
        again.tape->start.classWide != tape.start.classWide ||
        again.tape->start.profile != tape.start.profile) {
        fail("a tape written again reads differently");
    }
    for (std::size_t i = 0; i < tape.frames.size(); ++i) {
        const sw::Tape::Frame& a = tape.frames[i];
        const sw::Tape::Frame& b = again.tape->frames[i];
        // NaN cannot pass the reader, so equal durations compare equal.
        if (a.seconds != b.seconds || a.checked != b.checked || (a.checked && a.checksum != b.checksum)) {
            fail("a frame written again reads differently");
        }
    }
    return 0;
}
