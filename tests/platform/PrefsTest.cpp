/*
 * Checks the key-value profile store against real files: what reads return before and after a
 * save, what opening makes of damaged or odd files, and when a save is refused. A typical test
 * puts bytes on disk or saves through one store, then opens the same path in a second store, so
 * that values are known to have come from the file and not from memory. Results are judged by the
 * open status, the captured log and the names and bytes left in the test's own folder. Tests about
 * sudden death fork a child, wait on a pipe until it is at work, and kill it. Order matters in the
 * tests that make a folder read-only: they restore its mode before asserting, so that the folder
 * can be removed afterwards.
 */
#include "platform/Prefs.h"

#include "platform/Log.h"
#include "support/Harness.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#ifndef __EMSCRIPTEN__
#include <sys/inotify.h>
#include <sys/prctl.h>
#endif
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace sw {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing file fails a comparison with
// expected text instead of raising an error of its own.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole file. The folder must exist already, since a stream creates files but not
// directories; the stream closes on return, so the bytes are there for the next open.
void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Every file in `dir` whose name starts with `prefix`.
std::vector<fs::path> filesStartingWith(const fs::path& dir, const std::string& prefix) {
    // The order of a directory listing is unspecified, so callers look at the number of matches
    // and not at their positions.
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        // Searching backwards from position 0 can match only at the very start of the name.
        // "profile.json" therefore also finds "profile.json.tmp-Ab12Cd", but not
        // "other.json.tmp-Ab12Cd".
        if (entry.path().filename().string().rfind(prefix, 0) == 0) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// Gives a test a folder named after it and a captured log. The framework builds a new fixture for
// each test, so neither files nor error counts carry over from one test to the next.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = test::freshTempDir(std::string("saltwind-prefs-") + info->name());
        // Tests read the log back through lines(), contains() and errorCount(), so it is set up
        // before a store can write to it.
        log_.capture(true);
        log_.echo(false);
    }
    void TearDown() override {
        // The overload with an error code keeps a failed cleanup from throwing out of the
        // teardown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // "profile.json" in a folder of its own for case `index` of a table.
    fs::path caseProfile(int index) const {
        // A numbered folder keeps the copies and temporary files of one case out of the directory
        // counts of the next.
        const fs::path dir = dir_ / std::to_string(index);
        fs::create_directories(dir);
        return dir / "profile.json";
    }

    fs::path dir_;
    Log log_;
};

// The same steps run on a store that was never opened and on one with a file behind it, since
// callers must see no difference between them before a save.
TEST_F(PrefsTest, ReadsGiveTheDefaultUntilWrittenAndWritesShowAtOnce) {
    Prefs memory;
    Prefs onDisk;
    ASSERT_EQ(onDisk.open(dir_ / "profile.json", &log_), ProfileOpen::Fresh);
    for (Prefs* prefs : {&memory, &onDisk}) {
        EXPECT_EQ(prefs->getInt("Coin", 7), 7);
        EXPECT_EQ(prefs->getString("Sail", "White"), "White");

        prefs->setInt("Coin", 200);
        prefs->setString("Sail", "Red");
        EXPECT_EQ(prefs->getInt("Coin", 7), 200);
        EXPECT_EQ(prefs->getString("Sail", "White"), "Red");

        prefs->setInt("Coin", -3);
        EXPECT_EQ(prefs->getInt("Coin", 7), -3);
        // "Coins" differs from the stored "Coin" by one letter at the end: a lookup must match the
        // whole key, not a prefix.
        EXPECT_EQ(prefs->getInt("Coins", 7), 7);
    }
    // The in-memory store succeeds at saving without a file.
    EXPECT_TRUE(memory.file().empty());
    EXPECT_TRUE(memory.save());
    EXPECT_EQ(memory.getInt("Coin", 7), -3);
    EXPECT_EQ(log_.errorCount(), 0);
}

// Types are not converted: the text "200" does not read as the number 200, nor the number 1 as a
// text. The checks run on the writing store and on a reopened one, so the type must survive the
// file as well.
TEST_F(PrefsTest, KeyOfTheOtherTypeReadsAsTheReadersDefault) {
    const fs::path file = dir_ / "profile.json";
    Prefs prefs;
    prefs.open(file, &log_);
    prefs.setString("Coin", "200");
    prefs.setInt("Sail", 1);
    // A key rewritten with the other type keeps only the new one.
    prefs.setInt("Flag", 5);
    prefs.setString("Flag", "Jolly");
    ASSERT_TRUE(prefs.save());

    Prefs reopened;
    ASSERT_EQ(reopened.open(file, &log_), ProfileOpen::Loaded);
    for (const Prefs* p : {&prefs, &reopened}) {
        EXPECT_EQ(p->getInt("Coin", 9), 9);
        EXPECT_EQ(p->getString("Coin", "none"), "200");
        EXPECT_EQ(p->getString("Sail", "none"), "none");
        EXPECT_EQ(p->getInt("Sail", 9), 1);
        EXPECT_EQ(p->getInt("Flag", 9), 9);
        EXPECT_EQ(p->getString("Flag", "none"), "Jolly");
    }
}

// Saves twice to the same path, with one key changed in between, then compares everything in a
// second store. The second save must replace the first, not merge with it or fail because the file
// exists.
TEST_F(PrefsTest, SavedValuesReadBackInANewStore) {
    struct IntCase {
        std::string key;
        int value;
    };
    struct TextCase {
        std::string key;
        std::string value;
    };
    // Both ends of the int range, zero and the empty key are ordinary entries and must come back
    // exactly.
    const std::vector<IntCase> ints = {
        {"Coin", 200}, {"Zero", 0}, {"Debt", -1}, {"Max", INT_MAX}, {"Min", INT_MIN}, {"", 42},
    };
    // These need care in JSON: quotes and backslashes, control characters that must be escaped, an
    // empty text that must not read as absent, and UTF-8 characters of two, three and four bytes.
    const std::vector<TextCase> texts = {
        {"Sail", "White"},
        {"Empty", ""},
        {"Quoted", "a \"b\" \\c\\ /d/"},
        {"Lines", "one\ntwo\tthree\r\x01"},
        {"Unicode", "Kapit\xC3\xA4n \xE2\x9A\x93 \xF0\x9F\x8C\x8A"},
        {"Key with spaces \xC3\xA9", "x"},
    };
    // The directory does not exist yet: the first save makes it.
    const fs::path file = dir_ / "deep" / "er" / "profile.json";
    Prefs prefs;
    ASSERT_EQ(prefs.open(file, &log_), ProfileOpen::Fresh);
    prefs.setInt("Replaced", 1);
    ASSERT_TRUE(prefs.save());
    for (const auto& c : ints) {
        prefs.setInt(c.key, c.value);
    }
    for (const auto& c : texts) {
        prefs.setString(c.key, c.value);
    }
    prefs.setInt("Replaced", 2);
    ASSERT_TRUE(prefs.save());

    Prefs reopened;
    ASSERT_EQ(reopened.open(file, &log_), ProfileOpen::Loaded);
    for (const auto& c : ints) {
        // The default 12345 is none of the values in the table, so a key lost on the way cannot
        // pass by falling back to it.
        EXPECT_EQ(reopened.getInt(c.key, 12345), c.value) << "key \"" << c.key << "\"";
    }
    for (const auto& c : texts) {
        EXPECT_EQ(reopened.getString(c.key, "absent"), c.value) << "key \"" << c.key << "\"";
    }
    EXPECT_EQ(reopened.getInt("Replaced", 0), 2);
    EXPECT_EQ(log_.errorCount(), 0);
    // A successful save leaves no temporary file beside the profile.
    EXPECT_TRUE(filesStartingWith(file.parent_path(), "profile.json.tmp").empty());
}

TEST_F(PrefsTest, LoadsAHandWrittenProfile) {
    const fs::path file = dir_ / "profile.json";
    // The spacing and line break differ from what a save writes, so loading must not depend on the
    // store's own layout. The two limits here are the last integers that load; one step further
    // out is refused in the corrupt profile test.
    writeBytes(file, R"({"version": 1, "values": {"Coin": 200, "Sail": "White",
                         "Max": 2147483647, "Min": -2147483648}})");
    Prefs prefs;
    ASSERT_EQ(prefs.open(file, &log_), ProfileOpen::Loaded);
    EXPECT_EQ(prefs.getInt("Coin", 0), 200);
    EXPECT_EQ(prefs.getString("Sail", ""), "White");
    EXPECT_EQ(prefs.getInt("Max", 0), INT_MAX);
    EXPECT_EQ(prefs.getInt("Min", 0), INT_MIN);
    EXPECT_EQ(log_.errorCount(), 0);
}

