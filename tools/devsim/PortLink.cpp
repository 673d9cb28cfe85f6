/*
 * Keeps a symbolic link on disk while a PortLink object lives. The constructor first builds the
 * folder chain and then the link; the destructor reads the link back and leaves it alone if it now
 * leads elsewhere.
 */
#include "PortLink.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace tl {
namespace {

void makeDirs(const std::string& dir) {
    // For "/run/x" this makes "/run" and then "/run/x"; starting at 1 avoids an empty first part.
    // EEXIST is also the answer for a plain file, hence the stat() at the end.
    for (std::size_t pos = 1; pos <= dir.size(); ++pos) {
        if (pos == dir.size() || dir[pos] == '/') {
            const std::string part = dir.substr(0, pos);
            if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
                throw std::runtime_error("mkdir " + part + ": " + std::strerror(errno));
            }
        }
    }
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        throw std::runtime_error(dir + " is not a folder");
    }
}

std::string linkTarget(const std::string& path) {
    char buf[4096];
    const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf);
    // readlink() adds no terminator, so the length is passed on.
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

} // namespace

PortLink::PortLink(const std::string& dir, const std::string& name, const std::string& target)
    : path_(dir + "/" + name), target_(target) {
    makeDirs(dir);
    if (::symlink(target.c_str(), path_.c_str()) != 0) {
        // a link left by a killed simulator whose pid came round again
        if (errno != EEXIST || ::unlink(path_.c_str()) != 0 || ::symlink(target.c_str(), path_.c_str()) != 0) {
            throw std::runtime_error("symlink " + path_ + ": " + std::strerror(errno));
        }
    }
}

PortLink::~PortLink() {
    if (linkTarget(path_) == target_) {
        ::unlink(path_.c_str());
    }
}

} // namespace tl
