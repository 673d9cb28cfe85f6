#pragma once
// Reads a terminal device the way the desktop program does (raw, 8N1) and decodes the stream.

#include "ChildProcess.h"
#include "FrameDecoder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tl::test {

/// Every accepted frame, its values as raw bits.
struct DecodedFrame {
    std::uint16_t length = 0;
    std::vector<std::uint32_t> bits;
};

class TtyReader : private FrameSink {
public:
    /// Opens and configures the device. Throws std::runtime_error.
    explicit TtyReader(const std::string& path);
    TtyReader(const TtyReader&) = delete;
    TtyReader& operator=(const TtyReader&) = delete;
    ~TtyReader() override;

    /// Reads and decodes until `count` frames have been decoded in all, the line ends, or the deadline.
    const std::vector<DecodedFrame>& readFrames(std::size_t count, Deadline deadline);

    /// Reads and decodes until a text line starting with `prefix` has come; false at the deadline or line end.
    bool readUntilLine(const std::string& prefix, Deadline deadline);

    /// Writes every byte to the device; false when the write failed.
    bool write(const std::string& bytes);

    const std::vector<DecodedFrame>& frames() const { return frames_; }
    /// The "#TLX " description lines seen between frames, without CR LF, each with the count of frames before it.
    struct TextLine {
        std::string text;
        std::size_t framesBefore = 0;
    };
    const std::vector<TextLine>& textLines() const { return lines_; }
    const FrameDecoder& decoder() const { return decoder_; }
    std::uint64_t bytesRead() const { return bytes_; }

private:
    void onFrame(const std::uint8_t* frame, std::uint16_t length) override;
    /// Reads one block (waiting until the deadline); false at the deadline or line end.
    bool readBlock(Deadline deadline);
    void scanText(const std::uint8_t* data, std::size_t length);

    int fd_ = -1;
    FrameDecoder decoder_;
    std::vector<DecodedFrame> frames_;
    std::uint64_t bytes_ = 0;
    std::vector<TextLine> lines_;
    std::string partial_; ///< a "#TLX " line being received; empty between lines
};

} // namespace tl::test
