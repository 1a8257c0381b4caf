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
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        set(value);
    }
    ~ScopedEnv() { set(old_ ? old_->c_str() : nullptr); }

private:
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
TEST(DefaultProfileFile, FollowsXdgDataHomeElseHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/data", "/home/ada", "/data/saltwind/profile.json"},
        {"/data/", "/home/ada", "/data/saltwind/profile.json"},
        {nullptr, "/home/ada", "/home/ada/.local/share/saltwind/profile.json"},
        {"", "/home/ada", "/home/ada/.local/share/saltwind/profile.json"},
        {"relative/data", "/home/ada", "/home/ada/.local/share/saltwind/profile.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.xdg ? c.xdg : "(unset)"));
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(defaultProfileFile().lexically_normal(), fs::path(c.expected));
    }
}

#endif

} // namespace
} // namespace sw
