#pragma once
// The serial link with a count of its openings, so the reconnect is tested over a real
// pseudo-terminal with the program's own serial reader.

#include "ByteLink.h"
#include "SerialLink.h"

namespace tl::test {

class SerialByteLink : public ByteLink {
public:
    explicit SerialByteLink(QString port) : port_(std::move(port)) {
        connect(&serial_, &SerialLink::blockReceived, this, &ByteLink::blockReceived);
        connect(&serial_, &SerialLink::linkLost, this, [this](const QString& r) { emit linkLost(r); });
    }
    void setPort(QString port) { port_ = std::move(port); }
    OpenResult open() override {
        ++opens;
        const SerialLink::OpenResult r = serial_.open(port_, 115200);
        return {r.ok, r.errorText};
    }
    void close() override { serial_.close(); }
    bool isOpen() const override { return serial_.isOpen(); }
    QString description() const override { return serial_.portName(); }
    RecordingSlot& recording() override { return serial_.recording(); }

    int opens = 0;

private:
    SerialLink serial_;
    QString port_;
};

} // namespace tl::test
