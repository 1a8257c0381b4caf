/*
 * Stores a ship's path as evenly spaced samples, plays it back between them, and moves it to and
 * from a checksummed file. add() packs each pose into three 16-bit values and sample() unpacks
 * them, so a pose read back is rounded to those steps. at() blends the two samples around a
 * moment. toBytes() and fromBytes() must agree on the byte layout; save() and load() wrap them
 * with the file work, and failures come back as text rather than as exceptions of their own.
 */
#include "core/GhostTrack.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>

#include "platform/WholeFile.h"

namespace sw {

namespace {

constexpr std::uint8_t kMagic[4] = {'S', 'W', 'G', 'H'};
constexpr std::uint16_t kVersion = 1;
// Magic, version and count come first; the checksum closes the file.
constexpr std::size_t kLeadBytes = 10;
// Whole hundredths of a metre in 16 bits: a coordinate reaches 327.67 m either side of zero.
constexpr float kUnitsPerMetre = 100;
// A full circle in 16-bit steps, each about 0.0055 degrees.
constexpr float kTurn = 65536;

// Degrees from `from` to `to` the shorter way round, in [-180, 180).
float turnBetween(float from, float to) {
    // From 350 to 10 the remainder is -340, which the lines below turn into 20: a blend passes
    // through north instead of swinging back round.
    float d = std::fmod(to - from, 360.0f);
    if (d >= 180) {
        d -= 360;
    } else if (d < -180) {
        d += 360;
    }
    return d;
}

float wrapDegrees(float yaw) {
    float w = std::fmod(yaw, 360.0f);
    // fmod keeps the sign of its input, so -90 comes out as -90 and needs the added turn to become
    // 270.
    return w < 0 ? w + 360 : w;
}

std::int16_t toUnits(float metres) {
    float u = std::round(metres * kUnitsPerMetre);
    // NaN would pass through the clamp below, and casting it to an integer is undefined;
    // infinities are caught by the clamp.
    if (std::isnan(u)) {
        return 0;
    }
    return static_cast<std::int16_t>(std::clamp(u, -32767.0f, 32767.0f));
}

// FNV-1a over every byte before the checksum.
std::uint32_t checksum(std::span<const std::uint8_t> bytes) {
    std::uint32_t h = 2166136261u;
    for (std::uint8_t b : bytes) {
        h = (h ^ b) * 16777619u;
    }
    return h;
}

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    // Low byte first by shifting, so the file is the same whatever the machine's byte order:
    // 0x1234 is written as 34 12.
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

std::uint16_t get16(std::span<const std::uint8_t> in, std::size_t at) {
    // Reads two bytes without a bounds check; fromBytes settles the size before relying on it.
    return static_cast<std::uint16_t>(in[at] | in[at + 1] << 8);
}

std::uint32_t get32(std::span<const std::uint8_t> in, std::size_t at) {
    return get16(in, at) | static_cast<std::uint32_t>(get16(in, at + 2)) << 16;
}

GhostRead refused(std::string why) {
    return {std::nullopt, std::move(why)};
}

} // namespace

GhostPose blend(const GhostPose& a, const GhostPose& b, float t) {
    return {a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t, wrapDegrees(a.yaw + turnBetween(a.yaw, b.yaw) * t)};
}

bool GhostTrack::add(const GhostPose& pose) {
    if (full()) {
        return false;
    }
    float turn = std::isfinite(pose.yaw) ? std::round(wrapDegrees(pose.yaw) / 360.0f * kTurn) : 0;
    // A heading just under a full turn can round up to 65536, as 359.999 does; the remainder
    // brings it back to 0, the same direction.
    auto yaw = static_cast<std::uint16_t>(static_cast<std::uint32_t>(turn) % 65536u);
    samples_.push_back({toUnits(pose.x), toUnits(pose.z), yaw});
    return true;
}

double GhostTrack::duration() const {
    // The samples mark the ends of intervals, so n of them span n - 1 steps and a single one lasts
    // no time.
    return samples_.empty() ? 0.0 : static_cast<double>(samples_.size() - 1) / kSamplesPerSecond;
}

GhostPose GhostTrack::sample(std::size_t i) const {
    const Sample& s = samples_[i];
    return {s.x / kUnitsPerMetre, s.z / kUnitsPerMetre, s.yaw / kTurn * 360.0f};
}

GhostPose GhostTrack::at(double seconds) const {
    if (samples_.empty()) {
        return {};
    }
    // Moments before the start or past the end hold the first or last pose.
    double along = std::clamp(seconds * kSamplesPerSecond, 0.0, static_cast<double>(samples_.size() - 1));
    auto i = static_cast<std::size_t>(along);
    // The last sample has no successor to blend with, so it is returned as it is.
    if (i + 1 >= samples_.size()) {
        return sample(samples_.size() - 1);
    }
    return blend(sample(i), sample(i + 1), static_cast<float>(along - static_cast<double>(i)));
}

std::vector<std::uint8_t> GhostTrack::toBytes() const {
    std::vector<std::uint8_t> out(std::begin(kMagic), std::end(kMagic));
    out.reserve(kHeaderBytes + samples_.size() * kSampleBytes);
    // The layout is 10 leading bytes, 6 a sample and 4 of checksum, so two samples make 26 bytes.
    // Any change to it needs the same change in fromBytes and a new kVersion.
    put16(out, kVersion);
    put32(out, static_cast<std::uint32_t>(samples_.size()));
    for (const Sample& s : samples_) {
        put16(out, static_cast<std::uint16_t>(s.x));
        put16(out, static_cast<std::uint16_t>(s.z));
        put16(out, s.yaw);
    }
    // The checksum is computed before put32 appends it, so it does not cover itself.
    put32(out, checksum(out));
    return out;
}

GhostRead GhostTrack::fromBytes(std::span<const std::uint8_t> bytes) {
    // The length test comes first: the magic, version and count are read only once the bytes for
    // them are known to be there.
    if (bytes.size() < kHeaderBytes || !std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin())) {
        return refused("not a ghost track");
    }
    if (std::uint16_t version = get16(bytes, 4); version != kVersion) {
        return refused("a ghost track of version " + std::to_string(version) + ", this game reads version " +
                       std::to_string(kVersion));
    }
    std::uint32_t count = get32(bytes, 6);
    // Checked before the count is used to work out a size or reserve memory.
    if (count > kMaxSamples) {
        return refused("it holds " + std::to_string(count) + " samples, more than the " +
                       std::to_string(kMaxSamples) + " of 30 minutes");
    }
    // An exact match, so the sample loop below ends right at the checksum and reads nothing beyond
    // it.
    if (bytes.size() != kHeaderBytes + count * kSampleBytes) {
        return refused("it is cut short or has bytes past its end");
    }
    std::size_t end = bytes.size() - 4;
    if (checksum(bytes.first(end)) != get32(bytes, end)) {
        return refused("it is damaged (its checksum does not match)");
    }
    GhostTrack track;
    track.samples_.reserve(count);
    for (std::size_t at = kLeadBytes; at < end; at += kSampleBytes) {
        // The casts undo those of toBytes: a coordinate of -1 travels as 65535 and returns as -1.
        track.samples_.push_back({static_cast<std::int16_t>(get16(bytes, at)),
                                  static_cast<std::int16_t>(get16(bytes, at + 2)), get16(bytes, at + 4)});
    }
    return {std::move(track), ""};
}