TEST_F(PrefsTest, TextThatIsNotUtf8StillSavesAndLoads) {
    const fs::path file = dir_ / "profile.json";
    Prefs prefs;
    prefs.open(file, &log_);
    // The bytes FF and FE never occur in UTF-8, so this text cannot go into a JSON document
    // unchanged.
    prefs.setString("Name", "Bad\xFF\xFEName");
    prefs.setInt("Coin", 5);
    ASSERT_TRUE(prefs.save());

    Prefs reopened;
    ASSERT_EQ(reopened.open(file, &log_), ProfileOpen::Loaded);
    EXPECT_EQ(reopened.getInt("Coin", 0), 5);
    // Only a non-empty text is asked for, because the bad bytes cannot come back as they were. The
    // save must succeed and the other key must be intact.
    EXPECT_NE(reopened.getString("Name", ""), "");
}

// A killed process needs processes: not in the web build, whose tests run as one WebAssembly module.
#ifndef __EMSCRIPTEN__
// Two complete value sets the saving child alternates between; the blob makes each write long enough for a
// kill to land inside it.
struct ValueSet {
    std::string sail;
    // The integer keys hold base + i: 0 to 63 in one set and -100000 to -99937 in the other. The
    // ranges do not overlap, so a single number from the wrong set gives a mix away.
    int base;
    char fill;
};
const ValueSet kSetA = {"White", 0, 'a'};
const ValueSet kSetB = {"Red", -100000, 'b'};
constexpr int kIntKeys = 64;
// Half of the 1 MiB that open() accepts. A blob of the full megabyte would make the saves fail
// instead of making them slow.
constexpr std::size_t kBlobSize = 512 * 1024;

// Both sets use the same keys, so applying one overwrites the other completely and nothing of the
// earlier set should remain in the next save.
void apply(Prefs& prefs, const ValueSet& set) {
    prefs.setString("Sail", set.sail);
    for (int i = 0; i < kIntKeys; ++i) {
        prefs.setInt("Int" + std::to_string(i), set.base + i);
    }
    prefs.setString("Blob", std::string(kBlobSize, set.fill));
}

// Which set `prefs` holds, completely and exactly; nothing when it holds neither or a mix.
std::optional<char> heldSet(const Prefs& prefs) {
    // Compares the store with each set in turn and answers with that set's fill letter. Keys
    // outside the sets are ignored, so a profile with a further key still counts as whole.
    for (const ValueSet* set : {&kSetA, &kSetB}) {
        bool all = prefs.getString("Sail", "") == set->sail &&
                   prefs.getString("Blob", "") == std::string(kBlobSize, set->fill);
        for (int i = 0; all && i < kIntKeys; ++i) {
            // INT_MIN stands for a missing key: no base + i in either set comes near it, so an
            // absent integer counts as a mismatch. The loop ends at the first one.
            all = prefs.getInt("Int" + std::to_string(i), INT_MIN) == set->base + i;
        }
        if (all) {
            return set->fill;
        }
    }
    return std::nullopt;
}

