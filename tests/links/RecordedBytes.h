#pragma once
// Starts a raw recording on a link and reads back what it holds.

#include "ByteLink.h"
#include "RawRecordReader.h"
#include "RawRecordWriter.h"
#include "RecordingSlot.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace tl::test {

inline void startRecording(ByteLink& link, const QString& path) {
    rawrec::Header h;
    h.portName = link.description().toStdString();
    link.recording().start(std::make_unique<RawRecordWriter>(path.toStdString(), h));
}

/// Every recorded byte in order; `records` gets the number of records.
inline QByteArray recordedBytes(const QString& path, int* records = nullptr) {
    RawRecordReader reader(path.toStdString());
    RawRecordReader::Record r;
    QByteArray all;
    int n = 0;
    while (reader.next(r) == RawRecordReader::Status::Ok) {
        all.append(reinterpret_cast<const char*>(r.bytes.data()), qsizetype(r.bytes.size()));
        ++n;
    }
    if (records)
        *records = n;
    return all;
}

} // namespace tl::test
