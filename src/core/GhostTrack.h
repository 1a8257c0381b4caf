#pragma once
// A ghost's track: where a ship was on the water and which way it headed, sampled at a fixed rate in
// game time, so that a run can be sailed again beside the player without touching play. Positions are
// kept in whole centimetres and headings in 1/65536 of a turn, six bytes a sample, at most 30 minutes
// of them. The file form is a magic, a version, the count, the samples and a checksum, little-endian.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sw {

// A ship's place on the sea plane (world x and z, metres) and its heading (yaw degrees, [0, 360)).
struct GhostPose {
    float x = 0, z = 0;
    float yaw = 0;
};

// Between `a` and `b` at t in [0, 1], the heading turning the shorter way round.
GhostPose blend(const GhostPose& a, const GhostPose& b, float t);

struct GhostRead;

class GhostTrack {
public:
    static constexpr int kSamplesPerSecond = 10;
    static constexpr std::size_t kMaxSamples = 30 * 60 * kSamplesPerSecond;
    // The file's fixed part (magic, version, count, checksum) and the bytes of one sample.
    static constexpr std::size_t kHeaderBytes = 14;
    static constexpr std::size_t kSampleBytes = 6;
    static constexpr std::size_t kMaxFileBytes = kHeaderBytes + kMaxSamples * kSampleBytes;

    // Appends `pose` as the sample at size() / kSamplesPerSecond seconds; a position beyond what a
    // sample holds (over 327 m out) is kept at its edge. False, and nothing added, once the track is full.
    bool add(const GhostPose& pose);
    std::size_t size() const { return samples_.size(); }
    bool empty() const { return samples_.empty(); }
    bool full() const { return samples_.size() >= kMaxSamples; }
    // Game seconds from the first sample to the last.
    double duration() const;
    // Sample `i` as kept (to the centimetre and the 65536th of a turn).
    GhostPose sample(std::size_t i) const;
    // Where the track is `seconds` after its first sample, between the samples either side; before the
    // first sample the first, past the last the last. An empty track stays at the origin, heading 0.
    GhostPose at(double seconds) const;

    // The file form, and a track read back from one; a damaged or oversized one gives the reason.
    std::vector<std::uint8_t> toBytes() const;
    static GhostRead fromBytes(std::span<const std::uint8_t> bytes);
    // Writes the file beside `file` and renames it into place once it is whole; "" or what failed.
    std::string save(const std::filesystem::path& file) const;
    // Reads a regular file of at most kMaxFileBytes; the error names the file.
    static GhostRead load(const std::filesystem::path& file);

    bool operator==(const GhostTrack&) const = default;

private:
    struct Sample {
        std::int16_t x = 0, z = 0;
        std::uint16_t yaw = 0;
        bool operator==(const Sample&) const = default;
    };
    std::vector<Sample> samples_;
};

// A track read from bytes or a file, or why there is none (one line, for the log).
struct GhostRead {
    std::optional<GhostTrack> track;
    std::string error;
};

} // namespace sw
