#pragma once
// What the publisher sends: sample lines and the status document. Plain C++.

#include <cstdint>
#include <span>
#include <string>

namespace tl {

/// Appends "index,v1,...,vn\n", each value in the data files' 15-digit number text.
void appendSampleLine(std::string& out, std::uint64_t index, std::span<const float> values);

struct PublishStatus {
    bool connected = false;
    std::string port;   ///< what the capture reads ("/dev/ttyACM0 115200", "tcp 10.0.0.5:5000")
    std::string format; ///< the wire format's name
    double rate = 0.0;  ///< samples per second arriving
};

/// One JSON object: {"connected":true,"port":"...","format":"...","rate":1000}.
std::string statusJson(const PublishStatus& status);

} // namespace tl
