#pragma once
// The device's side of a capture in the program: its text lines name the model's channels and fill the
// variables panel; what the panels send goes out on the open link. Knows no main window.

#include "DeviceSession.h"
#include "SendPanel.h"
#include "VariablesPanel.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <string_view>

namespace tl {
class ByteLink;
class SampleModel;
} // namespace tl

namespace tl::device {

class DeviceControls : public QObject {
    Q_OBJECT
public:
    /// `link` names the capture's current link (nullptr: none); the panels are tool windows of `window`.
    DeviceControls(SampleModel& model, std::function<ByteLink*()> link, QWidget* window);
    ~DeviceControls() override;

    /// Every text line the decoder found (not only device lines), without its line end.
    void takeTextLine(std::string_view line);
    /// A link was opened: a new device may be on it, so what the old one said is forgotten.
    void linkOpened();
    void linkClosed();

    void showSendPanel();
    void showVariablesPanel();

    SendPanel* sendPanel() const { return send_; }
    VariablesPanel* variablesPanel() const { return variables_; }
    const DeviceSession& session() const { return session_; }

signals:
    /// A description line changed a channel's name or unit or the period (titles and tooltips to refresh).
    void descriptionChanged();

private:
    void send(const QByteArray& bytes);
    void setSendEnabled(bool enabled, const QString& reason);

    SampleModel& model_;
    std::function<ByteLink*()> link_;
    DeviceSession session_;
    QPointer<SendPanel> send_;
    QPointer<VariablesPanel> variables_;
};

} // namespace tl::device
