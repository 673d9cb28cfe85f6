#pragma once
// Which set commands still wait for their acknowledgement, and which have waited too long.

#include <cstdint>
#include <map>
#include <vector>

namespace tl::device {

class AckTracker {
public:
    /// How long a device may take to acknowledge before the value is marked unconfirmed.
    static constexpr std::int64_t kTimeoutMs = 500;

    /// A set command for id left at nowMs; an earlier wait for the same id starts over.
    void sent(int id, std::int64_t nowMs);
    /// An ack or nak for id arrived; false when none was awaited.
    bool answered(int id);
    /// Ids whose wait passed kTimeoutMs by nowMs, each reported once, in id order.
    std::vector<int> takeOverdue(std::int64_t nowMs);
    /// True while a command for id waits.
    bool waiting(int id) const { return sentAt_.contains(id); }
    /// Milliseconds until the next wait runs out (0 when one already has); -1 when nothing waits.
    std::int64_t msUntilNextTimeout(std::int64_t nowMs) const;

private:
    std::map<int, std::int64_t> sentAt_;
};

} // namespace tl::device
