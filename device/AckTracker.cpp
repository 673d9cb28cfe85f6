/*
 * Keeps the send time of each unanswered command by id; an answer or a reported timeout removes
 * the entry. Callers pass in the time, so all calls must use the same clock.
 */
#include "AckTracker.h"

#include <algorithm>

namespace tl::device {

void AckTracker::sent(int id, std::int64_t nowMs) {
    sentAt_[id] = nowMs;
}

bool AckTracker::answered(int id) {
    return sentAt_.erase(id) != 0;
}

std::vector<int> AckTracker::takeOverdue(std::int64_t nowMs) {
    std::vector<int> overdue;
    for (auto it = sentAt_.begin(); it != sentAt_.end();) {
        if (nowMs - it->second >= kTimeoutMs) {
            overdue.push_back(it->first);
            it = sentAt_.erase(it);
        } else {
            ++it;
        }
    }
    return overdue;
}

std::int64_t AckTracker::msUntilNextTimeout(std::int64_t nowMs) const {
    std::int64_t next = -1;
    for (const auto& [id, at] : sentAt_) {
        // Sent at 1000 and asked at 1200, a command has 300 ms left.
        const auto left = std::max<std::int64_t>(0, at + kTimeoutMs - nowMs);
        next = next < 0 ? left : std::min(next, left);
    }
    return next;
}

} // namespace tl::device
