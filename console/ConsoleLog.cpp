/*
 * Keeps a bounded queue of text lines whose drop count rises with each line that leaves, by
 * overflow or by clearing, so a viewer can work out how far its own indexes have shifted.
 */
#include "ConsoleLog.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>

namespace tl {

namespace {
bool sameIgnoringCase(char a, char b) {
    // The casts matter: tolower is undefined for most negative values, which UTF-8 bytes become
    // where char is signed.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}
} // namespace

bool ConsoleLog::append(std::int64_t arrivalMs, std::string_view text) {
    bool forgot = false;
    if (lines_.size() == capacity_) {
        lines_.pop_front();
        ++dropped_;
        forgot = true;
    }
    lines_.push_back({arrivalMs, std::string(text)});
    return forgot;
}

void ConsoleLog::clear() {
    dropped_ += lines_.size();
    lines_.clear();
}

std::optional<std::size_t> ConsoleLog::find(std::string_view needle, std::size_t from) const {
    if (needle.empty() || lines_.empty()) {
        return std::nullopt;
    }
    for (std::size_t n = 0; n < lines_.size(); ++n) {
        // With 3 lines and from = 2 the order is 2, 0, 1; the remainder also admits a from past
        // the end.
        const std::size_t i = (from + n) % lines_.size();
        const std::string& t = lines_[i].text;
        if (std::search(t.begin(), t.end(), needle.begin(), needle.end(), sameIgnoringCase) != t.end()) {
            return i;
        }
    }
    return std::nullopt;
}

std::string ConsoleLog::layout(const Line& line) {
    // 1234 ms splits into second 1 and the suffix .234.
    const std::time_t seconds = static_cast<std::time_t>(line.arrivalMs / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d.%03d  ", local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(line.arrivalMs % 1000));
    return stamp + line.text;
}

} // namespace tl
