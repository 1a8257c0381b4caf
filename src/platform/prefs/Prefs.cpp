// The desktop's profile store: one file, in the document ProfileFormat.cpp describes.
//
// Only a regular file of at most kMaxProfileBytes is read, and it is opened without blocking, so that
// whatever sits at the profile path (a FIFO, a device, a file of gigabytes) cannot hold up the start. A
// file that is too large or cannot be read is moved aside like a corrupt one. Anything that is not a
// regular file (a folder, a FIFO, a device) is left where it is, reported, and never saved over: renaming
// a folder that --profile named by mistake could move the player's home.
//
// A symbolic link at the profile path is followed, at every open and save, to the file it leads to: that
// file is the profile, read, moved aside and replaced there, so that the link goes on leading to it.
//
// A save writes "<profile>.tmp-XXXXXX" beside the profile, holding an exclusive lock on it and with the
// profile's mode, flushes it to disk, renames it over the profile and flushes the directory. A process
// killed in the middle leaves such a temporary file behind, and its lock dies with it: open() removes
// every unlocked one, so that they do not pile up, while a save that another running game is making
// keeps its own.

#include "platform/Prefs.h"

#include "platform/Log.h"
#include "platform/prefs/ProfileFormat.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace sw {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTempInfix = ".tmp-";
// mkostemp's "XXXXXX".
constexpr std::size_t kTempSuffixLength = 6;
// The kernel's own limit on links followed in one path.
constexpr int kMaxLinks = 40;
// The mode of a profile the game makes: the player's data is the player's alone.
constexpr mode_t kNewFileMode = 0600;

std::string errnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

// Closes a descriptor however the scope is left.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

enum class Read {
    Ok,
    Missing,
    Failed,     // `err` says why; the file is moved aside
    TooLarge,   // past kMaxProfileBytes; moved aside
    NotRegular, // a folder, FIFO, device or socket; `kind` says which, and it is left alone
};

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISCHR(mode)) {
        return "a character device";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a regular file";
}

// Reads the whole profile, at most kMaxProfileBytes of it, and its mode.
Read readWhole(const fs::path& file, std::string& text, int& err, const char*& kind, mode_t& mode) {
    // O_NONBLOCK: opening a FIFO that no one writes to returns at once instead of waiting for a writer.
    Fd in{::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)};
    if (in.fd < 0) {
        err = errno;
        // ENOTDIR: a component of the path is a regular file, so there is no profile there either; the
        // first save will report why it cannot write.
        return err == ENOENT || err == ENOTDIR ? Read::Missing : Read::Failed;
    }
    struct stat info {};
    if (::fstat(in.fd, &info) != 0) {
        err = errno;
        return Read::Failed;
    }
    mode = info.st_mode & 07777;
    if (!S_ISREG(info.st_mode)) {
        kind = kindOf(info.st_mode);
        return Read::NotRegular;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxProfileBytes) {
        return Read::TooLarge;
    }
    // The size is only a hint (files under /proc say 0, and a file may grow while it is read): the loop
    // itself stops one byte past the limit.
    text.clear();
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(in.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            err = errno;
            return Read::Failed;
        }
        if (n == 0) {
            return Read::Ok;
        }
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > kMaxProfileBytes) {
            return Read::TooLarge;
        }
    }
}

// Where a symbolic link at `file` leads, through every further link; `file` itself when it is no link. A
// link that leads nowhere yet gives the path it names, where the first save makes the profile.
fs::path followLinks(fs::path file) {
    std::error_code ec;
    for (int hops = 0; hops < kMaxLinks && fs::is_symlink(fs::symlink_status(file, ec)); ++hops) {
        fs::path target = fs::read_symlink(file, ec);
        if (ec) {
            break;
        }
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    return file;
}

// Removes the temporary files that saves killed part-way left beside `file`. A save holds a lock on its
// temporary file until it has renamed it, so a file that can be locked belongs to no running save.
void removeStaleTemporaries(const fs::path& file) {
    const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const std::string prefix = file.filename().string() + kTempInfix;
    std::error_code ec;
    fs::directory_iterator entries(dir, ec);
    for (; !ec && entries != fs::directory_iterator(); entries.increment(ec)) {
        const std::string name = entries->path().filename().string();
        if (name.size() != prefix.size() + kTempSuffixLength || name.compare(0, prefix.size(), prefix) != 0 ||
            entries->symlink_status(ec).type() != fs::file_type::regular) {
            continue;
        }
        Fd temp{::open(entries->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK)};
        if (temp.fd >= 0 && ::flock(temp.fd, LOCK_EX | LOCK_NB) == 0) {
            ::unlink(entries->path().c_str());
        }
    }
}

// "<file>.corrupt-<unix time>", with "-2", "-3"... when a profile was already moved aside in that second,
// so that an earlier corrupt profile is never replaced.
fs::path asideName(const fs::path& file) {
    std::string base =
        file.string() + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    fs::path candidate = base;
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(candidate, ec)); ++n) {
        candidate = base + "-" + std::to_string(n);
    }
    return candidate;
}

