#pragma once
// Command line of tracelynx-devsim.

#include <cstdint>
#include <string>

namespace tl {

struct DevSimOptions {
    int channels = 10;          ///< 1 ... 10
    std::string waves = "demo"; ///< a Waveforms set name
    double rate = 100.0;        ///< frames per second; 0 = as fast as possible
    unsigned silenceUs = 1500;  ///< quiet line after each burst; just over the receiver's 1 ms read interval
    unsigned splitEvery = 0;    ///< every K-th frame goes out in two pieces (0 = never)
    unsigned splitGapUs = 5000; ///< silence inside a split frame
    unsigned mergeEvery = 0;    ///< every K-th frame goes out in one burst with the next (0 = never)
    unsigned garbageEvery = 0;  ///< a burst of garbage bytes before every K-th frame (0 = never)
    double duration = 0.0;      ///< seconds; 0 = no limit
    std::uint64_t count = 0;    ///< frames; 0 = no limit
    std::string device;         ///< write here instead of a new pseudo-terminal
    unsigned baud = 115200;     ///< line rate of `device` when it is a serial port
    bool link = true;           ///< link the pseudo-terminal into the virtual port folder
    bool quiet = false;
    std::string replay; ///< play this raw recording instead of generating frames
    double speed = 1.0; ///< replay time scale: 2 = twice as fast; 0 = as fast as possible
};

struct DevSimCommand {
    DevSimOptions options;
    bool help = false;
    std::string error; ///< non-empty when the command line is unusable
};

DevSimCommand parseDevSimCommand(int argc, char** argv);
std::string devSimHelp(const char* program);

} // namespace tl
