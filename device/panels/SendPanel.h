#pragma once
// Sends typed text or hex bytes on the open link, once or every N ms; keeps a history of what was sent.

#include "SendText.h"

#include <QByteArray>
#include <QTimer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace tl::device {

class SendPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHistoryMax = 20;

    explicit SendPanel(QWidget* parent = nullptr);

    /// Sending needs an open link that takes writes; otherwise the reason is shown and repeating stops.
    void setSendEnabled(bool enabled, const QString& reason = {});

    /// Sends the current input once (what the button and Enter do); false when it is not valid or sending is off.
    bool sendNow();

    QComboBox* input() const { return input_; }
    QComboBox* mode() const { return mode_; }
    QComboBox* lineEnding() const { return ending_; }
    QCheckBox* repeat() const { return repeat_; }
    QSpinBox* repeatMs() const { return repeatMs_; }
    QPushButton* sendButton() const { return send_; }
    QLabel* status() const { return status_; }

signals:
    void sendRequested(const QByteArray& bytes);

private:
    void remember(const QString& text);
    void updateRepeat();

    QComboBox* input_;
    QComboBox* mode_;
    QComboBox* ending_;
    QCheckBox* repeat_;
    QSpinBox* repeatMs_;
    QPushButton* send_;
    QLabel* status_;
    QTimer repeatTimer_;
    bool enabled_ = true;
};

} // namespace tl::device
