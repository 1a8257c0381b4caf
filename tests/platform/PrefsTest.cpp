/*
 * Exercises a preference store that keeps integers and texts under string keys and saves them as a
 * JSON profile. A typical test opens one store on a path, sets values, saves, and then opens a
 * second store on the same path, so that what it reads comes from disk and not from memory. The
 * result of open() tells a loaded profile from a missing or unusable one, and the fixture's log
 * shows how many errors that cost. Outside the web build, one test also kills forked children in
 * the middle of saving and checks that the profile still holds one complete set of values.
 */
#include "platform/Prefs.h"

#include "platform/Log.h"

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

#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace sw {
namespace {

namespace fs = std::filesystem;

// Binary mode and raw stream iterators keep NUL bytes, spaces and line ends as they are. A file
// that cannot be opened reads as an empty string, so comparing with a non-empty text also proves
// that the file exists.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces what the file held. The stream is flushed and closed when the function returns, so a
// Prefs opened right after the call reads the complete bytes.
void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Every file in `dir` whose name starts with `prefix`.
std::vector<fs::path> filesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        // With a start position of 0, rfind() can match at the front of the name and nowhere else,
        // which makes it a prefix test. A name equal to the prefix counts as well.
        if (entry.path().filename().string().rfind(prefix, 0) == 0) {
            found.push_back(entry.path());
        }
    }
    return found;
}

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps test processes that run side by side apart, and the test name does
        // the same for tests within one process. What an earlier run with the same id left behind
        // is removed before the directory is made.
        dir_ =
            fs::temp_directory_path() / ("saltwind-prefs-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        log_.capture(true);
        log_.echo(false);
    }
    void TearDown() override {
        // The overload with an error code does not throw on a file system error, so a directory
        // that cannot be removed does not turn into a failure of the test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path dir_;
    Log log_;
};

TEST_F(PrefsTest, ReadsGiveTheDefaultUntilWrittenAndWritesShowAtOnce) {
    Prefs memory;
    Prefs onDisk;
    ASSERT_EQ(onDisk.open(dir_ / "profile.json", &log_), ProfileOpen::Fresh);
    // One store was never opened and the other has a file behind it. Both go through the same
    // checks, because callers must see no difference until they save.
    for (Prefs* prefs : {&memory, &onDisk}) {
        EXPECT_EQ(prefs->getInt("Coin", 7), 7);
        EXPECT_EQ(prefs->getString("Sail", "White"), "White");

        prefs->setInt("Coin", 200);
        prefs->setString("Sail", "Red");
        EXPECT_EQ(prefs->getInt("Coin", 7), 200);
        EXPECT_EQ(prefs->getString("Sail", "White"), "Red");

        prefs->setInt("Coin", -3);
        EXPECT_EQ(prefs->getInt("Coin", 7), -3);
        // A key that merely begins like a stored one is a different key: "Coins" still gives the
        // default although "Coin" is set.
        EXPECT_EQ(prefs->getInt("Coins", 7), 7);
    }
    // The in-memory store succeeds at saving without a file.
    EXPECT_TRUE(memory.file().empty());
    EXPECT_TRUE(memory.save());
    EXPECT_EQ(memory.getInt("Coin", 7), -3);
    EXPECT_EQ(log_.errorCount(), 0);
}

TEST_F(PrefsTest, KeyOfTheOtherTypeReadsAsTheReadersDefault) {
    const fs::path file = dir_ / "profile.json";
    Prefs prefs;
    prefs.open(file, &log_);
    // The text looks like a number but must not be converted: getInt("Coin", 9) below gives 9 and
    // not 200.
    prefs.setString("Coin", "200");
    prefs.setInt("Sail", 1);
    // A key rewritten with the other type keeps only the new one.
    prefs.setInt("Flag", 5);
    prefs.setString("Flag", "Jolly");
    ASSERT_TRUE(prefs.save());

    Prefs reopened;
    ASSERT_EQ(reopened.open(file, &log_), ProfileOpen::Loaded);
    // The writing store and the reopened one get the same checks, since the type of a value has to
    // survive the file as well as memory.
    for (const Prefs* p : {&prefs, &reopened}) {
        EXPECT_EQ(p->getInt("Coin", 9), 9);
        EXPECT_EQ(p->getString("Coin", "none"), "200");
        EXPECT_EQ(p->getString("Sail", "none"), "none");
        EXPECT_EQ(p->getInt("Sail", 9), 1);
        EXPECT_EQ(p->getInt("Flag", 9), 9);
        EXPECT_EQ(p->getString("Flag", "none"), "Jolly");
    }
}