// Kills and reaps a forked child however the test leaves the scope, so that a failed assertion never
// leaves a saving loop running.
struct ChildGuard {
    pid_t pid = -1;
    ~ChildGuard() {
        // Zero and -1 must not reach kill(): there they mean the caller's process group and every
        // process it may signal. Zero is what fork() returns in the child, and -1 marks a failed
        // fork or a child already taken over by the test.
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

// Runs twelve rounds on one profile. In each, a child saves two value sets in turn without end,
// the parent kills it, and a new store must find one of the sets complete.
TEST_F(PrefsTest, KilledInTheMiddleOfSavingLeavesTheOldOrTheNewProfile) {
    const fs::path file = dir_ / "profile.json";
    {
        Prefs first;
        first.open(file, &log_);
        apply(first, kSetA);
        // The profile must be whole before the first round, because the child gives up unless its
        // own open reports Loaded.
        ASSERT_TRUE(first.save());
    }
    // Even rounds kill the child a few milliseconds in, wherever it is; odd rounds kill it the moment it
    // creates or changes a file beside the profile, which is when a save that wrote over the profile in
    // place would leave it half written.
    int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // The folder is watched and not the file, so that a temporary file made beside the profile is
    // noticed as well as a write to the profile itself.
    ASSERT_GE(::inotify_add_watch(watch, dir_.c_str(), IN_CREATE | IN_MODIFY), 0);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        ChildGuard child{::fork()};
        ASSERT_GE(child.pid, 0);
        // The child never returns into the test framework. It leaves by _exit with 2 for a failed
        // open or 3 for a failed save, or it runs until it is killed, and the parent's status
        // check tells these apart.
        if (child.pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::close(ready[0]);
            Prefs prefs;
            if (prefs.open(file, nullptr) != ProfileOpen::Loaded) {
                ::_exit(2);
            }
            for (bool signalled = false;;) {
                apply(prefs, kSetB);
                if (!prefs.save()) {
                    ::_exit(3);
                }
                // The byte goes out once, after a complete save, so the parent never kills a child
                // that has not started saving. A write that fails is tried again on the next turn
                // of the loop.
                if (!signalled) {
                    signalled = ::write(ready[1], "r", 1) == 1;
                }
                apply(prefs, kSetA);
                if (!prefs.save()) {
                    ::_exit(3);
                }
            }
        }
        ::close(ready[1]);
        char byte = 0;
        // The parent has closed its own write end, so if the child dies early the read returns 0
        // and the assertion fails, where an open end would leave it waiting for ever.
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the saving child stopped before its first save";
        ::close(ready[0]);
        if (round % 2 == 0) {
            // The wait grows with the round, from 500 microseconds in round 0 to 500 + 400 * 10 =
            // 4500 in round 10, so the kills fall at different points of the saving loop.
            std::this_thread::sleep_for(std::chrono::microseconds(500 + 400 * round));
        } else {
            alignas(inotify_event) char events[4096];
            // Throws away events queued by earlier rounds and by this child's first save;
            // otherwise the poll below would return at once for an old change. The descriptor is
            // non-blocking, so the read fails when the queue is empty and the loop ends.
            while (::read(watch, events, sizeof events) > 0) {
            }
            pollfd changed = {.fd = watch, .events = POLLIN, .revents = 0};
            // Ten seconds is the limit for a child that hangs. Normally the next write wakes the
            // poll at once.
            ASSERT_EQ(::poll(&changed, 1, 10000), 1) << "the saving child wrote nothing";
        }
        // The pid leaves the guard before the child is reaped, so the guard cannot later signal a
        // number that the system may have given to another process.
        const pid_t pid = std::exchange(child.pid, -1);
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // Death by SIGKILL proves that the child was still in its loop. An exit status of 2 or 3
        // would mean that saving had already failed by itself, and the round would show nothing.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

        Prefs after;
        // Loaded rules out a half-written document, which would be moved aside. The set comparison
        // below then rules out a well-formed document with values from both sets.
        ASSERT_EQ(after.open(file, &log_), ProfileOpen::Loaded);
        auto held = heldSet(after);
        ASSERT_TRUE(held.has_value()) << "the profile holds neither value set whole";
    }
    ::close(watch);
    EXPECT_EQ(log_.errorCount(), 0);

    // Temporary files left by the kills get in the way of neither the next save nor the next open, and
    // the next open clears them away.
    Prefs last;
    ASSERT_EQ(last.open(file, &log_), ProfileOpen::Loaded);
    EXPECT_TRUE(filesStartingWith(dir_, "profile.json.tmp").empty());
    last.setInt("Coin", 77);
    ASSERT_TRUE(last.save());
    Prefs check;
    ASSERT_EQ(check.open(file, &log_), ProfileOpen::Loaded);
    EXPECT_EQ(check.getInt("Coin", 0), 77);
    // The profile saved last still carries one of the child's sets, with "Coin" added to it:
    // opening and saving keeps keys that the caller never touched.
    EXPECT_TRUE(heldSet(check).has_value());
}

// One game at a time holds a profile, by whichever path it is named, and a game killed outright leaves
// it free for the next one.
TEST_F(PrefsTest, AProfileIsHeldByOneGameAtATimeAndFreedWhenItDies) {
    using Take = ProfileLock::Take;
    const fs::path file = dir_ / "saves" / "profile.json";
    // The link is made before the folder it leads to exists. Its relative target is resolved from
    // the link's own folder, so it names the same profile as the plain path once the lock has made
    // that folder.
    fs::create_symlink("saves/profile.json", dir_ / "link.json");
    {
        // The inner block ends the life of both locks. The child below can take the profile only
        // if destroying the first lock has released it.
        ProfileLock first;
        ASSERT_EQ(first.take(file), Take::Taken);
        EXPECT_TRUE(fs::is_directory(file.parent_path()));
        ProfileLock second;
        EXPECT_EQ(second.take(file), Take::HeldElsewhere);
        EXPECT_EQ(second.take(dir_ / "link.json"), Take::HeldElsewhere);
        // A refused attempt leaves the lock object usable: the same object that was turned away
        // twice can take a different profile.
        EXPECT_EQ(second.take(dir_ / "other.json"), Take::Taken) << "another profile is free";
    }

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    ChildGuard child{::fork()};
    ASSERT_GE(child.pid, 0);
    if (child.pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ProfileLock held;
        // The byte is written after the lock is taken, so once the parent has read it the profile
        // is certainly held.
        if (held.take(file) != Take::Taken || ::write(ready[1], "r", 1) != 1) {
            ::_exit(2);
        }
        // pause() returns after a handled signal, hence the loop: the child must hold the lock
        // until it is killed.
        for (;;) {
            ::pause();
        }
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the child could not take the lock";
    ::close(ready[0]);
    ProfileLock next;
    EXPECT_EQ(next.take(file), Take::HeldElsewhere);
    const pid_t pid = std::exchange(child.pid, -1);
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    // Waiting for the child comes before the next attempt, since the lock is certain to be free
    // only when the process has really ended.
    ASSERT_EQ(::waitpid(pid, nullptr, 0), pid);
    EXPECT_EQ(next.take(file), Take::Taken);
}
#endif

// Whatever is wrong with the document, the outcome is the same: defaults in the store, one error
// line, the original bytes under another name, and a free path for the next save. No known keys
// are passed here, so one bad value condemns the whole profile.
TEST_F(PrefsTest, CorruptProfileIsMovedAsideAndPlayStartsFromDefaults) {
    const std::string good = R"({"version":1,"values":{"Coin":200,"Sail":"White"}})";
    // The text contains zero bytes, so the table builds its string from the array's size less the
    // terminator; a plain conversion would stop at the first zero.
    const char garbage[] = "\x89PNG\r\n\x1a\n\0\0\xff Coin 200";
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Most entries carry "Coin": 200, so a store that kept the readable part of a bad document
    // would answer 200 where the test expects its default of 5. The wrapping case is 2 to the
    // power 64 less 1, which would turn into -1 if it were cut down to an int unchecked.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() / 2)},
        {"last brace missing", good.substr(0, good.size() - 1)},
        {"garbage", std::string(garbage, sizeof garbage - 1)},
        {"not utf-8", R"({"version":1,"values":{"Coin":200,"Sail":"Wh)"
                      "\xff"
                      R"(ite"}})"},
        {"top level array", R"([{"Coin":200}])"},
        {"top level number", "200"},
        {"values missing", R"({"version":1,"Coin":200})"},
        {"values not an object", R"({"version":1,"values":[["Coin",200]]})"},
        {"version missing", R"({"values":{"Coin":200}})"},
        {"version unknown", R"({"version":2,"values":{"Coin":200}})"},
        {"unknown member", R"({"version":1,"values":{"Coin":200},"extra":0})"},
        {"float value", R"({"version":1,"values":{"Coin":200,"Speed":1.5}})"},
        {"boolean value", R"({"version":1,"values":{"Coin":200,"Sound":true}})"},
        {"null value", R"({"version":1,"values":{"Coin":200,"Sail":null}})"},
        {"object value", R"({"version":1,"values":{"Coin":200,"Sail":{"Colour":"White"}}})"},
        {"int above range", R"({"version":1,"values":{"Coin":200,"Big":2147483648}})"},
        {"int below range", R"({"version":1,"values":{"Coin":200,"Small":-2147483649}})"},
        {"int that wraps to -1", R"({"version":1,"values":{"Coin":200,"Wrap":18446744073709551615}})"},
        {"int beyond 64 bits", R"({"version":1,"values":{"Coin":200,"Huge":99999999999999999999999}})"},
        // Numbers past the range of a double stop the parser with an error of another kind.
        {"number beyond a double", "1e309"},
        {"negative number beyond a double", R"({"version":1,"values":{"Coin":-1e309}})"},
        {"value beyond a double", R"({"version":1,"values":{"Coin":200,"Speed":1e400}})"},
        {"larger than any profile",
         R"({"version":1,"values":{"Coin":200,"Pad":")" + std::string(1 << 20, 'x') + R"("}})"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = caseProfile(index++);
        const fs::path dir = file.parent_path();
        writeBytes(file, c.bytes);
        log_.clear();
        // Taken after the log is cleared, so the comparison below holds whether or not clearing
        // also resets the count.
        const int errorsBefore = log_.errorCount();

        Prefs prefs;
        ASSERT_EQ(prefs.open(file, &log_), ProfileOpen::MovedAside);
        EXPECT_EQ(prefs.getInt("Coin", 5), 5);
        EXPECT_EQ(prefs.getString("Sail", "none"), "none");
        ASSERT_EQ(log_.lines().size(), 1u);
        EXPECT_EQ(log_.lines()[0].level, Log::Level::Error);
        // The message must stay on one line even when the profile's contents or the parser's own
        // error hold line breaks.
        EXPECT_EQ(log_.lines()[0].text.find('\n'), std::string::npos);
        EXPECT_EQ(log_.errorCount(), errorsBefore + 1);

        EXPECT_FALSE(fs::exists(file));
        ASSERT_FALSE(prefs.movedAsideTo().empty());
        EXPECT_EQ(prefs.movedAsideTo().parent_path(), dir);
        // The moved file is the player's only copy of the old data, so it must hold the exact
        // bytes, zeros and invalid text included.
        EXPECT_EQ(readBytes(prefs.movedAsideTo()), c.bytes);
        EXPECT_TRUE(log_.contains(prefs.movedAsideTo().string()));

        // Play goes on: a save writes a fresh profile and leaves the moved file alone.
        prefs.setInt("Coin", 1);
        ASSERT_TRUE(prefs.save());
        EXPECT_EQ(readBytes(prefs.movedAsideTo()), c.bytes);
        Prefs next;
        EXPECT_EQ(next.open(file, &log_), ProfileOpen::Loaded);
        EXPECT_EQ(next.getInt("Coin", 5), 1);
        // Still the one line from the first open: neither the save nor the second open adds to the
        // log.
        EXPECT_EQ(log_.lines().size(), 1u);
    }
}

