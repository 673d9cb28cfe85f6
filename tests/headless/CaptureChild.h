#pragma once
// What the tracelynx-capture tests share: the program, the frames they stream and the wait for its reader.
#include "ChildProcess.h"
#include "FrameBytes.h"

#include <QByteArray>

#include <sys/syscall.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace tl {

using namespace std::chrono_literals;

inline const std::string kProgram = std::string(TL_BINARY_DIR) + "/headless/tracelynx-capture";

/// Frame i of the two-channel stream: i and -2i.
inline QByteArray frameBytes(int i) {
    const auto f = makeFrame({float(i), float(-2 * i)});
    return QByteArray(reinterpret_cast<const char*>(f.data()), qsizetype(f.size()));
}

/// Waits until the child's serial reader sits in its wait for bytes: the port is open and its input
/// cleared, so every byte written afterwards is read. Read from /proc (the thread's name and its
/// current system call); where that cannot be read, a generous fixed wait stands in.
inline bool waitForReader(const test::ChildProcess& child) {
#ifdef SYS_ppoll
    const auto end = std::chrono::steady_clock::now() + 20s;
    const std::filesystem::path tasks = "/proc/" + std::to_string(child.pid()) + "/task";
    while (std::chrono::steady_clock::now() < end) {
        std::error_code ec;
        for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
            std::ifstream comm(task.path() / "comm");
            std::string name;
            std::getline(comm, name);
            if (name != "serial-reader")
                continue;
            std::ifstream current(task.path() / "syscall");
            long number = -1;
            if (current >> number && number == SYS_ppoll)
                return true;
        }
        if (ec)
            return false; // the child is gone
        std::this_thread::sleep_for(5ms);
    }
    return false;
#else
    std::this_thread::sleep_for(1s);
    return true;
#endif
}

} // namespace tl
