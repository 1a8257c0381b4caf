#pragma once
// A file written whole or not at all, for what the game keeps beside the profile and in its caches.

#include <filesystem>
#include <string>
#include <string_view>

namespace sw {

// Whether a write may make the folder it writes into.
enum class Folder { Make, MustExist };

// Writes `bytes` to `file` whole or not at all (a temporary file beside it, flushed, renamed over it),
// making its folder unless told not to; "" or what went wrong, in one line. A reader sees the old file
// or the new one.
std::string writeWholeFile(const std::filesystem::path& file, std::string_view bytes,
                           Folder folder = Folder::Make);

} // namespace sw
