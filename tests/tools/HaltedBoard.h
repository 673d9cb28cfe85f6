#pragma once
// The emulated STM32F100 under QEMU, held at reset until a reader has its USART1 pseudo-terminal open.

#include "ChildProcess.h"

#include <string>

namespace tl::test {

/// QEMU drops serial output written before a reader opened the pty, so the board starts halted (-S)
/// with a monitor socket; the test opens ptyPath() and then calls cont().
class HaltedBoard {
public:
    /// Starts `qemu` with `elf`; the monitor socket lives in `workDir`.
    HaltedBoard(const std::string& qemu, const std::string& elf, const std::string& workDir);

    /// The USART1 pseudo-terminal; empty when QEMU did not report one in time.
    const std::string& ptyPath() const { return pty_; }

    /// Lets the CPU run; false when the monitor did not answer before the deadline.
    bool cont(Deadline deadline);

    /// Ends QEMU; false when it did not exit before the deadline.
    bool stop(Deadline deadline);

private:
    std::string monitor_;
    ChildProcess qemu_;
    std::string pty_;
};

} // namespace tl::test