// Moving aside empties the profile's path, so the next open finds nothing there, reports no second
// error and does not mention the earlier copy.
TEST_F(PrefsTest, SecondOpenAfterMovingAsideIsFresh) {
    const fs::path file = dir_ / "profile.json";
    writeBytes(file, "{\"version\":1,");
    Prefs prefs;
    ASSERT_EQ(prefs.open(file, &log_), ProfileOpen::MovedAside);
    Prefs again;
    EXPECT_EQ(again.open(file, &log_), ProfileOpen::Fresh);
    EXPECT_TRUE(again.movedAsideTo().empty());
    EXPECT_EQ(log_.errorCount(), 1);
}

TEST_F(PrefsTest, AProfileUpToTheSizeLimitLoads) {
    // The largest profile that loads: one text padded to exactly 1 MiB of document.
    const std::string head = R"({"version":1,"values":{"Pad":")", tail = R"("}})";
    // The head is 30 bytes and the tail 3, so the padding is 1048576 - 33 = 1048543 characters.
    // The oversized case of the corrupt profile test is 44 bytes over the same limit and is
    // refused.
    const std::string pad((1 << 20) - head.size() - tail.size(), 'x');
    const fs::path file = dir_ / "profile.json";
    writeBytes(file, head + pad + tail);
    Prefs prefs;
    ASSERT_EQ(prefs.open(file, &log_), ProfileOpen::Loaded);
    EXPECT_EQ(prefs.getString("Pad", ""), pad);
    EXPECT_EQ(log_.errorCount(), 0);
}

