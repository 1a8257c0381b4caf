// The saved profile on disk is one JSON document, indented and with the values in key order, so that a player
// or a developer can read and edit it:
//
//   {
//     "version": 1,
//     "values": {
//       "Coin": 200,
//       "Sail": "White"
//     }
//   }
//
// "version" is the integer 1 and "values" maps each key to either a JSON integer in the 32-bit signed range
// or a JSON string; the document has no other members. Anything else is a corrupt profile, moved aside
// whole: not JSON, truncated, an empty file, a top level that is not an object, a missing or different
// version, a missing or non-object "values", an unknown top-level member, a value that is a float, a
// boolean, null, an array or an object, and an integer outside the 32-bit range.
//
// An out-of-range integer makes the whole profile corrupt rather than leaving that key absent: the game
// never writes one, so the file was damaged or edited by hand, and dropping the key quietly would lose it
// for good at the next save. Moving the file aside keeps every byte of it where the player can find it.
//
// Texts are stored as given; bytes that are not valid UTF-8 are written as U+FFFD, because JSON cannot
// carry them.
//
// A save writes "<profile>.tmp-XXXXXX" beside the profile, flushes it to disk, renames it over the profile
// and flushes the directory. A crash in the middle can leave such a temporary file behind; open() never
// reads it and a later save does not need it.

#include "platform/Prefs.h"

#include "platform/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <vector>

namespace sw {

namespace fs = std::filesystem;

namespace {

constexpr int kVersion = 1;
using Values = std::map<std::string, std::variant<std::int32_t, std::string>, std::less<>>;

std::string errnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

// A key as JSON writes it, quoted and escaped, so that the error line stays one line.
std::string quoted(const std::string& key) {
    return nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

enum class Read { Ok, Missing, Failed };

// Reads the whole file; on Failed, `err` holds the errno.
Read readWhole(const fs::path& file, std::string& text, int& err) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        // ENOTDIR: a component of the path is a regular file, so there is no profile there either; the
        // first save will report why it cannot write.
        return err == ENOENT || err == ENOTDIR ? Read::Missing : Read::Failed;
    }
    text.clear();
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            err = errno;
            ::close(fd);
            return Read::Failed;
        }
        if (n == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return Read::Ok;
}

// Fills `out` from a profile document; returns why the document is not a profile, or nothing when it is.
std::optional<std::string> parseProfile(const std::string& text, Values& out) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        return "not valid JSON (at byte " + std::to_string(e.byte) + ")";
    }
    if (!doc.is_object()) {
        return std::string("the top level is not an object");
    }
    for (const auto& [name, member] : doc.items()) {
        if (name != "version" && name != "values") {
            return "unknown member " + quoted(name);
        }
    }
    auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer() || version->get<std::int64_t>() != kVersion) {
        return "no \"version\": " + std::to_string(kVersion);
    }
    auto values = doc.find("values");
    if (values == doc.end() || !values->is_object()) {
        return std::string("no \"values\" object");
    }
    for (const auto& [key, value] : values->items()) {
        if (value.is_string()) {
            out.emplace(key, value.get<std::string>());
        } else if (value.is_number_integer()) {
            // The parser keeps non-negative numbers unsigned; those past the signed 64-bit range would
            // wrap in get<std::int64_t>(), so they are compared unsigned.
            constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
            constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
            bool inRange = value.is_number_unsigned()
                               ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax)
                               : value.get<std::int64_t>() >= kMin && value.get<std::int64_t>() <= kMax;
            if (!inRange) {
                return quoted(key) + " is out of the 32-bit range";
            }
            out.emplace(key, static_cast<std::int32_t>(value.get<std::int64_t>()));
        } else {
            return quoted(key) + " is neither an integer nor a text";
        }
    }
    return std::nullopt;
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

bool writeAll(int fd, const std::string& text) {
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

} // namespace

void Prefs::reportError(const std::string& text) const {
    if (log_ != nullptr) {
        log_->error(text);
    }
}

ProfileOpen Prefs::open(const fs::path& file, Log* log) {
    values_.clear();
    file_ = file;
    movedAside_.clear();
    log_ = log;
    dirty_ = false;
    keepOff_ = false;

    std::string text;
    int err = 0;
    Read read = readWhole(file, text, err);
    if (read == Read::Missing) {
        return ProfileOpen::Fresh;
    }
    std::string why;
    if (read == Read::Failed) {
        why = "cannot be read (" + errnoText(err) + ")";
    } else {
        Values loaded;
        if (auto problem = parseProfile(text, loaded)) {
            why = "is corrupt: " + *problem;
        } else {
            values_ = std::move(loaded);
            return ProfileOpen::Loaded;
        }
    }

    fs::path aside = asideName(file);
    bool moved = std::rename(file.c_str(), aside.c_str()) == 0;
    err = errno;
    if (moved) {
        movedAside_ = aside;
        reportError("profile " + file.string() + " " + why + "; moved it to " + aside.string() +
                    " and starting from defaults");
    } else {
        keepOff_ = true;
        reportError("profile " + file.string() + " " + why + "; could not move it aside (" + errnoText(err) +
                    "); starting from defaults and not saving over it");
    }
    return ProfileOpen::MovedAside;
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
    values_.insert_or_assign(std::string(key), static_cast<std::int32_t>(value));
    dirty_ = true;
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
    values_.insert_or_assign(std::string(key), std::string(value));
    dirty_ = true;
}

bool Prefs::save() {
    if (file_.empty() || !dirty_) {
        return true;
    }
    if (keepOff_) {
        reportError("not saving the profile: " + file_.string() + " is corrupt and could not be moved aside");
        return false;
    }

    std::string text;
    try {
        nlohmann::ordered_json values = nlohmann::ordered_json::object();
        for (const auto& entry : values_) {
            std::visit([&values, &entry](const auto& v) { values[entry.first] = v; }, entry.second);
        }
        nlohmann::ordered_json doc = {{"version", kVersion}, {"values", std::move(values)}};
        text = doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    } catch (const std::exception& e) {
        reportError("cannot save the profile " + file_.string() + ": " + e.what());
        return false;
    }

    fs::path dir = file_.parent_path();
    if (dir.empty()) {
        dir = ".";
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        reportError("cannot save the profile: cannot create " + dir.string() + " (" + ec.message() + ")");
        return false;
    }

    std::string pattern = (dir / (file_.filename().string() + ".tmp-XXXXXX")).string();
    std::vector<char> tempName(pattern.begin(), pattern.end());
    tempName.push_back('\0');
    int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0) {
        reportError("cannot save the profile: cannot create a file in " + dir.string() + " (" +
                    errnoText(errno) + ")");
        return false;
    }
    const char* temp = tempName.data();

    bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    int err = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        err = errno;
    }
    if (!written) {
        ::unlink(temp);
        reportError("cannot save the profile: writing " + std::string(temp) + " failed (" + errnoText(err) +
                    ")");
        return false;
    }
    if (std::rename(temp, file_.c_str()) != 0) {
        err = errno;
        ::unlink(temp);
        reportError("cannot save the profile: cannot replace " + file_.string() + " (" + errnoText(err) +
                    ")");
        return false;
    }
    if (!syncDirectory(dir, err)) {
        reportError("cannot save the profile: cannot flush " + dir.string() + " (" + errnoText(err) + ")");
        return false;
    }
    dirty_ = false;
    return true;
}

} // namespace sw
