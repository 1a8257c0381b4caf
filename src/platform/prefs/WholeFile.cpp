/*
 * Replaces a file's content in one step: the bytes go to a temporary file in the same folder, are
 * synced to disk, and only then renamed over the target, so a reader finds either the old content
 * or the new. Success is an empty string, failure a line of text.
 */
#include "platform/WholeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace sw {

namespace fs = std::filesystem;

namespace {

std::string errnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

} // namespace

std::string writeWholeFile(const fs::path& file, std::string_view bytes, Folder folder) {
    std::error_code ec;
    if (folder == Folder::Make && !file.parent_path().empty()) {
        // An error here is not reported on its own: if the folder is still absent, the open below
        // fails and says why.
        fs::create_directories(file.parent_path(), ec);
    }
    const fs::path temp = file.string() + ".tmp-" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return "cannot write " + temp.string() + " (" + errnoText(errno) + ")";
    }
    const char* at = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // One call may take fewer bytes than asked, so the loop advances by n.
        ssize_t n = ::write(fd, at, left);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // Saved first, as close and unlink may overwrite errno.
            int err = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            return "cannot write " + temp.string() + " (" + errnoText(err) + ")";
        }
        at += n;
        left -= static_cast<std::size_t>(n);
    }
    bool synced = ::fsync(fd) == 0;
    int err = errno;
    if (::close(fd) != 0 || !synced) {
        ::unlink(temp.c_str());
        return "cannot write " + temp.string() + " (" + errnoText(err) + ")";
    }
    if (std::rename(temp.c_str(), file.c_str()) != 0) {
        err = errno;
        ::unlink(temp.c_str());
        return "cannot replace " + file.string() + " (" + errnoText(err) + ")";
    }
    return "";
}

} // namespace sw
