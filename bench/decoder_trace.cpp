// Prints one line per generated stream and mode: a hash of every frame and text line the frame decoder handed
// on, in order, and its counters. Two builds that print the same lines decode alike; a speed change must not
// change one line:
//     decoder_trace 1500 > after.txt      (and the same from the build before, then diff)
// It uses FrameDecoder's public interface only, so the file also builds against an older libtl_capture.a.

#include "FrameDecoder.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string_view>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

/// FNV-1a over what the sink is handed, with a tag per kind.
struct HashingSink final : tl::FrameSink {
    std::uint64_t hash = 1469598103934665603ull;
    std::uint64_t frames = 0;
    std::uint64_t lines = 0;
    void mix(const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        for (std::size_t i = 0; i < n; ++i) {
            hash = (hash ^ b[i]) * 1099511628211ull;
        }
    }
    void onFrame(const std::uint8_t* f, std::uint16_t length) override {
        ++frames;
        mix("F", 1);
        mix(&length, sizeof length);
        mix(f, length);
    }
    void onTextLine(std::string_view line) override {
        ++lines;
        const std::size_t n = line.size();
        mix("T", 1);
        mix(&n, sizeof n);
        mix(line.data(), n);
    }
};

/// Kinds of stream: clean, bursts after 1, 5 or 20 % of the frames, a line after every frame, lost or changed
/// bytes, line noise.
enum class Kind { Clean, Bursts1, Bursts5, Bursts20, LineAfterEvery, Damage, Noise, Count };

struct Stream {
    Bytes bytes;
    std::size_t frameLength = 0;
};

Stream makeStream(std::mt19937& rng, Kind kind) {
    Stream s;
    const int channels = 1 + static_cast<int>(rng() % 10);
    const std::size_t length = 4 * static_cast<std::size_t>(channels) + 2;
    s.frameLength = length;
    const int frames = 200 + static_cast<int>(rng() % 1500);
    const int constant = rng() % 3 == 0 ? -1 : static_cast<int>(rng() % static_cast<unsigned>(channels));
    const double burstShare = kind == Kind::Bursts1    ? 0.01
                              : kind == Kind::Bursts5  ? 0.05
                              : kind == Kind::Bursts20 ? 0.2
                                                       : 0.0;
    const char* lines[] = {"boot ok\r\n", "$GPGGA,1,2\r\n", "assert failed: x > 0\n", "menu\r\n> ", "$\n", "v=1.2\r\n"};
    for (int f = 0; f < frames; ++f) {
        const std::size_t at = s.bytes.size();
        s.bytes.push_back(0x24);
        for (int k = 0; k < channels; ++k) {
            if (k == constant) { // a channel that forms a chain shifted against the frames
                const std::uint8_t c[4] = {0x00, static_cast<std::uint8_t>(length - 1), 0x24, 0x41};
                s.bytes.insert(s.bytes.end(), c, c + 4);
                continue;
            }
            for (int b = 0; b < 4; ++b) { // markers and line ends among the values more often than by chance
                const unsigned r = rng() % 16;
                s.bytes.push_back(r == 0   ? 0x24
                                  : r == 1 ? static_cast<std::uint8_t>(length - 1)
                                  : r == 2 ? static_cast<std::uint8_t>('\n')
                                           : static_cast<std::uint8_t>(rng()));
            }
        }
        s.bytes.push_back(static_cast<std::uint8_t>(length - 1));
        if (kind == Kind::Damage && rng() % 100 == 0) {
            const std::size_t p = at + rng() % length;
            if (rng() % 2 != 0) {
                s.bytes.erase(s.bytes.begin() + static_cast<std::ptrdiff_t>(p));
            } else {
                s.bytes[p] = static_cast<std::uint8_t>(rng());
            }
        }
        if (kind == Kind::LineAfterEvery) {
            const char* l = lines[rng() % 2 == 0 ? 0 : rng() % 6];
            s.bytes.insert(s.bytes.end(), l, l + std::strlen(l));
        } else if (burstShare > 0 && std::uniform_real_distribution<>(0, 1)(rng) < burstShare) {
            const int n = 1 + static_cast<int>(rng() % 80);
            const unsigned how = rng() % 3; // garbage, a printed line, garbage that begins with a start byte
            for (int i = 0; i < n; ++i) {
                s.bytes.push_back(how == 1             ? static_cast<std::uint8_t>(' ' + rng() % 95)
                                  : how == 2 && i == 0 ? std::uint8_t{0x24}
                                                       : static_cast<std::uint8_t>(rng()));
            }
            if (how == 1) {
                s.bytes.push_back('\n');
            }
        }
    }
    if (kind == Kind::Noise) {
        s.bytes.resize(20000);
        for (auto& b : s.bytes) {
            b = static_cast<std::uint8_t>(rng());
        }
    }
    return s;
}

/// Read sizes a link delivers: full 1024-byte reads, random ones, short ones, a frame each, the long-block
/// threshold of the decoder's in-place run, reads beyond the buffer's half and whole.
std::size_t readSize(int mode, std::mt19937& rng, std::size_t frameLength) {
    switch (mode) {
    case 0:
        return 1024;
    case 1:
        return 1 + rng() % 1024;
    case 2:
        return 7;
    case 3:
        return 64;
    case 4:
        return 1 + rng() % 100;
    case 5:
        return frameLength;
    case 6:
        return 8 * frameLength - rng() % 2;
    case 7:
        return 1 + rng() % 2048;
    default:
        return rng() % 4 == 0 ? 4096 : 1 + rng() % 1500;
    }
}

} // namespace

int main(int argc, char** argv) {
    const int seeds = argc > 1 ? std::atoi(argv[1]) : 300;
    constexpr int kModes = 9;
    for (int seed = 1; seed <= seeds; ++seed) {
        for (int k = 0; k < static_cast<int>(Kind::Count); ++k) {
            std::mt19937 rng(static_cast<unsigned>(seed * 7 + k));
            const Stream s = makeStream(rng, static_cast<Kind>(k));
            const int mode = static_cast<int>(rng() % kModes);
            for (int text = 0; text <= 1; ++text) {
                tl::FrameDecoder decoder;
                decoder.setTextLines(text != 0);
                HashingSink sink;
                std::mt19937 reads(static_cast<unsigned>(seed));
                for (std::size_t at = 0; at < s.bytes.size();) {
                    const std::size_t n = std::min(readSize(mode, reads, s.frameLength), s.bytes.size() - at);
                    decoder.feed(s.bytes.data() + at, n, sink);
                    at += n;
                    if (reads() % 5000 == 0) {
                        decoder.reset();
                        sink.mix("R", 1);
                    }
                }
                const tl::LinkStats& st = decoder.stats();
                std::printf("%d %d %d %016llx frames=%llu lines=%llu accepted=%llu dropped=%llu resyncs=%llu "
                            "textbytes=%llu textlines=%llu locked=%d\n",
                            seed, k, text, static_cast<unsigned long long>(sink.hash),
                            static_cast<unsigned long long>(sink.frames), static_cast<unsigned long long>(sink.lines),
                            static_cast<unsigned long long>(st.framesAccepted),
                            static_cast<unsigned long long>(st.bytesDropped),
                            static_cast<unsigned long long>(st.resyncs),
                            static_cast<unsigned long long>(decoder.textStats().bytes),
                            static_cast<unsigned long long>(decoder.textStats().lines), decoder.locked() ? 1 : 0);
            }
        }
    }
}
