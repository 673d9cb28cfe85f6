#pragma once
// Per-user folder of links to virtual serial ports (device simulators, emulators); the port list shows them.

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace tl {

/// $XDG_STATE_HOME/tracelynx/ports, else $HOME/.local/state/tracelynx/ports (home from the user database when
/// HOME is unset). Not created here: callers create it with mode 0700 when missing.
inline std::string virtualPortDir() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && *state != '\0') {
        return std::string(state) + "/tracelynx/ports";
    }
    std::string home;
    if (const char* h = std::getenv("HOME"); h != nullptr && *h != '\0') {
        home = h;
    } else if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) {
        home = pw->pw_dir;
    }
    return home + "/.local/state/tracelynx/ports";
}

} // namespace tl
