#pragma once
// Text lines as firmware prints them: "1.5,2,3", "temp:21.5 rpm:1200" or one ">name:value" per line.

#include "StreamDecoder.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tl {

/// Pure state machine over byte blocks; no allocation after the first sight of each channel name. Every line
/// (ended by CR, LF or CR LF) is one sample, a text line, or nothing (empty lines, unprintable bytes).
class TextLineDecoder final : public StreamDecoder {
public:
    static constexpr std::size_t kMaxLine = 4096; ///< longer lines are cut here, the rest up to the line end dropped
    static constexpr int kMaxChannels = 10;

    /// Counters beside the common ones.
    struct TextCounters {
        std::uint64_t valuesIgnored = 0; ///< numbers beyond the tenth on a line, pairs of an eleventh name
        std::uint64_t linesCut = 0;
    };

    void feed(const std::uint8_t* data, std::size_t length, DecodeSink& sink) override;
    /// Forgets the partial line, the channel names, held values and an open ">name" round; counters stay.
    void reset() override;
    DecodeCounters counters() const override { return counters_; }
    const TextCounters& textCounters() const { return textCounters_; }

    /// Decodes one whole line (without its line end) as feed() does.
    void decodeLine(std::string_view line, DecodeSink& sink);

private:
    bool decodeNumbers(std::string_view line, DecodeSink& sink);
    bool decodePairs(std::string_view line, DecodeSink& sink);
    bool decodeRoundValue(std::string_view line, DecodeSink& sink);
    void textLine(std::string_view line, DecodeSink& sink);
    int channelFor(std::string_view name, DecodeSink& sink);
    void emit(const float* values, int count, DecodeSink& sink);
    void closeRound(DecodeSink& sink);

    DecodeCounters counters_;
    TextCounters textCounters_;
    std::array<char, kMaxLine> line_{}; ///< the start of a line that a block end cut
    std::size_t lineLength_ = 0;
    bool skippingCutRest_ = false; ///< dropping what follows a cut line until its line end

    std::array<std::string, kMaxChannels> names_; ///< channel titles in the order first seen
    int nameCount_ = 0;
    std::array<float, kMaxChannels> held_{}; ///< last value of each named channel
    std::uint32_t roundSeen_ = 0;            ///< channels given in the open ">name:value" round
};

} // namespace tl
