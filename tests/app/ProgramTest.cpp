// build/saltwind itself on the inputs a player can get wrong: what it prints and the status it exits with.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "core/DailyRecord.h"
#include "core/SeedCode.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

// Starts the built program as a child process and judges it from outside, by its exit status and
// its stderr. start() spawns it with stderr going to a file, finish() waits for the end and then
// reads that file, and run() does both for tests that need one process at a time. The fixture
// gives each test an empty folder for profiles, tracks and stderr files. The tests expect status 2
// for a bad command line, 1 for a run that had to give up and 0 for a normal end.
extern char** environ;

namespace sw {
namespace {

namespace fs = std::filesystem;

// The default value is also what finish() returns for a program that never started; -1 is no real
// exit status, so a check for 0, 1 or 2 then fails.
struct Outcome {
    int status = -1;                // the exit status, or -1 when killed
    std::vector<std::string> lines; // what it said on stderr that starts with "saltwind:"
};

// A child not yet waited for. Hand it to finish() once, since that is what reaps the process;
// children running at the same time each need their own `err`.
struct Running {
    pid_t pid = -1;
    fs::path err;
};

// Starts the program with `args`, its stderr going to `err`.
Running start(const std::vector<std::string>& args, const fs::path& err) {
    // These actions are carried out in the child, in the order added, so the test's own stdout and
    // stderr stay as they are.
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    // O_TRUNC matters because run() uses the same file name each time: without it, the tail of a
    // longer earlier output could be read as this run's.
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Owns the characters argv points into. It has to be complete before the pointers are taken,
    // as growing the vector could move the strings, and must live until posix_spawn returns.
    std::vector<std::string> all = {SALTWIND_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    Running running{.pid = -1, .err = err};
    // Returns an error number instead of setting errno, and takes argv[0] as a path without
    // searching PATH. The child gets this process's environment.
    const int spawned = posix_spawn(&running.pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << argv[0];
        // After a failed spawn the pid is unspecified, so it is set back to the value finish()
        // checks for.
        running.pid = -1;
    }
    return running;
}

// Waits for a started program, giving it `seconds` before it is killed.
Outcome finish(const Running& running, int seconds = 120) {
    Outcome out;
    // A pid of -1 must not reach the calls below: waitpid would take it as any child, and kill as
    // every process it may signal.
    if (running.pid < 0) {
        return out;
    }
    int status = 0;
    // Counted from this call, not from the start of the program, so a child waited for later has
    // had extra time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // With WNOHANG, 0 means the child is still running; its pid comes back once it has ended, with
    // `status` filled in.
    while (::waitpid(running.pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(running.pid, SIGKILL);
            ::waitpid(running.pid, &status, 0);
            ADD_FAILURE() << "still running after " << seconds << " s";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // An exit with 2 gives 2; a crash or the SIGKILL above ends the child by signal and gives -1.
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(running.err);
    for (std::string line; std::getline(in, line);) {
        // True only when the prefix is at the very start of the line. Other stderr output is
        // skipped, so it cannot upset the tests that count lines.
        if (line.rfind("saltwind:", 0) == 0) {
            out.lines.push_back(line);
        }
    }
    return out;
}

// Runs the program with `args`, giving it `seconds` before it is killed.
Outcome run(const std::vector<std::string>& args, const fs::path& dir, int seconds = 120) {
    return finish(start(args, dir / "stderr.txt"), seconds);
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pid keeps test processes running side by side out of each other's folder.
        dir_ = fs::temp_directory_path() / ("saltwind-program-" + std::to_string(::getpid()));
        // Clears what an earlier process with the same pid may have left behind.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(ProgramTest, BadCommandLinesExitWithStatusTwoAndOneLine) {
    const std::string shot = (dir_ / "shot.png").string();
    // "--frames 1" ends each run at once even where the command line is taken as good.
    const std::vector<std::vector<std::string>> cases = {
        {"--screenshot", "", "--frames", "1"},
        {"--headless", "--screenshot", shot, "--frames", "1"},
        {"--profile", "--headless", "--frames", "1"},
        // A folder is refused, not renamed aside: "--profile ~" must leave the home folder where it is.
        {"--profile", dir_.string(), "--headless", "--frames", "1"},
    };
    // Gives the folder contents that must still be there after it has been passed as a profile.
    std::ofstream(dir_ / "notes.txt") << "the player's own";
    for (const auto& args : cases) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        Outcome out = run(args, dir_);
        EXPECT_EQ(out.status, 2);
        EXPECT_EQ(out.lines.size(), 1u);
    }
    EXPECT_FALSE(fs::exists(shot));
    EXPECT_TRUE(fs::exists(dir_ / "notes.txt"));
    // A folder renamed aside would stand next to the old one, so the parent is searched, and only
    // for names that begin with this test's own path.
    for (const auto& entry : fs::directory_iterator(dir_.parent_path())) {
        EXPECT_EQ(entry.path().string().find(dir_.string() + ".corrupt"), std::string::npos) << entry.path();
    }
}

TEST_F(ProgramTest, AProfileItCannotUseNeverStopsTheGameFromStarting) {
    const fs::path profile = dir_ / "profile.json";
    struct Case {
        const char* name;
        std::string bytes; // written to the profile; empty: a FIFO there instead
        const char* says;
    };
    // Doubles end near 1.8e308, so 1e309 and 1e400 both overflow. The first is the whole file; the
    // second sits in an otherwise well-formed profile.
    const Case cases[] = {
        {"a number too large for a double", "1e309", "moved it to"},
        {"a number too large inside the values", R"({"version":1,"values":{"Coin":1e400}})", "moved it to"},
        {"a FIFO", "", "is a FIFO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty folder: mkfifo fails if the name exists, and a profile left by
        // the case before would change the result.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        if (c.bytes.empty()) {
            ASSERT_EQ(::mkfifo(profile.c_str(), 0600), 0);
        } else {
            std::ofstream(profile, std::ios::binary) << c.bytes;
        }
        // Opening a FIFO to read normally blocks until a writer comes, and none does here; the 60
        // s limit turns such a hang into a failure.
        Outcome out = run({"--headless", "--frames", "3", "--profile", profile.string()}, dir_, 60);
        EXPECT_EQ(out.status, 0);
        ASSERT_EQ(out.lines.size(), 1u);
        EXPECT_NE(out.lines[0].find(c.says), std::string::npos) << out.lines[0];
    }
}

// One setting edited by hand costs that setting, not the coins beside it.
TEST_F(ProgramTest, ASettingOfTheWrongKindKeepsTheRestOfTheProfile) {
    const fs::path profile = dir_ / "profile.json";
    const std::string bytes = R"({"version":1,"values":{"Coin":5000,"KillStats":4,"MusicVolume":0.5}})";
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the program starts.
    std::ofstream(profile, std::ios::binary) << bytes;
    Outcome out = run({"--headless", "--frames", "3", "--profile", profile.string()}, dir_, 60);
    EXPECT_EQ(out.status, 0);
    ASSERT_EQ(out.lines.size(), 1u);
    EXPECT_NE(out.lines[0].find("\"MusicVolume\""), std::string::npos) << out.lines[0];

    std::string text;
    std::string copy;
    // The copy's name has an ending the test does not know, so it is found by its prefix.
    for (const auto& entry : fs::directory_iterator(dir_)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (entry.path() == profile) {
            text = content;
        } else if (entry.path().filename().string().rfind("profile.json.corrupt-", 0) == 0) {
            copy = content;
        }
    }
    EXPECT_EQ(copy, bytes);
    // The space after the colon was not in the bytes written above, so a match also shows that the
    // program saved the profile anew.
    EXPECT_NE(text.find("\"Coin\": 5000"), std::string::npos) << text;
    EXPECT_NE(text.find("\"KillStats\": 4"), std::string::npos) << text;
    EXPECT_EQ(text.find("MusicVolume"), std::string::npos) << text;
}

// A second game on a profile would save back only what it knows, undoing the first one's progress: every
// copy but one refuses in one line naming the file, the one left plays on, and the profile it leaves
// loads.
TEST_F(ProgramTest, CopiesStartedAtOnceOnOneProfileLeaveOneToPlay) {
    const fs::path profile = dir_ / "profile.json";
    const std::vector<std::string> play = {"--headless", "--autopilot", "--minutes", "10",
                                           "--seed",     "1",           "--profile", profile.string()};
    std::vector<Running> copies;
    // All eight are started before any is waited for, so that they compete for the profile.
    for (int i = 0; i < 8; ++i) {
        copies.push_back(start(play, dir_ / ("stderr-" + std::to_string(i) + ".txt")));
    }
    int played = 0;
    for (const Running& copy : copies) {
        // Waiting in starting order loses nothing: a child that ended earlier keeps its status
        // until it is reaped.
        Outcome out = finish(copy);
        if (out.status == 0) {
            ++played;
            // The message is evaluated only when the check fails, and then there is a first line
            // to print.
            EXPECT_TRUE(out.lines.empty()) << out.lines.front();
            continue;
        }
        EXPECT_EQ(out.status, 1);
        ASSERT_EQ(out.lines.size(), 1u);
        EXPECT_NE(out.lines[0].find(profile.string() + " is in use by another running copy"),
                  std::string::npos)
            << out.lines[0];
    }
    // 0 would mean that every copy refused, 2 or more that the profile was shared.
    EXPECT_EQ(played, 1);

    Log log;
    log.capture(true);
    log.echo(false);
    Prefs after;
    EXPECT_EQ(after.open(profile, &log), ProfileOpen::Loaded);
    // Either count will do, as a voyage may save one without the other; both default to 0 if
    // nothing was saved.
    EXPECT_GT(after.getInt("VoyageStats", 0) + after.getInt("KillStats", 0), 0)
        << "the copy that played saved";
    // Once the one that played has ended, the profile is free again.
    EXPECT_EQ(run({"--headless", "--frames", "3", "--profile", profile.string()}, dir_).status, 0);
}

// A player's terminal stays quiet through play; the developer's trace of it is there on asking.
TEST_F(ProgramTest, TheDeveloperLogIsWrittenOnlyWithLog) {
    const std::vector<std::string> play = {
        "--headless", "--autopilot", "--minutes", "1",
        "--seed",     "1",           "--profile", (dir_ / "profile.json").string()};
    Outcome quiet = run(play, dir_);
    EXPECT_EQ(quiet.status, 0);
    EXPECT_TRUE(quiet.lines.empty()) << quiet.lines.front();

    // The same arguments plus one, so the extra lines can only be owed to --log.
    std::vector<std::string> traced = play;
    traced.push_back("--log");
    Outcome loud = run(traced, dir_);
    EXPECT_EQ(loud.status, 0);
    auto said = [&](const std::string& words) {
        return std::any_of(loud.lines.begin(), loud.lines.end(),
                           [&](const std::string& line) { return line.find(words) != std::string::npos; });
    };
    // finish() keeps only lines that start with "saltwind:", so the trace has to carry that prefix
    // too.
    EXPECT_TRUE(said("spawning new enemy"));
    EXPECT_TRUE(said("autopilot: "));
}

TEST_F(ProgramTest, DailySailsTodaysSeaAndASeedCodeOpensItsSea) {
    auto said = [](const Outcome& out, const std::string& words) {
        return std::any_of(out.lines.begin(), out.lines.end(),
                           [&](const std::string& line) { return line.find(words) != std::string::npos; });
    };
    const std::string profile = (dir_ / "profile.json").string();
    // Read before the program starts, so if midnight falls in between, the program's day is this
    // one plus one.
    const int today = dailyToday();
    // --seed 3 is there to lose: the sea expected below is the day's.
    Outcome daily = run(
        {"--headless", "--daily", "--seed", "3", "--frames", "2", "--log", "--profile", profile}, dir_, 60);
    EXPECT_EQ(daily.status, 0);
    // Around midnight the program may see the next day.
    EXPECT_TRUE(said(daily, "sea " + seedText(dailySeed(today)) + " ") ||
                said(daily, "sea " + seedText(dailySeed(today + 1)) + " "));
    EXPECT_TRUE(said(daily, ", practice"));

    Outcome shared = run({"--headless", "--scene", "Game", "--seed", "Coral_Anchor_Gull", "--frames", "2",
                          "--log", "--profile", profile},
                         dir_, 60);
    EXPECT_EQ(shared.status, 0);
    // Typed with capitals and underscores, the code is printed back in lower case with hyphens.
    EXPECT_TRUE(said(shared, "sea coral-anchor-gull (world seed 262149), islands at "));
}

TEST_F(ProgramTest, AGhostTrackRecordedInOneRunSailsInTheNextAndADamagedOneIsRefused) {
    const std::string track = (dir_ / "run.ghost").string();
    const std::string profile = (dir_ / "profile.json").string();
    Outcome recorded = run(
        {"--headless", "--scene", "Game", "--frames", "90", "--record-ghost", track, "--profile", profile},
        dir_);
    EXPECT_EQ(recorded.status, 0);
    EXPECT_TRUE(recorded.lines.empty());
    // 90 frames in 1.5 s is 60 a second. One sample every 0.1 s, counting both ends, makes 16; at
    // 6 bytes each, plus 14 others, the file is 110 bytes.
    EXPECT_EQ(fs::file_size(track), 14u + 16 * 6) << "1.5 s: sixteen samples";
    Outcome sailed = run(
        {"--headless", "--scene", "Game", "--frames", "30", "--ghost", track, "--profile", profile}, dir_);
    EXPECT_EQ(sailed.status, 0);
    EXPECT_TRUE(sailed.lines.empty());

    // One changed byte, a menu that never reaches play: each stops the run in one line.
    std::fstream(track, std::ios::in | std::ios::out | std::ios::binary).seekp(20).put('\x7f');
    // Neither row names a scene, unlike the runs above, so its one frame does not get as far as
    // play.
    const std::vector<std::vector<std::string>> refused = {
        {"--headless", "--frames", "1", "--ghost", track, "--profile", profile},
        {"--headless", "--frames", "1", "--record-ghost", (dir_ / "none.ghost").string(), "--profile",
         profile},
    };
    for (const auto& args : refused) {
        Outcome out = run(args, dir_);
        EXPECT_EQ(out.status, 1);
        ASSERT_EQ(out.lines.size(), 1u);
        // args[4] is the track's path in both rows; a new row has to keep that order.
        EXPECT_NE(out.lines[0].find(args[4]), std::string::npos) << out.lines[0];
    }
    EXPECT_FALSE(fs::exists(dir_ / "none.ghost"));
}

#ifdef SALTWIND_WINDOW
// Built only with a window, since a headless run refuses --screenshot. On Linux /dev/full can be
// opened but every write to it fails for lack of space, so the error shows up only in writing.
TEST_F(ProgramTest, AScreenshotThatCannotBeWrittenIsAnErrorInOneLine) {
    Outcome out = run({"--screenshot", "/dev/full", "--frames", "1", "--size", "64x36", "--profile",
                       (dir_ / "profile.json").string()},
                      dir_);
    // 1 and not 2, because the command line itself is good.
    EXPECT_EQ(out.status, 1);
    ASSERT_EQ(out.lines.size(), 1u);
    EXPECT_NE(out.lines[0].find("could not write the screenshot /dev/full"), std::string::npos)
        << out.lines[0];
}
#endif

} // namespace
} // namespace sw
