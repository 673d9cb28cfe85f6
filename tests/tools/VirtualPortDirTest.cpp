// Where the virtual port links live, by environment.
#include "VirtualPortDir.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

/// Sets or clears one environment variable for the scope of a case.
class ScopedEnv {
public:
    // Keeps the pointer to the name, which must outlive the object; the tests pass literals. The
    // old value is copied, since a later setenv may invalidate what getenv returned.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        // A null value removes the variable while "" sets it empty, two states the cases below
        // tell apart.
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(VirtualPortDir, FollowsXdgStateHomeThenHome) {
    struct Case {
        const char* state;
        const char* home;
        const char* expected;
    };
    // An empty XDG_STATE_HOME counts as unset: both lead to .local/state under HOME.
    const Case cases[] = {
        {"/tmp/state", "/home/u", "/tmp/state/tracelynx/ports"},
        {"", "/home/u", "/home/u/.local/state/tracelynx/ports"},
        {nullptr, "/home/u", "/home/u/.local/state/tracelynx/ports"},
    };
    for (const Case& c : cases) {
        // Both variables are restored at the end of every round, so no case sees the values of the
        // one before.
        ScopedEnv state("XDG_STATE_HOME", c.state);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(tl::virtualPortDir(), c.expected) << (c.state ? c.state : "(unset)");
    }
}

TEST(VirtualPortDir, WithoutHomeUsesTheUserDatabase) {
    const passwd* pw = getpwuid(getuid());
    // The expected path is built from this entry, so the case needs an absolute home folder other
    // than the root itself.
    if (pw == nullptr || pw->pw_dir == nullptr || pw->pw_dir[0] != '/' || pw->pw_dir[1] == '\0') {
        GTEST_SKIP() << "this user has no home folder in the user database";
    }
    // With both variables gone, the user database is the remaining source for the home folder.
    ScopedEnv state("XDG_STATE_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    const std::string dir = tl::virtualPortDir();
    EXPECT_EQ(dir, std::string(pw->pw_dir) + "/.local/state/tracelynx/ports");
}

} // namespace