// Something other than a regular file at the path may belong to the player, so it is neither read
// as a profile, renamed nor replaced. The store then works from memory and its saves fail.
TEST_F(PrefsTest, WhatIsNoFileAtTheProfilePathIsReportedOnceAndLeftAlone) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web keeps its profile in the page's storage: no FIFO or folder can stand there";
#endif
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        // Serves twice: as the name of the case's folder and as the word that the log lines must
        // contain.
        const char* says;
    };
    const Case cases[] = {
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "FIFO"},
        // --profile ~ must not move the home folder.
        {"a folder",
         [](const fs::path& p) {
             fs::create_directories(p);
             writeBytes(p / "notes.txt", "the player's own");
         },
         "folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = dir_ / c.says;
        fs::create_directories(dir);
        const fs::path file = dir / "profile.json";
        c.make(file);
        // The type is taken without following links and compared again at the end, to show that
        // three attempted saves did not put a file in its place.
        const auto kind = fs::symlink_status(file).type();
        log_.clear();
        // Opening must not wait for a writer; a hang ends the test here instead of at the suite's timeout.
        ::alarm(30);
        Prefs prefs;
        EXPECT_EQ(prefs.open(file, &log_), ProfileOpen::MovedAside);
        ::alarm(0);
        EXPECT_EQ(prefs.getInt("Coin", 5), 5);
        ASSERT_EQ(log_.lines().size(), 1u);
        EXPECT_TRUE(log_.contains(c.says)) << log_.lines()[0].text;
        // The status is MovedAside although nothing was moved; the empty path is how a caller
        // tells the two apart.
        EXPECT_TRUE(prefs.movedAsideTo().empty());
        // Neither moved nor replaced by a save; the first refused save says why, in the same words, and
        // later ones add nothing.
        for (int save = 0; save < 3; ++save) {
            prefs.setInt("Coin", save);
            EXPECT_FALSE(prefs.save());
        }
        // One line comes from the open and one from the first refused save; the other two saves
        // must stay silent, or a game that saves often would flood its log.
        ASSERT_EQ(log_.lines().size(), 2u);
        EXPECT_NE(log_.lines()[1].text.find(c.says), std::string::npos) << log_.lines()[1].text;
        EXPECT_EQ(log_.lines()[1].text.find("corrupt"), std::string::npos) << log_.lines()[1].text;
        EXPECT_EQ(fs::symlink_status(file).type(), kind);
        // The prefix would also match temporary and moved copies, so a count of one means that
        // nothing was added beside the entry.
        EXPECT_EQ(filesStartingWith(dir, "profile.json").size(), 1u);
    }
    EXPECT_EQ(readBytes(dir_ / "folder" / "profile.json" / "notes.txt"), "the player's own");
}

TEST_F(PrefsTest, OpeningClearsAwayTemporaryFilesThatNoSaveHolds) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web keeps its profile in the page's storage, where no other game's save can hold a lock";
#endif
    const fs::path file = dir_ / "profile.json";
    writeBytes(file, R"({"version":1,"values":{"Coin":7}})");
    struct Entry {
        std::string name;
        bool kept;
    };
    // A file goes only if its name ends in "tmp-" and six characters, it is a regular file, and no
    // one holds a lock on it. "Ab12Cd7" has seven characters and the bare "tmp-" none, so both
    // stay.
    const std::vector<Entry> entries = {
        {"profile.json.tmp-Ab12Cd", false}, // left by a killed save
        {"profile.json.tmp-Zz99zz", false},
        {"profile.json.tmp-Held00", true},  // a save in another running game
        {"profile.json.tmp-Ab12Cd7", true}, // not a name a save makes
        {"profile.json.tmp-", true},
        {"other.json.tmp-Ab12Cd", true},
        {"profile.json.corrupt-1", true},
    };
    for (const Entry& e : entries) {
        writeBytes(dir_ / e.name, "{");
    }
    // The name fits the pattern, but a link is not something a save leaves behind. The link itself
    // must stay, whatever becomes of its target.
    fs::create_symlink(dir_ / "profile.json.corrupt-1", dir_ / "profile.json.tmp-Link00");
    const int held = ::open((dir_ / "profile.json.tmp-Held00").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // A flock lock belongs to the open file description, so an attempt through another open
    // conflicts with it even inside one process. That lets the test play the part of a second game
    // without forking.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    Prefs prefs;
    ASSERT_EQ(prefs.open(file, &log_), ProfileOpen::Loaded);
    ::close(held);
    EXPECT_EQ(prefs.getInt("Coin", 0), 7);
    for (const Entry& e : entries) {
        EXPECT_EQ(fs::exists(dir_ / e.name), e.kept) << e.name;
    }
    EXPECT_TRUE(fs::is_symlink(dir_ / "profile.json.tmp-Link00"));
    EXPECT_EQ(log_.errorCount(), 0);
}

// Three opens in quick succession need three different names. If two were the same, a later rename
// would replace an earlier copy, and both the contents and the final count would show it.
TEST_F(PrefsTest, CorruptProfilesMovedAsideInTheSameSecondAreAllKept) {
    const fs::path file = dir_ / "profile.json";
    const std::vector<std::string> contents = {"first garbage", "second garbage", "third garbage"};
    std::vector<fs::path> moved;
    for (const std::string& bytes : contents) {
        writeBytes(file, bytes);
        Prefs prefs;
        ASSERT_EQ(prefs.open(file, &log_), ProfileOpen::MovedAside);
        moved.push_back(prefs.movedAsideTo());
    }
    for (std::size_t i = 0; i < contents.size(); ++i) {
        EXPECT_EQ(readBytes(moved[i]), contents[i]) << moved[i];
    }
    EXPECT_EQ(filesStartingWith(dir_, "profile.json.corrupt-").size(), contents.size());
    EXPECT_EQ(log_.errorCount(), 3);
}

TEST_F(PrefsTest, CorruptProfileThatCannotBeMovedIsNeverSavedOver) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may rename in a read-only directory";
    }
    const fs::path file = dir_ / "profile.json";
    writeBytes(file, "not a profile");
    // Without write permission on the folder the file can still be read, but it cannot be renamed
    // and no new file can be made beside it.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    Prefs prefs;
    // The status is kept and checked later: a failed assertion here would leave the folder
    // read-only and the teardown unable to empty it.
    const ProfileOpen opened = prefs.open(file, &log_);
    // Even once the directory could take a save again, the corrupt file stays as it was.
    fs::permissions(dir_, fs::perms::owner_all);
    prefs.setInt("Coin", 1);
    const bool saved = prefs.save();

    EXPECT_EQ(opened, ProfileOpen::MovedAside);
    EXPECT_TRUE(prefs.movedAsideTo().empty());
    EXPECT_EQ(prefs.getInt("Coin", 0), 1);
    EXPECT_FALSE(saved);
    // One error for the profile that could not be moved and one for the save that was refused.
    EXPECT_EQ(log_.errorCount(), 2);
    EXPECT_EQ(readBytes(file), "not a profile");
}

