/*
 * Cuts incoming blocks into lines and turns each line into a sample, a held channel value or a
 * text line. feed() finds the line ends and buffers a line only when a block cuts it; decodeLine()
 * then chooses between plain numbers, name:value pairs and ">" round values, and passes whatever
 * does not parse to textLine(). Both named forms share the channel table and the held values. An
 * open round is closed before a number or pair line is reported, so samples keep stream order.
 */
#include "TextLineDecoder.h"

#include "NumberToken.h"
#include "PrintableText.h"

#include <algorithm>
#include <cstring>

namespace tl {

namespace {

constexpr bool isSeparator(char c) {
    return c == ',' || c == ' ' || c == '\t' || c == ';';
}

std::string_view trimmed(std::string_view s) {
    std::size_t first = 0;
    while (first < s.size() && isSeparator(s[first])) {
        ++first;
    }
    std::size_t last = s.size();
    while (last > first && isSeparator(s[last - 1])) {
        --last;
    }
    return s.substr(first, last - first);
}

/// Splits a line at runs of separators, one token at a time.
class Tokens {
public:
    explicit Tokens(std::string_view line) : rest_(line) {}
    bool next(std::string_view& token) {
        std::size_t i = 0;
        // Runs of separators count as one, so "1,,2" yields two tokens and the 2 becomes the
        // second value, not the third.
        while (i < rest_.size() && isSeparator(rest_[i])) {
            ++i;
        }
        if (i == rest_.size()) {
            return false;
        }
        std::size_t j = i;
        while (j < rest_.size() && !isSeparator(rest_[j])) {
            ++j;
        }
        token = rest_.substr(i, j - i);
        rest_ = rest_.substr(j);
        return true;
    }

private:
    std::string_view rest_;
};

/// "name:value", or "name:" with the value in the next token ("temp: 21.5").
bool nextPair(Tokens& tokens, std::string_view& name, float& value) {
    std::string_view token;
    if (!tokens.next(token)) {
        return false;
    }
    // Only the first colon splits the token. A token such as ":5" has no name and is refused.
    const std::size_t colon = token.find(':');
    if (colon == 0 || colon == std::string_view::npos) {
        return false;
    }
    name = token.substr(0, colon);
    std::string_view number = token.substr(colon + 1);
    // For "temp: 21.5" the first token is "temp:", so the value is taken from the following token;
    // a line that ends there is no pair.
    if (number.empty() && !tokens.next(number)) {
        return false;
    }
    return text::parseNumber(number, value) &&
           text::isPrintable(reinterpret_cast<const std::uint8_t*>(name.data()), name.size());
}

const char* findLineEnd(const char* p, const char* end) {
    while (p != end && *p != '\n' && *p != '\r') {
        ++p;
    }
    return p;
}

} // namespace

void TextLineDecoder::feed(const std::uint8_t* data, std::size_t length, DecodeSink& sink) {
    ++counters_.blocks;
    const char* p = reinterpret_cast<const char*>(data);
    const char* const end = p + length;
    while (p != end) {
        const char* eol = findLineEnd(p, end);
        const auto n = static_cast<std::size_t>(eol - p);
        const bool ended = eol != end;
        // The rest of a cut line may span several blocks; the flag clears only at a line end, and
        // decoding resumes after it.
        if (skippingCutRest_) {
            counters_.bytesDropped += n;
            skippingCutRest_ = !ended;
        } else if (lineLength_ + n > kMaxLine) {
            // With 4000 bytes buffered and 200 arriving, 96 fill the buffer and 104 are counted as
            // dropped. A line of exactly 4096 bytes is not cut.
            const std::size_t take = kMaxLine - lineLength_;
            std::memcpy(line_.data() + lineLength_, p, take);
            ++textCounters_.linesCut;
            counters_.bytesDropped += n - take;
            textLine({line_.data(), kMaxLine}, sink); // ten numbers never fill 4 KiB: a cut line is no sample
            lineLength_ = 0;
            skippingCutRest_ = !ended;
        } else if (lineLength_ == 0 && ended) {
            decodeLine({p, n}, sink); // the usual case: the whole line inside the block, not copied
        } else {
            std::memcpy(line_.data() + lineLength_, p, n);
            lineLength_ += n;
            if (ended) {
                decodeLine({line_.data(), lineLength_}, sink);
                lineLength_ = 0;
            }
        }
        // Steps over one line-end byte only. The LF of CR LF then forms an empty line, which
        // decodeLine() ignores, even when it arrives in the next block.
        p = ended ? eol + 1 : end;
    }
}

void TextLineDecoder::reset() {
    // The buffered start of a line will never be completed, so it counts as dropped. An open round
    // is discarded without a sample, and channel numbering starts afresh with the next name.
    counters_.bytesDropped += lineLength_;
    lineLength_ = 0;
    skippingCutRest_ = false;
    for (std::string& name : names_) {
        name.clear();
    }
    nameCount_ = 0;
    held_.fill(0.0f);
    roundSeen_ = 0;
}

void TextLineDecoder::decodeLine(std::string_view line, DecodeSink& sink) {
    const std::string_view body = trimmed(line);
    if (body.empty()) {
        return;
    }
    bool decoded = false;
    if (body.front() == '>') {
        decoded = decodeRoundValue(body.substr(1), sink);
    } else {
        // The first token alone picks the format: "temp:21.5 rpm:1200" goes to the pairs, "temp
        // 21.5" to the numbers, where "temp" fails to parse and the line becomes text.
        const std::size_t firstEnd = std::find_if(body.begin(), body.end(), isSeparator) - body.begin();
        decoded = body.substr(0, firstEnd).find(':') != std::string_view::npos ? decodePairs(body, sink)
                                                                               : decodeNumbers(body, sink);
    }
    if (!decoded) {
        // Passes the line as received, not the trimmed body, so indentation and trailing
        // separators reach the sink.
        textLine(line, sink);
    }
}

bool TextLineDecoder::decodeNumbers(std::string_view line, DecodeSink& sink) {
    std::array<float, kMaxChannels> values;
    std::size_t count = 0;
    Tokens tokens(line);
    std::string_view token;
    float ignored = 0;
    while (tokens.next(token)) {
        // Numbers past the tenth are parsed into a spare variable, because one bad token anywhere
        // still makes the whole line text. Twelve good numbers give ten channels and add 2 to
        // valuesIgnored.
        if (!text::parseNumber(token, count < values.size() ? values[count] : ignored)) {
            return false;
        }
        ++count;
    }
    if (count > values.size()) {
        textCounters_.valuesIgnored += count - values.size();
        count = values.size();
    }
    // Done only once the line is known to be numbers, so a text line between two round values
    // leaves the round open.
    closeRound(sink);
    emit(values.data(), static_cast<int>(count), sink);
    return true;
}

// Checked whole before anything is kept, so a line that turns out to be text changes no held value.
bool TextLineDecoder::decodePairs(std::string_view line, DecodeSink& sink) {
    std::string_view name;
    float value = 0;
    for (Tokens check(line);;) {
        std::string_view token;
        // Looks ahead on a copy, which tells the end of the line from a broken pair; nextPair()
        // returns false for both.
        if (!Tokens(check).next(token)) {
            break; // every token was part of a pair
        }
        if (!nextPair(check, name, value)) {
            return false;
        }
    }
    // Must come before the new values are stored, or the sample of the open round would carry
    // them.
    closeRound(sink);
    Tokens apply(line);
    while (nextPair(apply, name, value)) {
        const int channel = channelFor(name, sink);
        if (channel < 0) {
            ++textCounters_.valuesIgnored;
        } else {
            held_[static_cast<std::size_t>(channel)] = value;
        }
    }
    // Reports every known channel, not just those on this line: after "a:1 b:2", the line "b:5"
    // gives the sample 1, 5.
    emit(held_.data(), nameCount_, sink);
    return true;
}

// One channel per line; a name given again in the open round completes it, and its value starts the next.
bool TextLineDecoder::decodeRoundValue(std::string_view line, DecodeSink& sink) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
        return false;
    }
    const std::string_view name = trimmed(line.substr(0, colon));
    float value = 0;
    if (name.empty() || !text::parseNumber(trimmed(line.substr(colon + 1)), value) ||
        !text::isPrintable(reinterpret_cast<const std::uint8_t*>(name.data()), name.size())) {
        return false;
    }
    const int channel = channelFor(name, sink);
    if (channel < 0) {
        ++textCounters_.valuesIgnored;
        // The line was well formed, so it counts as handled and does not become text; the open
        // round stays as it was.
        return true;
    }
    const std::uint32_t bit = 1u << channel;
    // After ">a:1" and ">b:2", the line ">a:3" first emits 1, 2 and then holds 3 for the new
    // round. The last round therefore waits for a repeated name or for a number or pair line. A
    // channel left out of a round is reported with its earlier value.
    if ((roundSeen_ & bit) != 0) {
        closeRound(sink);
    }
    held_[static_cast<std::size_t>(channel)] = value;
    roundSeen_ |= bit;
    return true;
}

