/*
 * Turns the baud text into a rate and derives both block timing limits from that rate, keeping no
 * state.
 */
#include "SerialSettings.h"

#include <algorithm>

namespace tl {

namespace {
constexpr int kSlowLineBaud = 9600;
constexpr int kFastIntervalMs = 1;
constexpr int kSlowIntervalMs = 20;
constexpr int kCollectLimitMs = 20;
} // namespace

QStringList SerialSettings::baudRates() {
    // kDefaultBaudIndex counts into this list: index 6 must stay "128000", the value of
    // kDefaultBaud.
    return {QStringLiteral("4800"),  QStringLiteral("9600"),   QStringLiteral("19200"),  QStringLiteral("38400"),
            QStringLiteral("57600"), QStringLiteral("115200"), QStringLiteral("128000"), QStringLiteral("256000")};
}

int SerialSettings::baudFromText(const QString& text) {
    bool ok = false;
    const int baud = text.toInt(&ok, 10);
    return ok && baud > 0 ? baud : kDefaultBaud;
}

int SerialSettings::readIntervalMs(int baud) {
    return baud > kSlowLineBaud ? kFastIntervalMs : kSlowIntervalMs;
}

int SerialSettings::collectLimitMs(int baud) {
    // At 9600 baud this gives max(20, 40) = 40 ms, at 115200 max(20, 2) = 20 ms.
    return std::max(kCollectLimitMs, 2 * readIntervalMs(baud));
}

} // namespace tl