TEST_F(PrefsTest, SaveReportsADirectoryThatCannotBeMade) {
    // A regular file where a folder is needed stops the directories from being made, whatever the
    // user's rights, so this test needs no exception for root.
    writeBytes(dir_ / "rock", "a regular file");
    const fs::path file = dir_ / "rock" / "saltwind" / "profile.json";
    Prefs prefs;
    // A path that leads through a regular file counts as a profile that does not exist yet. The
    // trouble is reported at the first save and not at the open.
    ASSERT_EQ(prefs.open(file, &log_), ProfileOpen::Fresh);
    prefs.setInt("Coin", 200);
    EXPECT_FALSE(prefs.save());
    ASSERT_EQ(log_.lines().size(), 1u);
    EXPECT_EQ(log_.lines()[0].level, Log::Level::Error);
    // The write is still visible, and a failed save does not stop play.
    EXPECT_EQ(prefs.getInt("Coin", 0), 200);
    EXPECT_EQ(readBytes(dir_ / "rock"), "a regular file");
}

// The end of every frame commits, so a write that changes nothing must leave nothing to commit.
TEST_F(PrefsTest, OnlyAWriteThatChangesAValueLeavesItUnsaved) {
    struct Case {
        const char* name;
        std::function<void(Prefs&)> write;
        bool unsaved;
    };
    // The last three entries look unchanged to a careless reader: the digits are the same but the
    // type differs, and a stored zero or empty text is not the same as an absent key that a
    // default happens to match.
    const Case cases[] = {
        {"the number held", [](Prefs& p) { p.setInt("Coin", 200); }, false},
        {"the text held", [](Prefs& p) { p.setString("Sail", "White"); }, false},
        {"another number", [](Prefs& p) { p.setInt("Coin", 201); }, true},
        {"another text", [](Prefs& p) { p.setString("Sail", "Red"); }, true},
        {"the number's digits as text", [](Prefs& p) { p.setString("Coin", "200"); }, true},
        {"a zero where there was none", [](Prefs& p) { p.setInt("Kills", 0); }, true},
        {"an empty text where there was none", [](Prefs& p) { p.setString("Hull", ""); }, true},
    };
    const fs::path file = dir_ / "profile.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, because the commit of the case before may have changed the
        // file.
        writeBytes(file, R"({"version": 1, "values": {"Coin": 200, "Sail": "White"}})");
        Prefs prefs;
        ASSERT_EQ(prefs.open(file, &log_), ProfileOpen::Loaded);
        EXPECT_FALSE(prefs.unsaved());
        c.write(prefs);
        EXPECT_EQ(prefs.unsaved(), c.unsaved);
        // A commit with nothing to write also succeeds, so it can be called at the end of a frame
        // without asking first.
        ASSERT_TRUE(prefs.commit());
        EXPECT_FALSE(prefs.unsaved());
    }
}

// A disk that refuses is tried again at the next change, not at every frame, and the store recovers
// once the disk takes the save.
TEST_F(PrefsTest, ACommitThatFailedWaitsForTheNextChange) {
    writeBytes(dir_ / "rock", "a regular file");
    const fs::path file = dir_ / "rock" / "profile.json";
    Prefs prefs;
    ASSERT_EQ(prefs.open(file, &log_), ProfileOpen::Fresh);
    prefs.setInt("Coin", 200);
    // The first commit tries the disk and logs the error. The other four still answer false but
    // make no new attempt, which the count of one error shows.
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_FALSE(prefs.commit());
    }
    EXPECT_EQ(log_.errorCount(), 1);
    prefs.setInt("Coin", 200);
    EXPECT_FALSE(prefs.commit());
    EXPECT_EQ(log_.errorCount(), 1) << "writing the value held is no change";

    fs::remove(dir_ / "rock");
    // The obstacle is gone, but nothing has changed since the failed attempt, so the commit still
    // refuses without trying and no file appears.
    EXPECT_FALSE(prefs.commit());
    EXPECT_FALSE(fs::exists(file));
    // 210 differs from the 200 held, so this counts as a change and allows a new attempt, which
    // makes the folder and writes the whole store.
    prefs.setInt("Coin", 210);
    EXPECT_TRUE(prefs.commit());
    EXPECT_EQ(log_.errorCount(), 1);
    Prefs reopened;
    ASSERT_EQ(reopened.open(file, &log_), ProfileOpen::Loaded);
    EXPECT_EQ(reopened.getInt("Coin", 0), 210);
}

// The key sets of the size tests: "k0" to "k<n-1>", each holding 1, about 11 bytes a key on one line and
// 18 indented.
void fillKeys(Prefs& prefs, int n) {
    for (int i = 0; i < n; ++i) {
        prefs.setInt("k" + std::to_string(i), 1);
    }
}

TEST_F(PrefsTest, ASaveNeverWritesWhatTheNextOpenRefuses) {
    // 70,000 keys load (759 KB) and, indented, would be written back past the 1 MiB that open() takes.
    const fs::path file = dir_ / "profile.json";
    Prefs prefs;
    prefs.open(file, &log_);
    fillKeys(prefs, 70000);
    ASSERT_TRUE(prefs.save());
    // At about 18 bytes a key the indented form would be some 70000 * 18 = 1260000 bytes, over the
    // limit of 1048576. The save has to choose a tighter layout to fit.
    EXPECT_LE(fs::file_size(file), 1u << 20);
    Prefs reopened;
    ASSERT_EQ(reopened.open(file, &log_), ProfileOpen::Loaded);
    EXPECT_EQ(reopened.getInt("k69999", 0), 1);

    // Past what any layout fits in, nothing is written: the profile saved last stays whole.
    const std::string saved = readBytes(file);
    // The text alone fills the limit, so with its key and the other 70000 keys no layout can hold
    // it.
    reopened.setString("Pad", std::string(1 << 20, 'x'));
    EXPECT_FALSE(reopened.save());
    EXPECT_EQ(readBytes(file), saved);
    // The large save that fitted logged nothing; the single line is the refusal, and it must name
    // the limit so that the player can tell what went wrong.
    ASSERT_EQ(log_.lines().size(), 1u);
    EXPECT_TRUE(log_.contains("1 MiB")) << log_.lines()[0].text;
    EXPECT_TRUE(filesStartingWith(dir_, "profile.json.tmp").empty());
    // Once it fits again, it saves.
    reopened.setString("Pad", "x");
    EXPECT_TRUE(reopened.save());
    Prefs last;
    ASSERT_EQ(last.open(file, &log_), ProfileOpen::Loaded);
    EXPECT_EQ(last.getString("Pad", ""), "x");
    EXPECT_EQ(log_.lines().size(), 1u);

    // A profile of the usual size stays indented for the player to read.
    Prefs small;
    small.open(dir_ / "small.json", &log_);
    small.setInt("Coin", 200);
    small.setString("Sail", "White");
    ASSERT_TRUE(small.save());
    // The exact bytes are fixed: two spaces a level, a space after each colon and a line break at
    // the end.
    EXPECT_EQ(readBytes(dir_ / "small.json"),
              "{\n  \"version\": 1,\n  \"values\": {\n    \"Coin\": 200,\n    \"Sail\": \"White\"\n  }\n}\n");
}

