#pragma once
// Line settings and timing rules of the serial link; plain values, testable without a port.

#include <QString>
#include <QStringList>

namespace tl {

class SerialSettings {
public:
    /// Items of the baud drop-down, in display order.
    static QStringList baudRates();
    static constexpr int kDefaultBaudIndex = 6;
    static constexpr int kDefaultBaud = 128000;

    /// The drop-down text as a positive decimal integer; kDefaultBaud when it is not one.
    static int baudFromText(const QString& text);

    /// Silence after at least one byte that ends a block: 1 ms above 9600 baud, 20 ms at 9600 and below.
    static int readIntervalMs(int baud);

    /// Longest time one block collects before it is handed over, so a continuous stream still draws
    /// live: 20 ms, and never less than twice the read interval so a silence-framed burst stays whole.
    static int collectLimitMs(int baud);
};

} // namespace tl
