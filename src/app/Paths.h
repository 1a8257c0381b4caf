#pragma once
// Where this platform keeps the program's files: the program reads them here and hands them to the
// runtime and the window through their configuration.

#include <filesystem>
#include <vector>

namespace sw {

// The default profile location: $XDG_DATA_HOME/saltwind/profile.json, else
// ~/.local/share/saltwind/profile.json. On the web, the name of the profile in the page's storage.
std::filesystem::path defaultProfileFile();

// Where the baked UI font is kept between runs: $XDG_CACHE_HOME/saltwind/font-atlas.bin, else
// ~/.cache/saltwind/font-atlas.bin; on the web the atlas baked while the page was built, which the page
// carries in place of the fonts.
std::filesystem::path fontCacheFile();

// Folders that hold DejaVuSans.ttf and DejaVuSans-Bold.ttf, in the order to search them.
std::vector<std::filesystem::path> fontFolders();

} // namespace sw