std::string GhostTrack::save(const std::filesystem::path& file) const {
    std::vector<std::uint8_t> bytes = toBytes();
    std::string error = writeWholeFile(
        file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), Folder::MustExist);
    return error.empty() ? "" : "the ghost track: " + error;
}

GhostRead GhostTrack::load(const std::filesystem::path& file) {
    auto named = [&](const std::string& why) {
        return refused("the ghost track " + file.string() + ": " + why);
    };
    // With an error code the filesystem calls report trouble through it instead of throwing.
    std::error_code ec;
    // Only a regular file: a FIFO or a device would block or never end.
    if (!std::filesystem::is_regular_file(file, ec)) {
        return named(std::filesystem::exists(file, ec) ? "not a regular file" : "no such file");
    }
    std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        return named("cannot be read");
    }
    // The limit is applied before the buffer is allocated to the file's size.
    if (size > kMaxFileBytes) {
        return named("it is " + std::to_string(size) + " bytes, more than a track of 30 minutes");
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that shrank after its size was taken gives a short read, which is refused here.
    if (!in || in.gcount() != static_cast<std::streamsize>(bytes.size())) {
        return named("cannot be read");
    }
    GhostRead read = fromBytes(bytes);
    // A refusal from fromBytes knows only the bytes, so the file's name is put in front of its
    // reason.
    return read.track ? std::move(read) : named(read.error);
}

} // namespace sw
