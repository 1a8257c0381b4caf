// Replays: a recorded stretch of play, with every kind of input, plays again in a fresh runtime to the
// same state and the same summary; a damaged tape is refused; one that stops matching the game says
// where; the player's profile is never touched by a playback; the shelf keeps the newest five.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "app/Autopilot.h"
#include "app/GamepadControls.h"
#include "app/PlaySummary.h"
#include "app/Replay.h"
#include "core/ProfileKeys.h"
#include "platform/Bytes.h"
#include "platform/Gamepad.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/Replay.h"
#include "platform/WholeFile.h"
#include "support/Harness.h"

namespace sw {
namespace {

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Recorded {
    std::string tape;
    std::string summary;
    std::uint32_t checksum = 0;
    std::filesystem::path profile;
};

// The autopilot plays from the menu while a player's hands join in: W held for a while, a pad plugged
// in whose stick steers and whose buttons pause and resume. Frames last `dts` in turn.
Recorded record(std::uint64_t seed, const std::vector<double>& dts, std::uint32_t ticksPerSecond,
                int frames) {
    test::Harness h({.seed = seed});
    PlaySummary summary(h.runtime());
    GamepadControls pad(h.runtime());
    std::filesystem::path file = test::freshTempDir("replay") / "run.swreplay";
    ReplayRecorder recorder(h.runtime(), {&summary, &pad},
                            {.wholeRun = file, .ticksPerSecond = ticksPerSecond});
    h.runtime().onSceneLoad([&recorder](const std::string& name) { recorder.sceneLoad(name); });
    h.load("Menu");
    Autopilot bot(h.runtime());
    Input& input = h.runtime().input();
    for (int i = 0; i < frames; ++i) {
        // The hands, by frame.
        if (i == 1500) {
            input.setKey(Key::W, true);
            input.gamepad().connect(3);
        } else if (i == 1800) {
            input.setKey(Key::W, false);
            input.gamepad().setAxisYDown(3, PadAxis::LeftX, 0.9f);
        } else if (i == 2100) {
            input.gamepad().setAxisYDown(3, PadAxis::LeftX, 0);
            input.gamepad().setButton(3, PadButton::Start, true);
        } else if (i == 2102) {
            input.gamepad().setButton(3, PadButton::Start, false);
        } else if (i == 2160) {
            input.gamepad().setButton(3, PadButton::East, true);
        } else if (i == 2162) {
            input.gamepad().setButton(3, PadButton::East, false);
            input.setScreenSize({1600, 900});
        }
        recorder.unrecorded([&pad] { pad.beforeFrame(); });
        summary.beforeFrame();
        bot.beforeFrame();
        h.runtime().frame(dts[static_cast<std::size_t>(i) % dts.size()]);
        recorder.afterFrame();
    }
    EXPECT_EQ(recorder.finish(), "");
    EXPECT_EQ(h.runtime().programmerErrors(), 0);
    return {readAll(file), summary.text(), stateChecksum(h.runtime()), h.profilePath()};
}

struct Played {
    std::string summary;
    std::string mismatch;
    std::uint32_t checksum = 0;
    std::size_t frames = 0;
};

Played play(const Tape& tape) {
    // Another seed and another profile: the tape's own must win.
    test::Harness h({.seed = 999});
    h.runtime().prefs().setInt(keys::kCoin, 12345);
    PlaySummary summary(h.runtime());
    GamepadControls pad(h.runtime());
    TapePlayer player(h.runtime(), tape, {&summary, &pad});
    h.runtime().onSceneLoad([&player](const std::string& name) { player.sceneLoad(name); });
    EXPECT_EQ(player.begin(), "");
    while (player.step()) {
    }
    h.runtime().onSceneLoad(nullptr);
    return {summary.text(), player.mismatch(), stateChecksum(h.runtime()), player.frame()};
}

Tape readOrFail(const std::string& bytes) {
    TapeRead read = readTape(bytes);
    EXPECT_TRUE(read.tape) << read.error;
    return read.tape ? std::move(*read.tape) : Tape{};
}

// The same tape written again with a change made to it.
std::string rewritten(const Tape& tape) {
    TapeWriter w(tape.start, tape.ticksPerSecond);
    for (const Tape::Frame& f : tape.frames) {
        w.frame(f.seconds, tape.eventsOf(f),
                f.checked ? std::optional<std::uint32_t>(f.checksum) : std::optional<std::uint32_t>());
    }
    return w.file(tape.finalChecksum, tape.endsAtLoad);
}

const std::vector<double> kFixed{1.0 / 60};
// A window on the real clock, counted in whole microseconds: 60 and 144 Hz, a dropped frame, a hitch
// longer than the clock counts, one that is nothing at all.
const std::vector<double> kWindowClock{0.016667, 0.006944, 0.033334, 0.016001, 0.25, 0.015999, 0, 0.008333};

TEST(ReplayTest, ARecordedRunWithKeysPointersAndAPadPlaysAgainToTheSameStateAndSummary) {
    struct Case {
        const char* name;
        const std::vector<double>& dts;
        std::uint32_t ticks;
    };
    for (const Case& c : {Case{"fixed 1/60 s", kFixed, 60}, Case{"window clock", kWindowClock, 1000000}}) {
        SCOPED_TRACE(c.name);
        Recorded live = record(3, c.dts, c.ticks, 2700);
        Tape tape = readOrFail(live.tape);
        ASSERT_EQ(tape.frames.size(), 2700u);
        // The pad's presses, the keys, the resize and the bot's fingers are all on it.
        std::set<InputEvent::Kind> kinds;
        for (const InputEvent& e : tape.events) {
            kinds.insert(e.kind);
        }
        EXPECT_EQ(kinds,
                  (std::set<InputEvent::Kind>{InputEvent::Kind::Key, InputEvent::Kind::Pointer,
                                              InputEvent::Kind::PadConnect, InputEvent::Kind::PadButton,
                                              InputEvent::Kind::PadAxis, InputEvent::Kind::ScreenSize}));
        Played again = play(tape);
        EXPECT_EQ(again.mismatch, "");
        EXPECT_EQ(again.frames, 2700u);
        EXPECT_EQ(again.summary, live.summary);
        EXPECT_EQ(again.checksum, live.checksum);
    }
}

TEST(ReplayTest, APlaybackThatStopsMatchingTheGameStopsThereAndSaysWhere) {
    Tape tape = readOrFail(record(5, kFixed, 60, 700).tape);
    struct Case {
        const char* name;
        std::function<void(Tape&)> change;
        std::size_t stopsAt;
    };
    const Case cases[] = {
        // A rules change seen as a start value that is not what this game would have.
        {"a class-wide start value",
         [](Tape& t) {
             for (auto& [name, bytes] : t.start.classWide) {
                 if (name == "MapMaximum") {
                     ByteWriter w;
                     w.f32(30);
                     bytes = w.bytes();
                 }
             }
         },
         60},
        {"a checksum on the way", [](Tape& t) { t.frames[360].checksum ^= 1; }, 360},
        {"the final checksum", [](Tape& t) { t.finalChecksum ^= 1; }, 700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tape changed = tape;
        c.change(changed);
        Played again = play(readOrFail(rewritten(changed)));
        EXPECT_EQ(again.frames, c.stopsAt);
        EXPECT_NE(again.mismatch.find("stops matching the game at"), std::string::npos) << again.mismatch;
        EXPECT_NE(again.mismatch.find("(frame " + std::to_string(c.stopsAt) + ")"), std::string::npos)
            << again.mismatch;
    }
}

TEST(ReplayTest, ADamagedTapeIsRefusedInOneLineWhateverIsWrongWithIt) {
    const std::string good = record(7, kWindowClock, 1000000, 400).tape;
    ASSERT_TRUE(readTape(good).tape);
    auto refused = [](const std::string& bytes, bool digest) {
        TapeRead r = readTape(bytes, digest);
        return !r.tape && !r.error.empty() && r.error.find('\n') == std::string::npos;
    };
    EXPECT_TRUE(refused("", true));
    EXPECT_TRUE(refused("SWREPLAY", true));
    EXPECT_TRUE(refused("not a replay at all, just text", true));
    std::string otherVersion = good;
    otherVersion[8] = 9;
    EXPECT_NE(readTape(otherVersion).error.find("format 9"), std::string::npos);
    // Cut anywhere, or with any one byte changed, it is refused; without the digest to catch it, the
    // reader still never reads past the file (the sanitizers watch) and refuses every cut.
    for (std::size_t n = 0; n < good.size(); n += 1 + n / 16) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(refused(good.substr(0, n), true));
        EXPECT_TRUE(refused(good.substr(0, n), false));
    }
    for (std::size_t at = 0; at < good.size(); at += 1 + at / 32) {
        SCOPED_TRACE(at);
        for (int bit : {0, 3, 7}) {
            std::string flipped = good;
            flipped[at] = static_cast<char>(flipped[at] ^ (1 << bit));
            EXPECT_TRUE(refused(flipped, true));
            readTape(flipped, false);
        }
    }
}

TEST(ReplayTest, PlayingATapeNeverTouchesTheProfileItReplaced) {
    Recorded live = record(2, kFixed, 60, 900);
    Tape tape = readOrFail(live.tape);
    test::Harness h({.seed = 1});
    Prefs& mine = h.runtime().prefs();
    mine.setInt(keys::kCoin, 777);
    mine.save();
    const std::string before = readAll(h.profilePath());
    TapePlayer player(h.runtime(), tape, {});
    h.runtime().onSceneLoad([&player](const std::string& name) { player.sceneLoad(name); });
    ASSERT_EQ(player.begin(), "");
    while (player.step()) {
    }
    h.runtime().onSceneLoad(nullptr);
    EXPECT_EQ(player.mismatch(), "");
    // The tape played against its own profile, which the game saved as it went.
    EXPECT_EQ(h.runtime().prefs().file(), std::filesystem::path());
    std::unique_ptr<Prefs> back = player.takeReplacedProfile();
    ASSERT_TRUE(back);
    EXPECT_EQ(back.get(), &mine);
    EXPECT_EQ(back->getInt(keys::kCoin, 0), 777);
    EXPECT_EQ(readAll(h.profilePath()), before);
    h.runtime().swapPrefs(std::move(back));
}

// A game killed outright keeps what was last written: every 30 s of play, and the stretch before a
// sitting grew to its cap. Each of those files plays back, matching, to where it ends.
TEST(ReplayTest, ASittingIsWrittenAsItGoesAndStopsAtItsCapEachFilePlayable) {
    struct Case {
        const char* name;
        std::size_t cap;
        int frames;
    };
    for (const Case& c :
         {Case{"written every 30 s", kMaxTapeBytes, 40 * 60}, Case{"stopped at its cap", 4000, 900}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::path kept;
        {
            test::Harness h({.seed = 6});
            GamepadControls pad(h.runtime());
            ReplayShelf shelf = ReplayShelf::besideProfile(h.profilePath());
            ReplayRecorder recorder(h.runtime(), {nullptr, &pad},
                                    {.shelf = shelf, .ticksPerSecond = 60, .cap = c.cap});
            h.runtime().onSceneLoad([&recorder](const std::string& name) { recorder.sceneLoad(name); });
            h.load("Game");
            for (int i = 0; i < c.frames; ++i) {
                // A finger that never rests: a few bytes of the tape every frame.
                h.pushJoystick({(i % 40) / 40.0f - 0.5f, 1});
                recorder.unrecorded([&pad] { pad.beforeFrame(); });
                h.runtime().frame(test::Harness::kFrame);
                recorder.afterFrame();
            }
            ASSERT_TRUE(shelf.latest());
            // Taken before the recorder ends, as a kill would leave it.
            kept = test::freshTempDir("kept") / "kept.swreplay";
            std::filesystem::copy_file(*shelf.latest(), kept);
            h.runtime().onSceneLoad(nullptr);
        }
        Tape tape = readOrFail(readAll(kept));
        EXPECT_GE(tape.frames.size(), c.cap == kMaxTapeBytes ? 30u * 60 : 60u);
        EXPECT_LT(tape.frames.size(), static_cast<std::size_t>(c.frames));
        Played again = play(tape);
        EXPECT_EQ(again.mismatch, "");
        EXPECT_EQ(again.frames, tape.frames.size());
    }
}

TEST(ReplayTest, TheShelfKeepsTheNewestFiveSittings) {
    std::filesystem::path profile = test::freshTempDir("shelf") / "profile.json";
    ReplayShelf shelf = ReplayShelf::besideProfile(profile);
    EXPECT_EQ(shelf.folder(), profile.parent_path() / "replays");
    EXPECT_FALSE(shelf.latest());
    std::vector<std::filesystem::path> made;
    for (int i = 0; i < 8; ++i) {
        made.push_back(shelf.nextName());
        ASSERT_EQ(writeWholeFile(made.back(), "x"), "");
        shelf.prune();
    }
    EXPECT_EQ(shelf.recordings(), std::vector<std::filesystem::path>(made.end() - 5, made.end()));
    EXPECT_EQ(shelf.latest(), made.back());
    // What a write killed half-way left goes too.
    std::filesystem::path leftover = made.back().string() + ".tmp-4242";
    ASSERT_EQ(writeWholeFile(leftover, "half"), "");
    shelf.prune();
    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_EQ(shelf.recordings().size(), 5u);
}

} // namespace
} // namespace sw
