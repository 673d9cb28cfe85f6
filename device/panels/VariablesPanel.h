#pragma once
// The variables a device described, each with a value field: Enter sends the set command; the acknowledged
// value is shown beside it, and a field whose command got no answer in time is marked.

#include "AckTracker.h"
#include "DeviceLine.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <map>

class QGridLayout;
class QLabel;
class QLineEdit;

namespace tl::device {

class VariablesPanel : public QWidget {
    Q_OBJECT
public:
    explicit VariablesPanel(QWidget* parent = nullptr);

    /// Variable lines add or rename rows; acks show the value held; naks mark the field.
    void applyLine(const DeviceLine& line);
    /// Removes every row (another device or link closed).
    void clear();
    /// Without a link that takes writes the fields are read-only and the reason is shown.
    void setSendEnabled(bool enabled, const QString& reason = {});

    /// The value field and the acknowledged-value label of variable id; null when there is no such row.
    QLineEdit* field(int id) const;
    QLabel* acknowledged(int id) const;
    /// True when the field's last command was refused or not answered within AckTracker::kTimeoutMs.
    bool isMarked(int id) const;

signals:
    void sendRequested(const QByteArray& bytes);

private:
    struct Row {
        QLabel* name = nullptr;
        QLineEdit* field = nullptr;
        QLabel* acknowledged = nullptr;
    };

    Row& rowFor(int id, const QString& name);
    void submit(int id);
    void mark(int id, const QString& why);
    void unmark(int id);
    void checkTimeouts();
    void armTimeout();

    QGridLayout* grid_;
    QLabel* empty_;
    QLabel* status_;
    std::map<int, Row> rows_;
    AckTracker tracker_;
    QElapsedTimer clock_;
    QTimer timeout_;
    bool enabled_ = true;
};

} // namespace tl::device
