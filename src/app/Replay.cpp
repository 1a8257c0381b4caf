/*
 * Records play as a start snapshot followed by each frame's length and input events, and plays
 * such a tape back while comparing checksums of the game's state. ReplayRecorder feeds up to two
 * recordings at once, a sitting and the whole run, while ReplayShelf names and prunes the
 * sittings' files. TapePlayer puts the snapshot in place during the load of the first scene;
 * step() then repeats one frame per call until the tape ends or a checksum differs.
 */
#include "app/Replay.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "app/GamepadControls.h"
#include "app/PlaySummary.h"
#include "core/Names.h"
#include "platform/Bytes.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Runtime.h"
#include "platform/Time.h"
#include "platform/WholeFile.h"

namespace sw {

namespace fs = std::filesystem;

namespace {

constexpr const char* kGameScene = "Game";
constexpr const char* kMenuScene = "Menu";
// recordings() finds files by this prefix and nextName() cuts it off to read the number, so both
// depend on it.
constexpr const char* kSittingPrefix = "sitting-";

} // namespace

// The program's state ---------------------------------------------------------------------------------

std::string ReplayProgram::save() const {
    // load() reads these fields in the same order. The first byte says whether the pad controls
    // ran at all, which flicked alone could not tell.
    ByteWriter w;
    w.u8(pad ? 1 : 0);
    w.u8(pad && pad->flicked() ? 1 : 0);
    w.text(summary ? summary->save() : std::string());
    return w.bytes();
}

// padRan goes back to the caller because step() runs the pad controls only if they ran in the
// recording. Nothing is applied until the whole text has been read without an error or leftover
// bytes.
bool ReplayProgram::load(std::string_view bytes, bool& padRan) const {
    ByteReader r(bytes);
    padRan = r.u8() != 0;
    bool flicked = r.u8() != 0;
    std::string counts = r.text();
    if (r.failed() || r.left() != 0) {
        return false;
    }
    if (pad) {
        pad->setFlicked(flicked);
    }
    // A program without a summary, or a tape without counts, is no failure.
    return !summary || counts.empty() || summary->load(counts);
}

// The shelf -------------------------------------------------------------------------------------------

ReplayShelf ReplayShelf::besideProfile(const fs::path& profile) {
    // A bare file name has an empty parent path, which stands for the working directory.
    fs::path dir = profile.parent_path();
    return ReplayShelf((dir.empty() ? fs::path(".") : dir) / kFolder);
}

std::vector<fs::path> ReplayShelf::recordings() const {
    std::vector<fs::path> found;
    std::error_code ec;
    // A folder that cannot be opened sets ec and ends the loop at once, so it yields an empty list
    // and not an exception.
    for (fs::directory_iterator it(folder_, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with(kSittingPrefix) && name.ends_with(kExtension) && it->is_regular_file(ec)) {
            found.push_back(it->path());
        }
    }
    // The names count up with leading zeros: their order is the order they were made.
    std::sort(found.begin(), found.end());
    return found;
}

std::optional<fs::path> ReplayShelf::latest() const {
    std::vector<fs::path> all = recordings();
    return all.empty() ? std::nullopt : std::optional(all.back());
}

// One past the highest number, so gaps are not filled: with 3 and 7 on the shelf the next is
// sitting-00000008. An empty shelf starts at 1.
fs::path ReplayShelf::nextName() const {
    unsigned long long next = 1;
    for (const fs::path& p : recordings()) {
        std::string stem = p.stem().string().substr(std::string_view(kSittingPrefix).size());
        next = std::max(next, std::strtoull(stem.c_str(), nullptr, 10) + 1);
    }
    char name[64];
    std::snprintf(name, sizeof name, "%s%08llu%s", kSittingPrefix, next, kExtension);
    return folder_ / name;
}

void ReplayShelf::prune() const {
    std::vector<fs::path> all = recordings();
    std::error_code ec;
    // The list runs from oldest to newest, so this removes from the front and leaves the last
    // kKeep. Adding to i avoids size() - kKeep, which would wrap around on a shelf with fewer
    // files.
    for (std::size_t i = 0; i + kKeep < all.size(); ++i) {
        fs::remove(all[i], ec);
    }
    // A write the program was killed in the middle of left its temporary file; the profile's lock
    // keeps any other copy of the game from writing here, so none of them is in use.
    std::vector<fs::path> leftovers;
    for (fs::directory_iterator it(folder_, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (it->path().filename().string().find(".tmp-") != std::string::npos) {
            leftovers.push_back(it->path());
        }
    }
    // Removed after the walk, because it is unspecified whether a running directory_iterator
    // notices changes to its folder.
    for (const fs::path& p : leftovers) {
        fs::remove(p, ec);
    }
}

// Recording -------------------------------------------------------------------------------------------

ReplayRecorder::ReplayRecorder(Runtime& runtime, ReplayProgram program, Options options)
    : rt_(runtime), program_(program), options_(std::move(options)) {
    rt_.input().record(this);
}

// The input holds a plain pointer to this recorder, so it has to be taken back before the object
// goes.
ReplayRecorder::~ReplayRecorder() {
    rt_.input().record(nullptr);
}

// While off, scene loads neither start nor end a recording; those already open are kept.
void ReplayRecorder::setListening(bool on) {
    listening_ = on;
    rt_.input().record(on ? this : nullptr);
}

// The snapshot is taken at the moment of the call. Both calls come from sceneLoad(), so a tape
// opens at a scene load, which is what TapePlayer::begin() repeats.
ReplayRecorder::Recording ReplayRecorder::begin(const std::string& scene, fs::path file) {
    return Recording{std::move(file),
                     TapeWriter(captureStart(rt_, scene, program_.save()), options_.ticksPerSecond),
                     {},
                     std::nullopt,
                     0,
                     false};
}

std::string ReplayRecorder::save(Recording& r, std::uint32_t checksum, bool endsAtLoad) {
    // Reset even if the write fails, so a full disk is tried again after another kSaveEvery
    // seconds and not at every frame.
    r.sinceSave = 0;
    std::string error = writeWholeFile(r.file, r.writer.file(checksum, endsAtLoad));
    ++writes_;
    if (!error.empty()) {
        rt_.log().info("replay: " + error);
    }
    return error;
}

void ReplayRecorder::sceneLoad(const std::string& name) {
    if (!listening_) {
        return;
    }
    // runStarted_ stays set, so the whole run gets one recording, from the first scene load heard.
    if (!runStarted_ && !options_.wholeRun.empty()) {
        runStarted_ = true;
        run_ = begin(name, options_.wholeRun);
    }
    // The menu ends a sitting; loading the play scene again in the middle of one does not start
    // another. A sitting exists only if there is a shelf, so the shelf needs no test here. One
    // that is full was saved when it reached the cap.
    if (sitting_ && name == kMenuScene) {
        if (!sitting_->full) {
            save(*sitting_, stateChecksum(rt_), true);
        }
        sitting_.reset();
        options_.shelf->prune();
    }
    if (!sitting_ && name == kGameScene && options_.shelf) {
        options_.shelf->prune();
        sitting_ = begin(name, options_.shelf->nextName());
        rt_.log().info("replay: recording a sitting into " + sitting_->file.string());
    }
}

// Events wait here until frame() writes them together with the length of their frame.
void ReplayRecorder::report(const InputEvent& e) {
    for (std::optional<Recording>* r : {&sitting_, &run_}) {
        if (*r && !(*r)->full) {
            (*r)->events.push_back(e);
        }
    }
}

void ReplayRecorder::frame(double realSeconds) {
    for (std::optional<Recording>* r : {&sitting_, &run_}) {
        if (*r && !(*r)->full) {
            Recording& rec = **r;
            // due is the checksum afterFrame() took after the previous frame. It is stored with
            // this one, so the player compares it before applying this frame's events.
            rec.writer.frame(realSeconds, rec.events, rec.due);
            rec.events.clear();
            rec.due.reset();
            rec.sinceSave += realSeconds;
        }
    }
}

void ReplayRecorder::afterFrame() {
    std::optional<std::uint32_t> now;
    // Worked out at most once per call, and only if a recording needs it; both recordings then
    // share the value.
    auto checksum = [&] {
        if (!now) {
            now = stateChecksum(rt_);
        }
        return *now;
    };
    for (std::optional<Recording>* r : {&sitting_, &run_}) {
        if (!*r || (*r)->full) {
            continue;
        }
        Recording& rec = **r;
        if (rec.writer.frames() % kCheckEvery == 0) {
            rec.due = checksum();
        }
        // The last save for this recording: full makes every later step pass over it, so the file
        // ends at this frame. The shift turns bytes into MiB, as 67108864 >> 20 is 64.
        if (rec.writer.size() >= options_.cap) {
            rec.full = true;
            save(rec, checksum(), false);
            rt_.log().info("replay: " + rec.file.string() + " reached " + std::to_string(options_.cap >> 20) +
                           " MiB; the rest of it is not recorded");
        } else if (rec.sinceSave >= kSaveEvery) {
            save(rec, checksum(), false);
        }
    }
}

// Writes what there is so far and leaves the recordings running.
void ReplayRecorder::saveNow() {
    std::optional<std::uint32_t> now;
    for (std::optional<Recording>* r : {&sitting_, &run_}) {
        if (*r && !(*r)->full) {
            if (!now) {
                now = stateChecksum(rt_);
            }
            save(**r, *now, false);
        }
    }
}

std::string ReplayRecorder::finish() {
    std::string error;
    std::optional<std::uint32_t> now;
    for (std::optional<Recording>* r : {&sitting_, &run_}) {
        if (*r && !(*r)->full) {
            if (!now) {
                now = stateChecksum(rt_);
            }
            std::string e = save(**r, *now, false);
            // Only the whole run's error is returned; a sitting's goes no further than the log.
            if (r == &run_) {
                error = e;
            }
        }
    }
    if (sitting_ && options_.shelf) {
        options_.shelf->prune();
    }
    sitting_.reset();
    run_.reset();
    return error;
}

// Playing ---------------------------------------------------------------------------------------------

TapePlayer::TapePlayer(Runtime& runtime, const Tape& tape, ReplayProgram program)
    : rt_(runtime), tape_(tape), program_(program) {
}

TapePlayer::~TapePlayer() = default;

std::string TapePlayer::begin() {
    // The flag tells sceneLoad() that this load is the tape's start, where it swaps in the profile
    // and leaves any problem in startError_.
    starting_ = true;
    bool loaded = rt_.loadNow(tape_.start.scene);
    starting_ = false;
    if (!loaded) {
        return "it starts in a scene this build does not have (\"" + tape_.start.scene + "\")";
    }
    return startError_;
}

void TapePlayer::sceneLoad(const std::string& name) {
    (void)name;
    if (starting_) {
        // Here, not before the load: the scene that was there has gone without writing into the copy.
        auto copy = std::make_unique<Prefs>();
        if (!copy->openDocument(tape_.start.profile)) {
            startError_ = "it is damaged (its profile does not read)";
            return;
        }
        replaced_ = rt_.swapPrefs(std::move(copy));
        startError_ = applyStart(rt_, tape_.start);
        if (startError_.empty() && !program_.load(tape_.start.program, padRan_)) {
            startError_ = "it is damaged (its program state does not read)";
        }
        return;
    }
    // A sitting that ended at a scene load (the menu) was checked there last.
    if (inLastFrame_ && tape_.endsAtLoad && !endChecked_) {
        // Tells step() that the expected load came, and keeps a second load in the same frame from
        // being checked again.
        endChecked_ = true;
        check(tape_.finalChecksum);
    }
}

double TapePlayer::seconds() const {
    return rt_.time().time() - tape_.start.time.gameTime;
}

void TapePlayer::check(std::uint32_t expected) {
    if (stateChecksum(rt_) != expected) {
        stop();
    }
}

void TapePlayer::stop() {
    // Keeps the first mismatch only, since the state after it differs anyway.
    if (mismatch_.empty()) {
        char line[200];
        std::snprintf(
            line, sizeof line,
            "replay: stops matching the game at %.1f s (frame %zu); it was recorded by another build "
            "or platform, or the game's rules have changed since",
            seconds(), next_);
        mismatch_ = line;
    }
}

// Repeats one recorded frame: events, then pad controls, then summary, then the frame itself. The
// last frame still returns true if it matches; the call after it returns false.
bool TapePlayer::step() {
    if (over()) {
        return false;
    }
    const Tape::Frame& f = tape_.frames[next_];
    if (f.checked) {
        check(f.checksum);
        if (!mismatch_.empty()) {
            return false;
        }
    }
    for (const InputEvent& e : tape_.eventsOf(f)) {
        rt_.input().apply(e);
    }
    if (padRan_ && program_.pad) {
        program_.pad->beforeFrame();
    }
    if (program_.summary) {
        program_.summary->beforeFrame();
    }
    // Set before the frame runs, because the load that ends a tape comes during it. With 100
    // frames it is true when next_ is 99.
    inLastFrame_ = next_ + 1 == tape_.frames.size();
    rt_.frame(f.seconds);
    ++next_;
    if (next_ == tape_.frames.size()) {
        if (!tape_.endsAtLoad) {
            check(tape_.finalChecksum);
        } else if (!endChecked_) {
            // The scene load that ended the recording did not come.
            stop();
        }
    }
    return mismatch_.empty();
}

} // namespace sw
