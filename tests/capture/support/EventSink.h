#pragma once
// A decode sink that writes what it is told as one short line per event, for table tests:
// "1.5 2 nan" (a sample), "text: boot ok", "name 2 rpm", "frame 42".

#include "StreamDecoder.h"

#include <cstdio>
#include <string>
#include <vector>

namespace tl::test {

struct EventSink : DecodeSink {
    std::vector<std::string> events;
    std::size_t samples = 0;
    std::size_t frames = 0;
    std::vector<std::string> textLines;

    void onFrame(const std::uint8_t*, std::uint16_t length) override {
        ++frames;
        if (recordFrames) {
            events.push_back("frame " + std::to_string(length));
        }
    }
    void onSample(std::span<const float> values) override {
        ++samples;
        std::string s;
        for (float v : values) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%s%g", s.empty() ? "" : " ", static_cast<double>(v));
            s += buf;
        }
        events.push_back(s);
    }
    void onTextLine(std::string_view line) override {
        textLines.emplace_back(line);
        events.push_back("text: " + std::string(line));
    }
    void onChannelName(int channel, std::string_view name) override {
        events.push_back("name " + std::to_string(channel) + " " + std::string(name));
    }
    bool recordFrames = false;
};

} // namespace tl::test