bool writeAll(int fd, std::string_view text) {
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// The rename is only durable once the directory entry itself is on disk.
bool syncDirectory(const fs::path& dir, int& err) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return false;
    }
    bool ok = ::fsync(fd) == 0;
    err = errno;
    ::close(fd);
    // Some file systems cannot sync a directory at all; the rename has happened and there is nothing more
    // to ask of them.
    return ok || err == EINVAL || err == ENOTSUP;
}

// Writes all of `text` to `fd`, flushes it to disk and closes it; false, with `err` saying why, when any
// of that failed.
bool writeSyncClose(int fd, std::string_view text, int& err) {
    bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    err = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        err = errno;
    }
    return written;
}

// Writes `bytes` to a new file `copy` with `mode` and flushes it; false, with errno set, when it could not.
bool writeCopy(const fs::path& copy, std::string_view bytes, unsigned mode) {
    int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0) {
        return false;
    }
    int err = 0;
    if (!writeSyncClose(fd, bytes, err)) {
        ::unlink(copy.c_str());
        errno = err;
        return false;
    }
    return true;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts) {
        out += (out.empty() ? "" : "; ") + part;
    }
    return out;
}

} // namespace

ProfileLock::~ProfileLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

ProfileLock::Take ProfileLock::take(const fs::path& file) {
    const fs::path profile = followLinks(file);
    std::error_code ec;
    if (!profile.parent_path().empty()) {
        fs::create_directories(profile.parent_path(), ec);
    }
    // The lock file stays when the game ends: removing it would let a game that has just opened it lock
    // a name that a third one no longer sees.
    const fs::path lockFile = profile.string() + ".lock";
    Fd fd{::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK,
                 kNewFileMode)};
    if (fd.fd < 0) {
        return Take::Unavailable;
    }
    int locked = 0;
    do {
        locked = ::flock(fd.fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        return errno == EWOULDBLOCK ? Take::HeldElsewhere : Take::Unavailable;
    }
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = std::exchange(fd.fd, -1);
    return Take::Taken;
}

void Prefs::reportError(const std::string& text) const {
    if (log_ != nullptr) {
        log_->error(text);
    }
}

ProfileOpen Prefs::open(const fs::path& file, Log* log, std::span<const KnownKey> known) {
    values_.clear();
    file_ = file;
    movedAside_.clear();
    log_ = log;
    dirty_ = false;
    waitForChange_ = false;
    keepOff_.clear();
    keepOffSaid_ = false;

    const fs::path profile = followLinks(file);
    removeStaleTemporaries(profile);
    std::string text;
    int err = 0;
    const char* kind = "";
    mode_t mode = kNewFileMode;
    Read read = readWhole(profile, text, err, kind, mode);
    if (read == Read::Missing) {
        return ProfileOpen::Fresh;
    }
    if (read == Read::NotRegular) {
        // Moving a folder, a device or a FIFO aside, or renaming a save over it, would change what is not
        // ours.
        keepOff_ = std::string("is ") + kind + ", not a file";
        reportError("profile " + file.string() + " " + keepOff_ +
                    "; starting from defaults and not saving over it");
        return ProfileOpen::MovedAside;
    }
    std::string why;
    if (read == Read::Failed) {
        why = "cannot be read (" + errnoText(err) + ")";
    } else if (read == Read::TooLarge) {
        why = "is larger than " + std::to_string(kMaxProfileBytes >> 20) + " MiB, which no profile is";
    } else {
        ProfileValues loaded;
        std::vector<std::string> misfits;
        if (auto problem = parseProfile(text, loaded, known, &misfits)) {
            why = "is corrupt: " + *problem;
        } else if (misfits.empty()) {
            values_ = std::move(loaded);
            return ProfileOpen::Loaded;
        } else {
            values_ = std::move(loaded);
            keepCopyOf(profile, text, mode, misfits);
            return ProfileOpen::PartlyLoaded;
        }
    }

    fs::path aside = asideName(profile);
    bool moved = std::rename(profile.c_str(), aside.c_str()) == 0;
    err = errno;
    if (moved) {
        movedAside_ = aside;
        reportError("profile " + file.string() + " " + why + "; moved it to " + aside.string() +
                    " and starting from defaults");
    } else {
        keepOff_ = why + " and could not be moved aside";
        reportError("profile " + file.string() + " " + why + "; could not move it aside (" + errnoText(err) +
                    "); starting from defaults and not saving over it");
    }
    return ProfileOpen::MovedAside;
}

void Prefs::keepCopyOf(const fs::path& profile, std::string_view bytes, unsigned mode,
                       const std::vector<std::string>& misfits) {
    const fs::path copy = asideName(profile);
    const bool one = misfits.size() == 1;
    if (!writeCopy(copy, bytes, mode)) {
        const int err = errno;
        // Saving would then lose the only record of what those keys held.
        keepOff_ = "holds values of the wrong kind, and no copy of it could be kept";
        reportError("profile " + file_.string() + ": " + joined(misfits) + "; could not keep a copy in " +
                    copy.string() + " (" + errnoText(err) + "), so " +
                    (one ? "that key starts from its default" : "those keys start from their defaults") +
                    " and the profile is not saved over");
        return;
    }
    movedAside_ = copy;
    reportError("profile " + file_.string() + ": " + joined(misfits) + "; kept a copy in " + copy.string() +
                " and loaded the rest, with " +
                (one ? "that key at its default" : "those keys at their defaults"));
    // The profile is written back without them at once, so that the next start does not copy it again.
    dirty_ = true;
    save();
}

