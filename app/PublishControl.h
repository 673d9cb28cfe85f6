#pragma once
// The main menu's "发布到 MQTT" switch and "MQTT 发布设置…": while the switch is on, every sample the
// window takes in goes to the broker, one message per display tick.

#include "MqttPublisher.h"
#include "PublishSettingsDialog.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <span>

class QAction;
class QMenu;
class QWidget;

namespace tl {

class SettingsStore;

class PublishControl : public QObject {
    Q_OBJECT
public:
    /// Appends the two items at the end of `mainMenu`; the dialog opens over `window`.
    PublishControl(QMenu* mainMenu, QWidget* window, QObject* parent = nullptr);

    QAction* Publish_Item;
    QAction* Publish_Settings_Item;

    /// One sample just taken in; a copy when publishing, nothing otherwise. Samples are numbered from 0
    /// since the switch was turned on.
    void addSample(std::span<const float> values) {
        if (publisher_.running())
            publisher_.addSample(index_++, values);
    }
    /// The display tick: what was added since the last tick goes out as one message.
    void tick() { publisher_.flush(); }
    /// What the status message names; empty port while nothing is open.
    void setSource(const QString& port, const QString& format);
    const PublishChoice& choice() const { return choice_; }
    void setChoice(const PublishChoice& choice);
    bool publishing() const { return publisher_.running(); }
    const MqttPublisher& publisher() const { return publisher_; }
    /// Lines for the link-health text; empty while not publishing.
    QString healthText() const;

    /// Everything but the password, which is never stored.
    void readSettings(SettingsStore& store);
    void writeSettings(SettingsStore& store) const;

signals:
    void failed(const QString& caption, const QString& text);

private:
    void onToggled(bool on);
    void editSettings();
    void start();

    QWidget* window_;
    PublishChoice choice_;
    MqttPublisher publisher_;
    std::uint64_t index_ = 0;
    QString port_;
    QString format_;
};

} // namespace tl
