#pragma once
// Writing a screenshot to disk. Internal to the window backend.

#include <cstdint>
#include <filesystem>
#include <string>

namespace sw {

// Encodes `rgb` (width x height, 3 bytes a pixel, rows top first) as a PNG and writes it to `file`; "" or
// one line saying what went wrong. A regular file is written beside `file` first and renamed over it once
// every byte is on disk, so a full disk or a kill leaves the old file (or none) rather than half a PNG.
// An existing device or FIFO (/dev/stdout) is written straight into.
std::string writePngFile(const std::filesystem::path& file, int width, int height, const std::uint8_t* rgb);

} // namespace sw