void Prefs::changed() {
    dirty_ = true;
    waitForChange_ = false;
}

int Prefs::getInt(std::string_view key, int defaultValue) const {
    auto found = values_.find(key);
    if (found == values_.end()) {
        return defaultValue;
    }
    const auto* value = std::get_if<std::int32_t>(&found->second);
    return value != nullptr ? *value : defaultValue;
}

void Prefs::setInt(std::string_view key, int value) {
    auto found = values_.find(key);
    if (found != values_.end()) {
        if (const auto* held = std::get_if<std::int32_t>(&found->second); held != nullptr && *held == value) {
            return;
        }
        found->second = static_cast<std::int32_t>(value);
    } else {
        values_.emplace(std::string(key), static_cast<std::int32_t>(value));
    }
    changed();
}

std::string Prefs::getString(std::string_view key, std::string_view defaultValue) const {
    auto found = values_.find(key);
    if (found == values_.end()) {
        return std::string(defaultValue);
    }
    const auto* value = std::get_if<std::string>(&found->second);
    return value != nullptr ? *value : std::string(defaultValue);
}

void Prefs::setString(std::string_view key, std::string_view value) {
    auto found = values_.find(key);
    if (found != values_.end()) {
        if (const auto* held = std::get_if<std::string>(&found->second); held != nullptr && *held == value) {
            return;
        }
        found->second = std::string(value);
    } else {
        values_.emplace(std::string(key), std::string(value));
    }
    changed();
}

std::string Prefs::document() const {
    return writeProfile(values_);
}

bool Prefs::openDocument(std::string_view text) {
    *this = Prefs();
    ProfileValues loaded;
    if (parseProfile(text, loaded)) {
        return false;
    }
    values_ = std::move(loaded);
    return true;
}

bool Prefs::save() {
    if (file_.empty() || !dirty_) {
        return true;
    }
    const bool saved = saveNow();
    waitForChange_ = !saved;
    return saved;
}

bool Prefs::commit() {
    return !waitForChange_ && save();
}

bool Prefs::saveNow() {
    if (!keepOff_.empty()) {
        if (!std::exchange(keepOffSaid_, true)) {
            reportError("not saving the profile: " + file_.string() + " " + keepOff_);
        }
        return false;
    }

    std::string text;
    try {
        text = writeProfile(values_);
    } catch (const std::exception& e) {
        reportError("cannot save the profile " + file_.string() + ": " + e.what());
        return false;
    }
    if (text.size() > kMaxProfileBytes) {
        reportError("not saving the profile " + file_.string() + ": it would be " +
                    std::to_string(text.size()) + " bytes, and no profile over " +
                    std::to_string(kMaxProfileBytes >> 20) + " MiB is loaded; the last one saved is kept");
        return false;
    }

    const fs::path profile = followLinks(file_);
    fs::path dir = profile.parent_path();
    if (dir.empty()) {
        dir = ".";
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        reportError("cannot save the profile: cannot create " + dir.string() + " (" + ec.message() + ")");
        return false;
    }

    std::string pattern = (dir / (profile.filename().string() + kTempInfix + "XXXXXX")).string();
    std::vector<char> tempName(pattern.begin(), pattern.end());
    tempName.push_back('\0');
    int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0) {
        reportError("cannot save the profile: cannot create a file in " + dir.string() + " (" +
                    errnoText(errno) + ")");
        return false;
    }
    const char* temp = tempName.data();

    // The lock tells open() in another game that this file is no leftover (see removeStaleTemporaries).
    // Where the file system has no locks the save goes on; there, no open() can lock a leftover either,
    // so none is removed.
    ::flock(fd, LOCK_EX | LOCK_NB);
    // The new file takes the mode of the one it replaces. mkostemp made it kNewFileMode, the mode of a
    // profile the game makes, which it keeps where the mode cannot be changed.
    struct stat old {};
    if (::stat(profile.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        ::fchmod(fd, old.st_mode & 07777);
    }
    int err = 0;
    if (!writeSyncClose(fd, text, err)) {
        ::unlink(temp);
        reportError("cannot save the profile: writing " + std::string(temp) + " failed (" + errnoText(err) +
                    ")");
        return false;
    }
    if (std::rename(temp, profile.c_str()) != 0) {
        err = errno;
        ::unlink(temp);
        reportError("cannot save the profile: cannot replace " + profile.string() + " (" + errnoText(err) +
                    ")");
        return false;
    }
    if (!syncDirectory(dir, err)) {
        reportError("cannot save the profile: cannot flush " + dir.string() + " (" + errnoText(err) + ")");
        return false;
    }
    dirty_ = false;
    ++saves_;
    return true;
}

} // namespace sw
