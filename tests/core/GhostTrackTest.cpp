// A ghost's track: what it keeps of a ship's path, where it puts the ghost between samples, and the
// file it is kept in, which a damaged or oversized copy must never get past.
#include <gtest/gtest.h>

#include <fstream>

#include "core/GhostTrack.h"
#include "support/Harness.h"

namespace sw {
namespace {

GhostTrack trackOf(std::initializer_list<GhostPose> poses) {
    GhostTrack t;
    for (const GhostPose& p : poses) {
        t.add(p);
    }
    return t;
}

void writeBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(GhostTrackTest, KeepsPosesToTheCentimetreAndReadsBackWhatItWrote) {
    // Headings past a turn and below zero come back in [0, 360); a place past what a sample holds
    // stays at its edge rather than wrapping to the other side of the sea.
    GhostTrack t =
        trackOf({{-27.004f, 13.456f, 45}, {39.99f, -39.99f, 370}, {0.5f, 0.25f, -90}, {500, -500, 0}});
    ASSERT_EQ(t.size(), 4u);
    EXPECT_DOUBLE_EQ(t.duration(), 0.3);
    EXPECT_NEAR(t.sample(0).x, -27.0f, 1e-4f);
    EXPECT_NEAR(t.sample(0).z, 13.46f, 1e-4f);
    EXPECT_NEAR(t.sample(1).yaw, 10, 0.01f);
    EXPECT_NEAR(t.sample(2).yaw, 270, 0.01f);
    EXPECT_NEAR(t.sample(3).x, 327.67f, 1e-3f);
    EXPECT_NEAR(t.sample(3).z, -327.67f, 1e-3f);

    std::filesystem::path dir = test::freshTempDir("ghost-track");
    ASSERT_EQ(t.save(dir / "best.ghost"), "");
    GhostRead read = GhostTrack::load(dir / "best.ghost");
    ASSERT_TRUE(read.track) << read.error;
    EXPECT_EQ(*read.track, t);
    EXPECT_EQ(std::filesystem::file_size(dir / "best.ghost"),
              GhostTrack::kHeaderBytes + 4 * GhostTrack::kSampleBytes);
    EXPECT_FALSE(std::filesystem::exists(dir / "best.ghost.part"));
    // An empty track is a track too (a run that ended in its first frame).
    ASSERT_EQ(GhostTrack{}.save(dir / "empty.ghost"), "");
    EXPECT_TRUE(GhostTrack::load(dir / "empty.ghost").track);
    std::filesystem::remove_all(dir);
}

TEST(GhostTrackTest, PlacesTheGhostBetweenSamplesTurningTheShorterWay) {
    struct Case {
        GhostPose from, to;
        double seconds;
        GhostPose expected;
    };
    const Case cases[] = {
        {{0, 0, 10}, {2, -4, 30}, 0.05, {1, -2, 20}},
        {{0, 0, 10}, {2, -4, 30}, 0.025, {0.5f, -1, 15}},
        // Across north both ways, and a half turn either way round lands on the same heading.
        {{0, 0, 350}, {0, 0, 10}, 0.05, {0, 0, 0}},
        {{0, 0, 10}, {0, 0, 350}, 0.075, {0, 0, 355}},
        {{0, 0, 300}, {0, 0, 80}, 0.05, {0, 0, 10}},
        // Before the first sample and past the last the ghost stands at the end.
        {{1, 2, 90}, {3, 4, 180}, -1, {1, 2, 90}},
        {{1, 2, 90}, {3, 4, 180}, 9, {3, 4, 180}},
    };
    for (const Case& c : cases) {
        GhostPose p = trackOf({c.from, c.to}).at(c.seconds);
        SCOPED_TRACE(c.seconds);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-3f);
        EXPECT_NEAR(p.yaw, c.expected.yaw, 0.02f);
    }
    // Between the third and fourth samples of a longer track, at its own rate.
    GhostTrack longer = trackOf({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    EXPECT_NEAR(longer.at(0.25).x, 2.5f, 1e-3f);
    EXPECT_FLOAT_EQ(GhostTrack{}.at(5).x, 0) << "an empty track stays at the origin";
}

TEST(GhostTrackTest, HoldsThirtyMinutesAndNoMore) {
    GhostTrack t;
    for (std::size_t i = 0; i < GhostTrack::kMaxSamples; ++i) {
        ASSERT_TRUE(t.add({static_cast<float>(i % 100), 0, 0}));
    }
    EXPECT_TRUE(t.full());
    EXPECT_FALSE(t.add({1, 1, 1}));
    EXPECT_EQ(t.size(), GhostTrack::kMaxSamples);
    EXPECT_DOUBLE_EQ(t.duration(), 30 * 60 - 0.1);
    EXPECT_EQ(t.toBytes().size(), GhostTrack::kMaxFileBytes);
    EXPECT_TRUE(GhostTrack::fromBytes(t.toBytes()).track) << "the largest track reads back";
}

TEST(GhostTrackTest, RefusesDamagedAndOversizedFilesWithTheReason) {
    const std::vector<std::uint8_t> good = trackOf({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}).toBytes();
    auto changed = [&](std::size_t at, std::uint8_t value) {
        std::vector<std::uint8_t> b = good;
        b[at] = value;
        return b;
    };
    // Claims more samples than 30 minutes, with the bytes to match, so only the bound stops it.
    std::vector<std::uint8_t> huge(GhostTrack::kHeaderBytes, 0);
    std::copy(good.begin(), good.begin() + 6, huge.begin());
    huge[6] = 0xff;
    huge[7] = 0xff;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* says;
    };
    const Case cases[] = {
        {"empty", {}, "not a ghost track"},
        {"another file", {'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "not a ghost track"},
        {"a newer version", changed(4, 2), "version 2"},
        {"a flipped bit in a sample", changed(12, good[12] ^ 0x10), "checksum"},
        {"a flipped bit in the checksum", changed(good.size() - 1, good.back() ^ 1), "checksum"},
        {"cut short", {good.begin(), good.end() - 3}, "cut short"},
        {"a count past its samples", changed(6, 4), "cut short"},
        {"more samples than 30 minutes", huge, "more than the 18000"},
    };
    for (const Case& c : cases) {
        GhostRead read = GhostTrack::fromBytes(c.bytes);
        EXPECT_FALSE(read.track) << c.what;
        EXPECT_NE(read.error.find(c.says), std::string::npos) << c.what << ": " << read.error;
    }

    // From files: the reason names the file; nothing larger than a full track is read at all.
    std::filesystem::path dir = test::freshTempDir("ghost-files");
    writeBytes(dir / "flipped.ghost", changed(12, good[12] ^ 0x10));
    writeBytes(dir / "big.ghost", std::vector<std::uint8_t>(GhostTrack::kMaxFileBytes + 1, 0));
    std::filesystem::create_directory(dir / "folder.ghost");
    struct FileCase {
        const char* name;
        const char* says;
    };
    for (const FileCase& c :
         {FileCase{"flipped.ghost", "checksum"}, FileCase{"big.ghost", "more than a track of 30 minutes"},
          FileCase{"folder.ghost", "not a regular file"}, FileCase{"missing.ghost", "no such file"}}) {
        GhostRead read = GhostTrack::load(dir / c.name);
        EXPECT_FALSE(read.track) << c.name;
        EXPECT_NE(read.error.find(c.says), std::string::npos) << read.error;
        EXPECT_NE(read.error.find((dir / c.name).string()), std::string::npos) << read.error;
        EXPECT_EQ(read.error.find('\n'), std::string::npos) << "one line";
    }
    // A save that cannot be written says so and leaves nothing behind.
    EXPECT_NE(GhostTrack{}.save(dir / "no-such-folder" / "x.ghost"), "");
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace sw