// Compares two measured times instead of using a fixed limit in seconds, so the speed of the
// machine largely cancels out.
TEST_F(PrefsTest, SavingTakesTimeInProportionToTheKeys) {
    // The fastest of three saves of n and of 8n keys: linear work takes about 8 times as long, work in
    // the square of the keys 64 times.
    auto fastestSave = [this](int n) {
        Prefs prefs;
        prefs.open(dir_ / ("keys-" + std::to_string(n) + ".json"), &log_);
        fillKeys(prefs, n);
        double best = 1e9;
        for (int round = 0; round < 3; ++round) {
            // Changes a value before each save, so that no round is measured with nothing new to
            // write.
            prefs.setInt("Round", round);
            const auto start = std::chrono::steady_clock::now();
            EXPECT_TRUE(prefs.save());
            // The shortest round is the one least disturbed by other work on the machine.
            best = std::min(best,
                            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        return best;
    };
    const double few = fastestSave(10000);
    const double many = fastestSave(80000);
    // The allowance of 24 is three times the linear ratio of 8, which leaves room for noise, and
    // well below the 64 of quadratic work.
    EXPECT_LT(many, 24 * few) << "10,000 keys: " << few << " s, 80,000 keys: " << many << " s";
}

// When the caller names the keys it knows and their types, a wrong value under one of them costs
// only that key. The original goes to a copy, the remaining values load, and the profile is
// rewritten without the bad entry.
TEST_F(PrefsTest, AKnownKeyOfTheWrongKindCostsThatKeyAlone) {
    // "Other" is left out of this list on purpose: an unknown key with a valid value must load and
    // be kept.
    const KnownKey known[] = {
        {"Coin", KnownKey::Type::Integer},
        {"MusicVolume", KnownKey::Type::Integer},
        {"Sail", KnownKey::Type::Text},
    };
    struct Case {
        const char* name;
        std::string values; // beside "Coin": 5000 and "Other": 3
        // Each key left out, and what the line says it holds.
        std::vector<std::pair<std::string, std::string>> wrong;
    };
    // The expected texts are matched as parts of the log line, so a shorter one such as "a number"
    // also accepts longer wording after it.
    const std::vector<Case> cases = {
        {"a float", R"("MusicVolume":0.5)", {{"MusicVolume", "a number with a fraction"}}},
        {"a boolean", R"("MusicVolume":true)", {{"MusicVolume", "a boolean"}}},
        {"a text for an integer", R"("MusicVolume":"5")", {{"MusicVolume", "a text"}}},
        {"an integer out of range", R"("MusicVolume":2147483648)", {{"MusicVolume", "an integer outside"}}},
        {"an object", R"("MusicVolume":{"level":5})", {{"MusicVolume", "an object"}}},
        {"null for a text", R"("Sail":null)", {{"Sail", "null"}}},
        {"an integer for a text", R"("Sail":7)", {{"Sail", "an integer, not a text"}}},
        {"an array", R"("Sail":["Red"])", {{"Sail", "an array"}}},
        {"two keys",
         R"("MusicVolume":false,"Sail":1.5)",
         {{"MusicVolume", "a boolean"}, {"Sail", "a number"}}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = caseProfile(index++);
        const std::string bytes = R"({"version":1,"values":{"Coin":5000,"Other":3,)" + c.values + "}}";
        writeBytes(file, bytes);
        log_.clear();

        Prefs prefs;
        ASSERT_EQ(prefs.open(file, &log_, known), ProfileOpen::PartlyLoaded);
        EXPECT_EQ(prefs.getInt("Coin", 200), 5000);
        EXPECT_EQ(prefs.getInt("Other", 0), 3);
        EXPECT_EQ(prefs.getInt("MusicVolume", 8), 8);
        // Both keys read as their defaults in every case: the bad one was dropped, and the other
        // was never in the document.
        EXPECT_EQ(prefs.getString("Sail", "White"), "White");
        // One line, naming every key that was left out and where the copy is.
        ASSERT_EQ(log_.lines().size(), 1u);
        for (const auto& [key, holds] : c.wrong) {
            EXPECT_TRUE(log_.contains("\"" + key + "\" holds " + holds)) << log_.lines()[0].text;
        }
        ASSERT_FALSE(prefs.movedAsideTo().empty());
        EXPECT_TRUE(log_.contains(prefs.movedAsideTo().string()));
        // The copy is the document as it was, bad entries included, so nothing the player had is
        // lost by the rewrite.
        EXPECT_EQ(readBytes(prefs.movedAsideTo()), bytes);
        // The rest is on disk at once, and loads cleanly from then on.
        Prefs next;
        // No save was called in between, so Loaded shows that the open itself had already
        // rewritten the file. The copy count below stays at one for the same reason.
        ASSERT_EQ(next.open(file, &log_, known), ProfileOpen::Loaded);
        EXPECT_EQ(next.getInt("Coin", 200), 5000);
        EXPECT_EQ(next.getInt("Other", 0), 3);
        EXPECT_EQ(next.getInt("MusicVolume", 8), 8);
        EXPECT_EQ(filesStartingWith(file.parent_path(), "profile.json.corrupt-").size(), 1u);
        EXPECT_EQ(log_.lines().size(), 1u);
    }

    // Whatever the keys the game knows, a document that is no profile still goes aside whole.
    for (const std::string& bytes : {std::string("not json"), std::string(R"(["Coin",5000])"),
                                     std::string(R"({"version":1,"values":{"Coin":5000,"Speed":1.5}})")}) {
        SCOPED_TRACE(bytes);
        const fs::path file = dir_ / "whole.json";
        writeBytes(file, bytes);
        Prefs prefs;
        // The last of the three documents is well formed, but its fraction stands under "Speed",
        // which is not a known key. The tolerance covers known keys alone, so the whole file goes
        // aside.
        ASSERT_EQ(prefs.open(file, &log_, known), ProfileOpen::MovedAside);
        EXPECT_EQ(prefs.getInt("Coin", 200), 200);
        EXPECT_FALSE(fs::exists(file));
    }
}

// Dropping a bad key is allowed only once a copy exists. With no copy possible the store still
// serves the good values, but it refuses to save, even after the folder becomes writable again.
TEST_F(PrefsTest, AKnownKeyOfTheWrongKindWithNoRoomForACopyIsNeverSavedOver) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may write in a read-only directory";
    }
    const KnownKey known[] = {{"MusicVolume", KnownKey::Type::Integer}};
    const fs::path file = dir_ / "profile.json";
    const std::string bytes = R"({"version":1,"values":{"Coin":5000,"MusicVolume":0.5}})";
    writeBytes(file, bytes);
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    Prefs prefs;
    const ProfileOpen opened = prefs.open(file, &log_, known);
    // Restored before the checks, so that a failure cannot leave a folder that the teardown is
    // unable to empty.
    fs::permissions(dir_, fs::perms::owner_all);
    // The rest still loads; but the file is the only record of what the key held, so it stays as it is.
    EXPECT_EQ(opened, ProfileOpen::PartlyLoaded);
    EXPECT_EQ(prefs.getInt("Coin", 200), 5000);
    EXPECT_EQ(prefs.getInt("MusicVolume", 8), 8);
    EXPECT_TRUE(log_.contains("\"MusicVolume\""));
    prefs.setInt("Coin", 1);
    EXPECT_FALSE(prefs.save());
    // One error for the key that was left out and one for the refused save.
    EXPECT_EQ(log_.errorCount(), 2);
    EXPECT_EQ(readBytes(file), bytes);
    EXPECT_TRUE(filesStartingWith(dir_, "profile.json.corrupt-").empty());
}

// A save that puts a new file in the profile's place would give it a new file's mode. The player's
// choice must be carried over, while a first save starts with access for the owner alone.
TEST_F(PrefsTest, ASaveKeepsTheProfilesMode) {
    const fs::path file = dir_ / "profile.json";
    auto modeOf = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::mask; };
    Prefs fresh;
    fresh.open(file, &log_);
    fresh.setInt("Coin", 1);
    ASSERT_TRUE(fresh.save());
    EXPECT_EQ(modeOf(file), fs::perms::owner_read | fs::perms::owner_write) << "the player's own, at first";
    for (const fs::perms mode : {fs::perms(0644), fs::perms(0640), fs::perms(0604), fs::perms(0600)}) {
        SCOPED_TRACE(static_cast<int>(mode));
        fs::permissions(file, mode);
        Prefs prefs;
        ASSERT_EQ(prefs.open(file, &log_), ProfileOpen::Loaded);
        // The mode doubles as a value that differs each round (0644 is 420, 0640 is 416, 0604 is
        // 388, 0600 is 384), so there is something new to write.
        prefs.setInt("Coin", static_cast<int>(mode));
        ASSERT_TRUE(prefs.save());
        EXPECT_EQ(modeOf(file), mode);
    }
    EXPECT_EQ(log_.errorCount(), 0);
}

