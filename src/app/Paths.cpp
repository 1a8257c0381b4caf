#include "app/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace sw {

namespace fs = std::filesystem;

#ifdef __EMSCRIPTEN__
// The web build's profile lives in the page's storage under this name, and its font atlas is packed
// into the download at /fonts.
fs::path defaultProfileFile() {
    return "/saltwind/profile.json";
}

fs::path fontCacheFile() {
    // Baked while the page was built, and packed in place of the fonts.
    return "/fonts/font-atlas.bin";
}

std::vector<fs::path> fontFolders() {
    return {"/fonts"};
}
#else
namespace {

// An XDG base directory, or the folder under the home directory it stands for. XDG base directories
// must be absolute; a relative one is ignored as the XDG rules say. Without a usable HOME the account's
// home directory is asked for, and failing that the working directory is used.
fs::path xdgFolder(const char* variable, const fs::path& underHome) {
    const char* set = std::getenv(variable);
    if (set != nullptr && *set != '\0' && fs::path(set).is_absolute()) {
        return set;
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
        const passwd* account = ::getpwuid(::getuid());
        home = account != nullptr ? account->pw_dir : nullptr;
    }
    if (home == nullptr || *home == '\0') {
        return {};
    }
    return fs::path(home) / underHome;
}

} // namespace

fs::path defaultProfileFile() {
    return xdgFolder("XDG_DATA_HOME", fs::path(".local") / "share") / "saltwind" / "profile.json";
}

fs::path fontCacheFile() {
    // No cache in the working directory: without a home the font is baked at every start.
    fs::path folder = xdgFolder("XDG_CACHE_HOME", ".cache");
    return folder.empty() ? folder : folder / "saltwind" / "font-atlas.bin";
}

std::vector<fs::path> fontFolders() {
    return {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/local/share/fonts"};
}
#endif

} // namespace sw
