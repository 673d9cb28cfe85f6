#pragma once
// Printable lines among the bytes a frame decoder leaves over (boot messages, asserts, menus between frames).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tl {

/// Collects left-over bytes into lines; a byte that is not printable or a line end discards the line so far.
/// Fixed buffer, no allocation.
class TextGatherer {
public:
    static constexpr std::size_t kMaxLine = 256; ///< a longer printable run is handed on in pieces of this size
    static constexpr std::size_t kMinLine = 2;   ///< shorter runs are line noise, not text ("ok" is the shortest)

    /// Receives each line found, without its line end; valid only during the call.
    class Sink {
    public:
        virtual ~Sink() = default;
        virtual void onGatheredLine(std::string_view line) = 0;
    };

    /// Bytes left over, in stream order. Returns the bytes that became text lines (line ends included).
    std::size_t take(const std::uint8_t* bytes, std::size_t count, Sink& sink);
    /// Something other than left-over bytes came (a frame, a reset): a line begun so far is no line, nor
    /// is a character begun before it.
    void interrupt() {
        length_ = 0;
        pendingUtf8_ = 0;
    }

private:
    std::array<char, kMaxLine> line_{};
    std::size_t length_ = 0;
    std::uint8_t pendingUtf8_ = 0; ///< continuation bytes still expected for the last character
    bool lineEndSeen_ = false;     ///< the line end of a line already taken, so its second byte counts as text
};

} // namespace tl