void TextLineDecoder::textLine(std::string_view line, DecodeSink& sink) {
    if (!text::isPrintable(reinterpret_cast<const std::uint8_t*>(line.data()), line.size())) {
        counters_.bytesDropped += line.size(); // binary bytes (frames on a text link) are no console text
        return;
    }
    ++counters_.textLines;
    sink.onTextLine(line);
}

int TextLineDecoder::channelFor(std::string_view name, DecodeSink& sink) {
    for (int c = 0; c < nameCount_; ++c) {
        if (names_[static_cast<std::size_t>(c)] == name) {
            return c;
        }
    }
    if (nameCount_ == kMaxChannels) {
        return -1;
    }
    names_[static_cast<std::size_t>(nameCount_)].assign(name);
    ++nameCount_;
    // The count was just raised, so it equals the 1-based channel number the sink expects, while
    // the return value is the 0-based index into held_.
    sink.onChannelName(nameCount_, name);
    return nameCount_ - 1;
}

void TextLineDecoder::emit(const float* values, int count, DecodeSink& sink) {
    if (count == 0) {
        return;
    }
    ++counters_.samples;
    sink.onSample({values, static_cast<std::size_t>(count)});
}

void TextLineDecoder::closeRound(DecodeSink& sink) {
    // With no round open this does nothing, so callers need not check first.
    if (roundSeen_ != 0) {
        roundSeen_ = 0;
        emit(held_.data(), nameCount_, sink);
    }
}

} // namespace tl
