// The console's scroll-back bound, find and line layout.

#include "ConsoleLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace tl {
namespace {

// Fills small logs and checks which lines stay, where a search lands and how a line is laid out.
TEST(ConsoleLog, ForgetsTheOldestPastItsBound) {
    ConsoleLog log(3);
    for (int i = 0; i < 5; ++i) {
        log.append(i, "line " + std::to_string(i));
    }
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].text, "line 2");
    EXPECT_EQ(log[2].text, "line 4");
    EXPECT_EQ(log.dropped(), 2u);
    log.clear();
    EXPECT_EQ(log.size(), 0u);
    // Clearing counts as dropping: the 2 lines pushed out earlier plus the 3 just removed.
    EXPECT_EQ(log.dropped(), 5u);
}

TEST(ConsoleLog, FindWrapsRoundAndIgnoresCase) {
    ConsoleLog log(10);
    for (const char* t : {"boot ok", "ASSERT failed: x", "menu", "assert failed: y"}) {
        log.append(0, t);
    }
    struct Case {
        const char* needle;
        std::size_t from;
        std::optional<std::size_t> want;
    };
    const Case cases[] = {
        {"assert", 0, 1}, {"assert", 2, 3},   {"assert", 4, 1}, {"Assert Failed: Y", 0, 3},
        {"boot", 1, 0},   {"nothing", 0, {}}, {"", 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(log.find(c.needle, c.from), c.want) << c.needle << " from " << c.from;
    }
}

TEST(ConsoleLog, LayoutIsLocalTimeWithMilliseconds) {
    // tzset makes the C library take up the new TZ; without it the expected hours would depend on
    // the machine.
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(ConsoleLog::layout({(13 * 3600 + 5 * 60 + 9) * 1000LL + 42, "boot ok"}), "13:05:09.042  boot ok");
    EXPECT_EQ(ConsoleLog::layout({999, ""}), "00:00:00.999  ");
}

} // namespace
} // namespace tl
