#pragma once
// The saved profile: a persistent key-value store of integers and texts.
//
// Reads take a default that is returned when the key is absent or holds the other type. Writes are
// visible to every later read at once; save() commits everything to disk atomically (temporary file,
// fsync, rename over the profile, fsync of the directory), so a crash during a save leaves either the
// old or the new profile whole. The runtime commits at the end of every frame in which a write changed
// a value, so that what a frame earned or spent is on disk before the next frame runs, whatever ends
// the program. All calls are on the main thread.

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sw {

class Log;

// What happened when the profile was opened; anything but Loaded/Fresh was reported in one line.
enum class ProfileOpen {
    Fresh,        // no file yet: every key is absent
    Loaded,       // the file was read
    PartlyLoaded, // the file was read, but keys the game knows held values of another kind: a copy of the
                  // file was kept aside, and those keys alone start absent
    MovedAside,   // the file was unreadable or corrupt; it was renamed aside (or, when that was not
                  // possible or it is no file, left alone and never saved over) and play starts from
                  // defaults
};

// A key the game reads, and the kind of value it reads it as.
struct KnownKey {
    enum class Type { Integer, Text };
    std::string_view name;
    Type type;
};

// Holds a profile for one running game. Two games saving one profile would each write back only what
// it knows, so the one that saves last silently undoes the other's kills, chests and purchases; and no
// merge of the two can be right for coins, a balance that each of them may have spent. So a second copy
// refuses to run on a profile that another one holds. The hold is an advisory lock on "<profile>.lock"
// beside the file a symbolic link at the profile leads to; the system drops it when the process ends,
// however it ends, so that a game killed outright never leaves the profile held.
class ProfileLock {
public:
    enum class Take {
        Taken,         // this game holds the profile until the lock is destroyed
        HeldElsewhere, // another running game holds it
        Unavailable,   // no lock can be made there (a read-only folder, a file system without locks):
                       // the game runs without one, as it did before locks
    };
    ProfileLock() = default;
    ~ProfileLock();
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

    // Takes the lock for the profile at `file` without waiting, creating the profile's folder if need be.
    Take take(const std::filesystem::path& file);

private:
    int fd_ = -1;
};

class Prefs {
public:
    // An in-memory store that never touches the disk (save() is a no-op that succeeds).
    Prefs() = default;

    // Opens the profile at `file`, creating its directory on the first save. A corrupt or unreadable
    // file, or one larger than any profile, is renamed to "<file>.corrupt-<unix time>" (never deleted)
    // and reported through `log` as one error line. Something other than a file there (a folder, a
    // FIFO, a device) is reported and left alone, and save() then refuses. A key of `known` holding a
    // value of another kind costs only that key: the file is copied aside byte for byte, one line names
    // the key, and the rest is loaded and saved back at once. A symbolic link at `file` is followed:
    // the profile is the file it leads to. Never blocks, never throws. Temporary files of saves that
    // were killed part-way are removed.
    ProfileOpen open(const std::filesystem::path& file, Log* log, std::span<const KnownKey> known = {});

    int getInt(std::string_view key, int defaultValue) const;
    void setInt(std::string_view key, int value);
    std::string getString(std::string_view key, std::string_view defaultValue) const;
    void setString(std::string_view key, std::string_view value);

    // Commits every write so far, keeping the profile file's mode, through a symbolic link to the file
    // it leads to. Returns false (and logs one error line) when the disk refused, or when the profile
    // would be larger than the next open() accepts: then nothing is written and the last saved profile
    // stays.
    bool save();
    // The end of a frame: saves when a write changed a value since the last save (a write of the value
    // already held changes nothing). After a save that failed it waits for the next change before it
    // tries again, so that a full disk costs one attempt and one line per change, not one a frame.
    // Returns false when the last save failed.
    bool commit();
    // Whether a write changed a value since the last save.
    bool unsaved() const { return dirty_; }
    // How many saves have reached the file: a copy of it kept elsewhere is stale only when this moves.
    std::uint64_t saves() const { return saves_; }

    // The profile's document as a save would write it (every value, whatever is on disk).
    std::string document() const;
    // Makes this an in-memory store (it never touches the disk) holding the values of a document
    // that document() wrote; false, and empty, when the text is no profile.
    bool openDocument(std::string_view text);

    // Where the profile lives; empty for an in-memory store.
    const std::filesystem::path& file() const { return file_; }
    // The path the last corrupt profile was moved to, if any.
    const std::filesystem::path& movedAsideTo() const { return movedAside_; }

private:
    using Value = std::variant<std::int32_t, std::string>;
    std::map<std::string, Value, std::less<>> values_;
    std::filesystem::path file_;
    std::filesystem::path movedAside_;
    Log* log_ = nullptr;
    bool dirty_ = false;
    std::uint64_t saves_ = 0;
    // The last save failed, and nothing changed since.
    bool waitForChange_ = false;
    // Set, to why, when what is at the profile path must not be saved over: save() refuses, saying why
    // once.
    std::string keepOff_;
    bool keepOffSaid_ = false;

    void changed();
    bool saveNow();
    void reportError(const std::string& text) const;
    // Keeps a copy of a profile from which the known keys that `misfits` describe were left out, then
    // saves the rest.
    void keepCopyOf(const std::filesystem::path& profile, std::string_view bytes, unsigned mode,
                    const std::vector<std::string>& misfits);
};

} // namespace sw
