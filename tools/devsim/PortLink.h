#pragma once
// A link in the virtual port folder that makes a pseudo-terminal show up in the desktop program's port list.

#include <string>

namespace tl {

class PortLink {
public:
    /// Creates `dir` (mode 0700, parents too) when missing and the link dir/name -> target, replacing a
    /// stale link of the same name. Throws std::runtime_error.
    PortLink(const std::string& dir, const std::string& name, const std::string& target);
    PortLink(const PortLink&) = delete;
    PortLink& operator=(const PortLink&) = delete;
    /// Removes the link if it still points at the target.
    ~PortLink();

    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string target_;
};

} // namespace tl
