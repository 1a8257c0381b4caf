#include "app/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace sw {

namespace fs = std::filesystem;

#ifdef __EMSCRIPTEN__
// The web build's profile lives in the page's storage under this name, and its fonts are packed into
// the download at /fonts.
fs::path defaultProfileFile() {
    return "/saltwind/profile.json";
}

std::vector<fs::path> fontFolders() {
    return {"/fonts"};
}
#else
// XDG base directories must be absolute; a relative XDG_DATA_HOME is ignored as the XDG rules say. Without
// a usable HOME the account's home directory is asked for, and failing that the profile lives in the
// working directory.
fs::path defaultProfileFile() {
    const fs::path leaf = fs::path("saltwind") / "profile.json";
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && *dataHome != '\0' && fs::path(dataHome).is_absolute()) {
        return fs::path(dataHome) / leaf;
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
        const passwd* account = ::getpwuid(::getuid());
        home = account != nullptr ? account->pw_dir : nullptr;
    }
    if (home == nullptr || *home == '\0') {
        return leaf;
    }
    return fs::path(home) / ".local" / "share" / leaf;
}

std::vector<fs::path> fontFolders() {
    return {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/local/share/fonts"};
}
#endif

} // namespace sw