TEST_F(PrefsTest, SavedValuesReadBackInANewStore) {
    struct IntCase {
        std::string key;
        int value;
    };
    struct TextCase {
        std::string key;
        std::string value;
    };
    // Both ends of the int range and an empty key must survive the trip. Zero is listed because a
    // stored 0 must not be mistaken for a missing key.
    const std::vector<IntCase> ints = {
        {"Coin", 200}, {"Zero", 0}, {"Debt", -1}, {"Max", INT_MAX}, {"Min", INT_MIN}, {"", 42},
    };
    // Covers characters that JSON has to escape (quotes, backslashes, control characters) and
    // UTF-8 sequences of two, three and four bytes. The empty text must come back as a stored
    // value and not as the default.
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
    // Saved as 1 here and as 2 further down, so the second save has to replace a file that already
    // exists.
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
        // The default 12345 is not among the stored values, so a key lost in the file cannot pass
        // by accident. "absent" does the same for the texts.
        EXPECT_EQ(reopened.getInt(c.key, 12345), c.value) << "key \"" << c.key << "\"";
    }
    for (const auto& c : texts) {
        EXPECT_EQ(reopened.getString(c.key, "absent"), c.value) << "key \"" << c.key << "\"";
    }
    EXPECT_EQ(reopened.getInt("Replaced", 0), 2);
    EXPECT_EQ(log_.errorCount(), 0);
    // A save that completed must leave no temporary file beside the profile.
    EXPECT_TRUE(filesStartingWith(file.parent_path(), "profile.json.tmp").empty());
}

TEST_F(PrefsTest, LoadsAHandWrittenProfile) {
    const fs::path file = dir_ / "profile.json";
    // Written by hand and not by save(), so this pins the file format itself: a version number and
    // one flat object of values. Profiles of this shape must stay loadable when the writer
    // changes.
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
    // The bytes 0xFF and 0xFE occur in no valid UTF-8 text. Such a name must not make the save
    // fail or the profile unreadable. The checks below leave open what text comes back, as long as
    // it is not empty and the other value is intact.
    prefs.setString("Name", "Bad\xFF\xFEName");
    prefs.setInt("Coin", 5);
    ASSERT_TRUE(prefs.save());

    Prefs reopened;
    ASSERT_EQ(reopened.open(file, &log_), ProfileOpen::Loaded);
    EXPECT_EQ(reopened.getInt("Coin", 0), 5);
    EXPECT_NE(reopened.getString("Name", ""), "");
}

// A killed process needs processes: not in the web build, whose tests run as one WebAssembly module.
#ifndef __EMSCRIPTEN__
// Two complete value sets the saving child alternates between; the blob makes each write long enough for a
// kill to land inside it.
struct ValueSet {
    std::string sail;
    // Key "Int<i>" holds base + i, so one set covers 0 to 63 and the other -100000 to -99937. The
    // ranges do not overlap, so a single integer from the wrong set gives a mix away.
    int base;
    // Fills the blob and also serves as the label by which heldSet() names the set.
    char fill;
};
const ValueSet kSetA = {"White", 0, 'a'};
const ValueSet kSetB = {"Red", -100000, 'b'};
constexpr int kIntKeys = 64;
constexpr std::size_t kBlobSize = 512 * 1024;

// Both sets write the same 66 keys, so applying one replaces the other completely in memory. A mix
// can therefore only come from the file.
void apply(Prefs& prefs, const ValueSet& set) {
    prefs.setString("Sail", set.sail);
    for (int i = 0; i < kIntKeys; ++i) {
        prefs.setInt("Int" + std::to_string(i), set.base + i);
    }
    prefs.setString("Blob", std::string(kBlobSize, set.fill));
}

