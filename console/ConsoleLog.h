#pragma once
// The console's scroll-back: text lines with their arrival time, the oldest forgotten past a bound.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace tl {

class ConsoleLog {
public:
    struct Line {
        std::int64_t arrivalMs = 0; ///< milliseconds since the epoch
        std::string text;           ///< UTF-8, without its line end
    };

    explicit ConsoleLog(std::size_t capacity) : capacity_(capacity) {}

    /// Keeps the line; returns true when the oldest one was forgotten for it.
    bool append(std::int64_t arrivalMs, std::string_view text);
    void clear();

    std::size_t size() const { return lines_.size(); }
    std::size_t capacity() const { return capacity_; }
    const Line& operator[](std::size_t i) const { return lines_[i]; }
    /// Lines forgotten or cleared since the start: index i here was line i + dropped() of all received.
    std::uint64_t dropped() const { return dropped_; }

    /// The next line at or after `from` (wrapping round) that contains `needle`, ignoring ASCII case.
    std::optional<std::size_t> find(std::string_view needle, std::size_t from) const;

    /// "HH:MM:SS.mmm  text" in local time, the console's line layout.
    static std::string layout(const Line& line);

private:
    std::size_t capacity_;
    std::deque<Line> lines_;
    std::uint64_t dropped_ = 0;
};

} // namespace tl
