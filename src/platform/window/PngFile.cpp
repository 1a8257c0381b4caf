#include "platform/window/PngFile.h"

#include <fcntl.h>
#include <stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <vector>

namespace sw {

namespace {

std::string errnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

void append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// Writes all of `bytes` and closes `fd`; 0 or the errno of the first write or of the close that failed.
int writeAndClose(int fd, const std::vector<unsigned char>& bytes, bool sync) {
    const unsigned char* data = bytes.data();
    std::size_t left = bytes.size();
    int err = 0;
    while (left > 0 && err == 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            err = n < 0 ? errno : EIO;
            break;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    if (err == 0 && sync && ::fsync(fd) != 0) {
        err = errno;
    }
    // The close can be where a file system first says it is full.
    if (::close(fd) != 0 && err == 0) {
        err = errno;
    }
    return err;
}

} // namespace

std::string writePngFile(const std::filesystem::path& file, int width, int height, const std::uint8_t* rgb) {
    const std::string name = file.string();
    std::vector<unsigned char> png;
    if (!stbi_write_png_to_func(append, &png, width, height, 3, rgb, width * 3) || png.empty()) {
        return "could not encode the screenshot " + name;
    }

    struct stat existing {};
    if (::stat(file.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        if (S_ISDIR(existing.st_mode)) {
            return "could not write the screenshot " + name + " (it is a folder)";
        }
        int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        int err = fd < 0 ? errno : writeAndClose(fd, png, false);
        return err == 0 ? std::string()
                        : "could not write the screenshot " + name + " (" + errnoText(err) + ")";
    }

    // The temporary name carries this process's id: a leftover with the same name belongs to a process
    // that is gone, so it may be replaced.
    const std::string temp = name + ".tmp-" + std::to_string(::getpid());
    ::unlink(temp.c_str());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        return "could not write the screenshot " + name + " (" + errnoText(errno) + ")";
    }
    int err = writeAndClose(fd, png, true);
    if (err == 0 && std::rename(temp.c_str(), file.c_str()) != 0) {
        err = errno;
    }
    if (err != 0) {
        ::unlink(temp.c_str());
        return "could not write the screenshot " + name + " (" + errnoText(err) + ")";
    }
    return {};
}

} // namespace sw
