#pragma once
// Where the data-file writers put their bytes.

#include <cstddef>
#include <string>

namespace tl {

/// Receives the text of a file in order. write() returns false when the bytes could not be taken;
/// the writer then stops at once.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual bool write(const char* data, std::size_t n) = 0;
    bool write(const std::string& s) { return write(s.data(), s.size()); }
};

/// Collects everything in a string.
class StringSink : public ByteSink {
public:
    std::string text;
    using ByteSink::write;
    bool write(const char* data, std::size_t n) override {
        text.append(data, n);
        return true;
    }
};

} // namespace tl