TEST_F(PrefsTest, AProfileBehindASymbolicLinkIsSavedWhereTheLinkLeads) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web keeps its profile in the page's storage, where no link leads elsewhere";
#endif
    // profile.json -> link.json -> real/profile.json, the last link relative to its own folder.
    const fs::path real = dir_ / "real" / "profile.json";
    fs::create_directories(real.parent_path());
    writeBytes(real, R"({"version":1,"values":{"Coin":7}})");
    fs::create_symlink("real/profile.json", dir_ / "link.json");
    fs::create_symlink(dir_ / "link.json", dir_ / "profile.json");
    const fs::path file = dir_ / "profile.json";

    Prefs prefs;
    ASSERT_EQ(prefs.open(file, &log_), ProfileOpen::Loaded);
    EXPECT_EQ(prefs.getInt("Coin", 0), 7);
    prefs.setInt("Coin", 8);
    ASSERT_TRUE(prefs.save());
    // Renaming a finished file over the link would replace the link with a regular file and leave
    // the real profile out of date. The save must work out the final target first and write there.
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.json"));
    // The space after the colon comes from the store's own layout; the text written by hand above
    // has none. So the match also shows that the real file was rewritten.
    EXPECT_NE(readBytes(real).find("\"Coin\": 8"), std::string::npos) << readBytes(real);
    Prefs reopened;
    ASSERT_EQ(reopened.open(file, &log_), ProfileOpen::Loaded);
    EXPECT_EQ(reopened.getInt("Coin", 0), 8);

    // A corrupt profile behind the link goes aside beside it, and the link leads to the next save.
    writeBytes(real, "not a profile");
    Prefs corrupt;
    ASSERT_EQ(corrupt.open(file, &log_), ProfileOpen::MovedAside);
    // The copy belongs beside the real file and not beside the link, where the player would
    // otherwise have to look in two folders.
    EXPECT_EQ(corrupt.movedAsideTo().parent_path(), real.parent_path());
    EXPECT_EQ(readBytes(corrupt.movedAsideTo()), "not a profile");
    corrupt.setInt("Coin", 9);
    ASSERT_TRUE(corrupt.save());
    EXPECT_TRUE(fs::is_symlink(file));
    Prefs after;
    ASSERT_EQ(after.open(file, &log_), ProfileOpen::Loaded);
    EXPECT_EQ(after.getInt("Coin", 0), 9);

    // A link to a profile that is not there yet makes it there.
    fs::create_symlink("new/profile.json", dir_ / "ahead.json");
    Prefs ahead;
    ASSERT_EQ(ahead.open(dir_ / "ahead.json", &log_), ProfileOpen::Fresh);
    ahead.setInt("Coin", 10);
    // The target's folder does not exist either, so the save has to follow the dangling link and
    // make the folder before it can write.
    ASSERT_TRUE(ahead.save());
    EXPECT_TRUE(fs::is_symlink(dir_ / "ahead.json"));
    // The status is taken without following links, so this proves that a real file stands at the
    // target.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir_ / "new" / "profile.json")));
    // The one error is the corrupt profile in the middle; the links themselves are never reported
    // as a problem.
    EXPECT_EQ(log_.errorCount(), 1);
}

} // namespace
} // namespace sw
