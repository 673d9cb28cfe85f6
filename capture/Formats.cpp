#include "Formats.h"

#include "AutoDecoder.h"
#include "FrameStreamDecoder.h"
#include "TextLineDecoder.h"

#include <array>

namespace tl {

namespace {

template <class Decoder> std::unique_ptr<StreamDecoder> make() {
    return std::make_unique<Decoder>();
}

// One line per format; the first is the default. Keep the order of the choice: Auto, Frames, Text.
const std::array kFormats{
    FormatEntry{"auto", "Auto", &make<AutoDecoder>},
    FormatEntry{"frames", "Frames", &make<FrameStreamDecoder>},
    FormatEntry{"text", "Text", &make<TextLineDecoder>},
};

} // namespace

std::span<const FormatEntry> formats() {
    return kFormats;
}

const FormatEntry* findFormat(std::string_view key) {
    for (const FormatEntry& f : kFormats)
        if (key == f.key)
            return &f;
    return nullptr;
}

std::unique_ptr<StreamDecoder> makeDecoder(std::string_view key) {
    const FormatEntry* f = findFormat(key);
    return (f ? f : &kFormats.front())->make();
}

} // namespace tl