// Which set `prefs` holds, completely and exactly; nothing when it holds neither or a mix.
std::optional<char> heldSet(const Prefs& prefs) {
    for (const ValueSet* set : {&kSetA, &kSetB}) {
        bool all = prefs.getString("Sail", "") == set->sail &&
                   prefs.getString("Blob", "") == std::string(kBlobSize, set->fill);
        for (int i = 0; all && i < kIntKeys; ++i) {
            // INT_MIN belongs to neither set, so a missing key counts as a mismatch. The loop
            // condition stops at the first one.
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
        // fork() gives 0 in the child and -1 on failure. To kill() those mean the caller's own
        // process group and every process it may signal, so both values must be skipped here.
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

// The profile starts as set A. In each of the twelve rounds a child saves B, A, B and so on
// without end until the parent kills it, and the parent then opens the file. The kill may land on
// either side of a replacement, so either set is a right answer, but it must be whole.
TEST_F(PrefsTest, KilledInTheMiddleOfSavingLeavesTheOldOrTheNewProfile) {
    const fs::path file = dir_ / "profile.json";
    {
        Prefs first;
        first.open(file, &log_);
        apply(first, kSetA);
        ASSERT_TRUE(first.save());
    }
    // Even rounds kill the child a few milliseconds in, wherever it is; odd rounds kill it the moment it
    // creates or changes a file beside the profile, which is when a save that wrote over the profile in
    // place would leave it half written.
    int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // The directory is watched and not the profile, so that a temporary file created beside it
    // raises an event too.
    ASSERT_GE(::inotify_add_watch(watch, dir_.c_str(), IN_CREATE | IN_MODIFY), 0);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The child sends one byte through this pipe after its first successful save. The parent
        // waits for it, so the kill hits a child that is busy saving and not one that is still
        // starting up.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        ChildGuard child{::fork()};
        ASSERT_GE(child.pid, 0);
        if (child.pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::close(ready[0]);
            Prefs prefs;
            // The exit codes tell the cases apart in the status printed below: 2 for a profile
            // that did not load, 3 for a failed save. _exit() ends the child without running the
            // exit handlers and static destructors it inherited from the test process.
            if (prefs.open(file, nullptr) != ProfileOpen::Loaded) {
                ::_exit(2);
            }
            // Has no normal end: a signal or a failed save stops it. `signalled` is set only once
            // the byte was written, so a failed write is tried again after the next save of set B.
            for (bool signalled = false;;) {
                apply(prefs, kSetB);
                if (!prefs.save()) {
                    ::_exit(3);
                }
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
        // The parent has closed its own copy of the write end, so if the child dies early the read
        // returns 0 at once and does not wait for ever.
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the saving child stopped before its first save";
        ::close(ready[0]);
        if (round % 2 == 0) {
            // The delay grows from 0.5 ms in round 0 to 4.5 ms in round 10 (500 + 400 * 10
            // microseconds), which spreads the kills over different points of the saving loop.
            std::this_thread::sleep_for(std::chrono::microseconds(500 + 400 * round));
        } else {
            alignas(inotify_event) char events[4096];
            // Earlier saves have already queued events. They are thrown away first, so that the
            // poll below answers to a fresh change. The watch does not block, so read() returns -1
            // once the queue is empty and the loop ends.
            while (::read(watch, events, sizeof events) > 0) {
            }
            pollfd changed = {.fd = watch, .events = POLLIN, .revents = 0};
            ASSERT_EQ(::poll(&changed, 1, 10000), 1) << "the saving child wrote nothing";
        }
        // The pid is taken from the guard before the child is reaped. After waitpid() the number
        // may belong to another process, which the guard's destructor would then kill.
        const pid_t pid = std::exchange(child.pid, -1);
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // The child must have died from the signal. A normal exit means that it gave up by itself,
        // and then the round proves nothing about an interrupted save.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

        Prefs after;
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
    // heldSet() looks at its own keys alone, so the added "Coin" does not disturb it. The value
    // set left by the last kill must have been carried through this save.
    EXPECT_TRUE(heldSet(check).has_value());
}
#endif

// Each case is a profile that must be refused as a whole. Many of them contain a readable "Coin"
// of 200, yet the store has to give the reader's default of 5: no part of a damaged profile is
// kept.
TEST_F(PrefsTest, CorruptProfileIsMovedAsideAndPlayStartsFromDefaults) {
    const std::string good = R"({"version":1,"values":{"Coin":200,"Sail":"White"}})";
    // Contains NUL bytes, so the case below passes the length explicitly; built from the pointer
    // alone, the string would end at the first NUL. The 1 taken off sizeof is the literal's own
    // terminator.
    const char garbage[] = "\x89PNG\r\n\x1a\n\0\0\xff Coin 200";
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The integer cases sit just outside int: 2147483648 is INT_MAX + 1 and -2147483649 is INT_MIN
    // - 1. 18446744073709551615 is 2^64 - 1, which a plain cast to int turns into -1, so the range
    // has to be checked before narrowing.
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
        const fs::path dir = dir_ / std::to_string(index++);
        fs::create_directories(dir);
        const fs::path file = dir / "profile.json";
        writeBytes(file, c.bytes);
        log_.clear();
        // Taken after clear() and compared as a difference, so the check does not depend on
        // whether clear() resets the count.
        const int errorsBefore = log_.errorCount();

        Prefs prefs;
        ASSERT_EQ(prefs.open(file, &log_), ProfileOpen::MovedAside);
        EXPECT_EQ(prefs.getInt("Coin", 5), 5);
        EXPECT_EQ(prefs.getString("Sail", "none"), "none");
        ASSERT_EQ(log_.lines().size(), 1u);
        EXPECT_EQ(log_.lines()[0].level, Log::Level::Error);
        EXPECT_EQ(log_.lines()[0].text.find('\n'), std::string::npos);
        EXPECT_EQ(log_.errorCount(), errorsBefore + 1);

        EXPECT_FALSE(fs::exists(file));
        ASSERT_FALSE(prefs.movedAsideTo().empty());
        EXPECT_EQ(prefs.movedAsideTo().parent_path(), dir);
        // The moved file must match byte for byte, so that a player's damaged profile can still be
        // looked at or repaired by hand.
        EXPECT_EQ(readBytes(prefs.movedAsideTo()), c.bytes);
        EXPECT_TRUE(log_.contains(prefs.movedAsideTo().string()));

        // Play goes on: a save writes a fresh profile and leaves the moved file alone.
        prefs.setInt("Coin", 1);
        ASSERT_TRUE(prefs.save());
        EXPECT_EQ(readBytes(prefs.movedAsideTo()), c.bytes);
        Prefs next;
        EXPECT_EQ(next.open(file, &log_), ProfileOpen::Loaded);
        EXPECT_EQ(next.getInt("Coin", 5), 1);
        // Still the one line from the first open: neither the save nor the clean reopening logged
        // anything.
        EXPECT_EQ(log_.lines().size(), 1u);
    }
}

TEST_F(PrefsTest, SecondOpenAfterMovingAsideIsFresh) {
    const fs::path file = dir_ / "profile.json";
    writeBytes(file, "{\"version\":1,");
    Prefs prefs;
    ASSERT_EQ(prefs.open(file, &log_), ProfileOpen::MovedAside);
    Prefs again;
    // The move left nothing at the path, so this open looks like a first run. movedAsideTo()
    // belongs to the store that did the move, and the error count stays at 1.
    EXPECT_EQ(again.open(file, &log_), ProfileOpen::Fresh);
    EXPECT_TRUE(again.movedAsideTo().empty());
    EXPECT_EQ(log_.errorCount(), 1);
}

TEST_F(PrefsTest, AProfileUpToTheSizeLimitLoads) {
    // The largest profile that loads: one text padded to exactly 1 MiB of document.
    const std::string head = R"({"version":1,"values":{"Pad":")", tail = R"("}})";
    // The head takes 30 bytes and the tail 3, which leaves 1048576 - 33 = 1048543 for the padding.
    // The oversized case in the corrupt profile test pads with the full 1 << 20 and so ends 33
    // bytes above the limit.
    const std::string pad((1 << 20) - head.size() - tail.size(), 'x');
    const fs::path file = dir_ / "profile.json";
    writeBytes(file, head + pad + tail);
    Prefs prefs;
    ASSERT_EQ(prefs.open(file, &log_), ProfileOpen::Loaded);
    EXPECT_EQ(prefs.getString("Pad", ""), pad);
    EXPECT_EQ(log_.errorCount(), 0);
}

TEST_F(PrefsTest, AFifoAtTheProfilePathIsReportedAndLeftAlone) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web keeps its profile in the page's storage: no FIFO can stand there";
#endif
    // Opening must not wait for a writer; a hang ends the test here instead of at the suite's timeout.
    ::alarm(30);
    const fs::path fifo = dir_ / "profile.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    Prefs prefs;
    // The result is MovedAside although nothing was moved. A caller that wants to know where the
    // old file went has to look at movedAsideTo(), which is empty here.
    EXPECT_EQ(prefs.open(fifo, &log_), ProfileOpen::MovedAside);
    ::alarm(0);
    EXPECT_EQ(prefs.getInt("Coin", 5), 5);
    ASSERT_EQ(log_.lines().size(), 1u);
    EXPECT_TRUE(log_.contains("FIFO")) << log_.lines()[0].text;
    EXPECT_TRUE(prefs.movedAsideTo().empty());
    // Neither moved nor replaced by a save.
    prefs.setInt("Coin", 1);
    EXPECT_FALSE(prefs.save());
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
    // The prefix also matches temporary and moved files, so a count of 1 shows that the refused
    // save left nothing beside the FIFO.
    EXPECT_EQ(filesStartingWith(dir_, "profile.json").size(), 1u);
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
    // Has the form of a name a save makes but is a symbolic link, so it must stay, and so must the
    // file it points to.
    fs::create_symlink(dir_ / "profile.json.corrupt-1", dir_ / "profile.json.tmp-Link00");
    const int held = ::open((dir_ / "profile.json.tmp-Held00").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // Plays the part of another game's save. A flock() lock belongs to the open file description,
    // so it conflicts with a second open of the file even inside the same process. It must be held
    // until open() below has returned.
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

TEST_F(PrefsTest, CorruptProfilesMovedAsideInTheSameSecondAreAllKept) {
    const fs::path file = dir_ / "profile.json";
    const std::vector<std::string> contents = {"first garbage", "second garbage", "third garbage"};
    std::vector<fs::path> moved;
    for (const std::string& bytes : contents) {
        // The three moves follow each other at once, so a name made from the time in seconds would
        // repeat. The contents differ, so a copy that replaced an earlier one would show.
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
    // Root bypasses the permission check on the directory, so the move would succeed and the case
    // could not be produced.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may rename in a read-only directory";
    }
    const fs::path file = dir_ / "profile.json";
    writeBytes(file, "not a profile");
    // Without write permission on the directory the file can still be read, but renaming it fails.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    Prefs prefs;
    // The results are kept and checked later, so that the permissions are restored before the
    // checks; TearDown() needs them to remove the directory.
    const ProfileOpen opened = prefs.open(file, &log_);
    // Even once the directory could take a save again, the corrupt file stays as it was.
    fs::permissions(dir_, fs::perms::owner_all);
    prefs.setInt("Coin", 1);
    const bool saved = prefs.save();

    EXPECT_EQ(opened, ProfileOpen::MovedAside);
    EXPECT_TRUE(prefs.movedAsideTo().empty());
    EXPECT_EQ(prefs.getInt("Coin", 0), 1);
    EXPECT_FALSE(saved);
    // One error comes from the open that could not move the file, the other from the save that was
    // refused.
    EXPECT_EQ(log_.errorCount(), 2);
    EXPECT_EQ(readBytes(file), "not a profile");
}

TEST_F(PrefsTest, SaveReportsADirectoryThatCannotBeMade) {
    // A regular file stands where a directory is needed. This fails for root too, so the test
    // needs no skip as the read-only one does.
    writeBytes(dir_ / "rock", "a regular file");
    const fs::path file = dir_ / "rock" / "saltwind" / "profile.json";
    Prefs prefs;
    // A path below a regular file counts as a missing profile, so opening is no error; the trouble
    // is reported once a save needs the directory.
    ASSERT_EQ(prefs.open(file, &log_), ProfileOpen::Fresh);
    prefs.setInt("Coin", 200);
    EXPECT_FALSE(prefs.save());
    ASSERT_EQ(log_.lines().size(), 1u);
    EXPECT_EQ(log_.lines()[0].level, Log::Level::Error);
    // The write is still visible, and a failed save does not stop play.
    EXPECT_EQ(prefs.getInt("Coin", 0), 200);
    EXPECT_EQ(readBytes(dir_ / "rock"), "a regular file");
}

} // namespace
} // namespace sw
