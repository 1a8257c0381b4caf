#pragma once
// Recording play and playing it back (the tape itself is platform/Replay.h).
//
// A sitting starts when the Game scene loads while none is being recorded (from the menu, or at the
// start with --scene Game) and ends when the Menu scene loads or the program ends; shipwright visits
// and restarts are part of it. Each sitting is kept on the shelf beside the profile. With --record the
// whole run, from its first scene to its end, also goes to one file, so that its summary line and its
// replay's can be compared.
//
// What is recorded is what the backends and the program's own drivers (the autopilot's fingers)
// report to Input. The pad's controls (GamepadControls) are not: they are worked out each frame from
// the pad's recorded state and the game's, so a playback runs them again, as the live loop did.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/InputEvent.h"
#include "platform/Replay.h"

namespace sw {

class GamepadControls;
class PlaySummary;
class Prefs;
class Runtime;

// The program's own part of a replay's start: whether the pad's controls ran before each frame, their
// state, and the summary's counts so far.
struct ReplayProgram {
    PlaySummary* summary = nullptr;
    GamepadControls* pad = nullptr;
    std::string save() const;
    // Puts a saved state in place (into whichever of the two are set); `padRan` says whether the
    // controls ran live. False on a damaged state.
    bool load(std::string_view bytes, bool& padRan) const;
};

// Where sittings are kept: "<profile folder>/replays/", the newest kKeep of them.
class ReplayShelf {
public:
    static constexpr std::size_t kKeep = 5;
    static constexpr const char* kFolder = "replays";
    static constexpr const char* kExtension = ".swreplay";

    // The shelf beside the profile at `profile`.
    static ReplayShelf besideProfile(const std::filesystem::path& profile);
    explicit ReplayShelf(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& folder() const { return folder_; }
    // The recordings, oldest first.
    std::vector<std::filesystem::path> recordings() const;
    std::optional<std::filesystem::path> latest() const;
    // A name for a new recording, after every one there.
    std::filesystem::path nextName() const;
    // Removes all but the newest kKeep.
    void prune() const;

private:
    std::filesystem::path folder_;
};

class ReplayRecorder final : public InputSink {
public:
    // Written this often (seconds of recorded frames), so that a game killed outright keeps most of
    // its sitting.
    static constexpr double kSaveEvery = 30;
    // A checksum rides along every this many frames.
    static constexpr std::uint64_t kCheckEvery = 60;

    struct Options {
        // Where sittings are kept; unset: none are.
        std::optional<ReplayShelf> shelf;
        // The whole run goes here (--record); empty: nowhere.
        std::filesystem::path wholeRun;
        // 60 for fixed 1/60 s frames, a million on the real clock (whole microseconds).
        std::uint32_t ticksPerSecond = 1000000;
        // Past this a recording stops (the dev log says so); what it holds so far is kept.
        std::size_t cap = kMaxTapeBytes;
    };

    // Starts listening to the runtime's input at once; the owner forwards the runtime's scene loads.
    ReplayRecorder(Runtime& runtime, ReplayProgram program, Options options);
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // From Runtime::onSceneLoad.
    void sceneLoad(const std::string& name);
    // Call after every Runtime::frame().
    void afterFrame();
    // Writes what is being recorded now, between frames (a page going to the background, which a
    // phone may end without a word).
    void saveNow();
    // The program ends: writes what is being recorded. "" or why --record's file could not be written.
    std::string finish();
    // Runs `fn` (the pad's controls) with whatever it reports to Input unrecorded.
    template <class F> void unrecorded(F&& fn) {
        setListening(false);
        fn();
        setListening(true);
    }
    // While off, nothing is recorded and no sitting starts (a recording being watched).
    void setListening(bool on);
    // How many files it has written (the web copies the profile's folder when this moves).
    std::uint64_t writes() const { return writes_; }
    bool recordingSitting() const { return sitting_.has_value(); }

    void report(const InputEvent& e) override;
    void frame(double realSeconds) override;

private:
    struct Recording {
        std::filesystem::path file;
        TapeWriter writer;
        std::vector<InputEvent> events;
        // The checksum after the last frame, for the next frame's record.
        std::optional<std::uint32_t> due;
        double sinceSave = 0;
        bool full = false;
    };
    Recording begin(const std::string& scene, std::filesystem::path file);
    std::string save(Recording& r, std::uint32_t checksum, bool endsAtLoad);

    Runtime& rt_;
    ReplayProgram program_;
    Options options_;
    std::optional<Recording> sitting_;
    std::optional<Recording> run_;
    bool runStarted_ = false;
    bool listening_ = true;
    std::uint64_t writes_ = 0;
};

// Plays a tape on a runtime: its start, then each frame's reports and duration, checking the state
// wherever the tape holds a checksum. It plays against an in-memory copy of the recorded profile, put
// in place of the runtime's store at the start; the store it replaced is kept, untouched, until the
// owner takes it back.
class TapePlayer {
public:
    TapePlayer(Runtime& runtime, const Tape& tape, ReplayProgram program);
    ~TapePlayer();

    // Puts the tape's start in place and loads its scene (the owner forwards the runtime's scene loads
    // meanwhile). "" or why it cannot play, in one line.
    std::string begin();
    // From Runtime::onSceneLoad while the tape plays.
    void sceneLoad(const std::string& name);
    // Plays the next frame. False once the tape is over or no longer matches (mismatch()).
    bool step();
    bool over() const { return next_ >= tape_.frames.size() || !mismatch_.empty(); }
    // "" or the line that says where the game stopped matching the tape.
    const std::string& mismatch() const { return mismatch_; }
    std::size_t frame() const { return next_; }
    // Game seconds played since the tape's start.
    double seconds() const;
    // The profile store that was in place before the tape's start (null before begin()).
    std::unique_ptr<Prefs> takeReplacedProfile() { return std::move(replaced_); }

private:
    void check(std::uint32_t expected);
    void stop();

    Runtime& rt_;
    const Tape& tape_;
    ReplayProgram program_;
    bool padRan_ = false;
    bool starting_ = false;
    bool inLastFrame_ = false;
    bool endChecked_ = false;
    std::string startError_;
    std::size_t next_ = 0;
    std::string mismatch_;
    std::unique_ptr<Prefs> replaced_;
};

} // namespace sw
