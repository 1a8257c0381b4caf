// Where the program keeps its profile.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/Paths.h"

namespace sw {
namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    // Keeps the name as a pointer, so the string must outlive this object; the literals used here
    // do.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // Copied into a string, because the pointer from getenv may no longer be valid once
            // the variable is changed.
            old_ = old;
        }
        set(value);
    }
    // A variable that was unset before is unset again, not left as an empty string.
    ~ScopedEnv() { set(old_ ? old_->c_str() : nullptr); }

private:
    // Null removes the variable, while "" sets it to an empty value; the cases below test both.
    void set(const char* value) {
        if (value != nullptr) {
            ::setenv(name_, value, 1);
        } else {
            ::unsetenv(name_);
        }
    }
    const char* name_;
    std::optional<std::string> old_;
};

#ifdef __EMSCRIPTEN__
TEST(DefaultProfileFile, IsTheGamesFolderInThePagesStorage) {
    // web/index.html mirrors this folder in localStorage.
    EXPECT_EQ(defaultProfileFile(), fs::path("/saltwind/profile.json"));
}
#else
// The profile under XDG_DATA_HOME and the kept font atlas under XDG_CACHE_HOME, each else under HOME.
TEST(DefaultProfileFile, FollowsXdgDataHomeElseHomeAsTheFontCacheFollowsXdgCacheHome) {
    // A null `xdg` means the variable is unset, and `file` is the function whose answer is
    // checked.
    struct Case {
        const char* variable;
        const char* xdg;
        const char* home;
        fs::path (*file)();
        const char* expected;
    };
    // An empty or relative XDG value counts as no value, so the path under HOME is expected.
    const Case cases[] = {
        {"XDG_DATA_HOME", "/data", "/home/ada", defaultProfileFile, "/data/saltwind/profile.json"},
        {"XDG_DATA_HOME", "/data/", "/home/ada", defaultProfileFile, "/data/saltwind/profile.json"},
        {"XDG_DATA_HOME", nullptr, "/home/ada", defaultProfileFile,
         "/home/ada/.local/share/saltwind/profile.json"},
        {"XDG_DATA_HOME", "", "/home/ada", defaultProfileFile,
         "/home/ada/.local/share/saltwind/profile.json"},
        {"XDG_DATA_HOME", "relative/data", "/home/ada", defaultProfileFile,
         "/home/ada/.local/share/saltwind/profile.json"},
        {"XDG_CACHE_HOME", "/cache", "/home/ada", fontCacheFile, "/cache/saltwind/font-atlas.bin"},
        {"XDG_CACHE_HOME", nullptr, "/home/ada", fontCacheFile, "/home/ada/.cache/saltwind/font-atlas.bin"},
        {"XDG_CACHE_HOME", "relative/cache", "/home/ada", fontCacheFile,
         "/home/ada/.cache/saltwind/font-atlas.bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + "=" + (c.xdg ? c.xdg : "(unset)"));
        // Both variables are restored at the end of each round, so no case sees the values of
        // another.
        ScopedEnv xdg(c.variable, c.xdg);
        ScopedEnv home("HOME", c.home);
        // Compares the spelling of the paths without touching the disk, so none of these folders
        // has to exist.
        EXPECT_EQ(c.file().lexically_normal(), fs::path(c.expected));
    }
}

#endif

} // namespace
} // namespace sw
