#pragma once
// Brings a lost link back by itself: after linkLost it retries open() until the device returns,
// with a growing pause between tries. Knows nothing of the link's kind.

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

namespace tl {

class ByteLink;

class ReconnectWatcher : public QObject {
    Q_OBJECT
public:
    /// `link` must outlive the watcher.
    explicit ReconnectWatcher(ByteLink& link, QObject* parent = nullptr);

    /// Off: a loss stays a loss. Turning it off also ends a running wait.
    void setEnabled(bool on);
    bool enabled() const { return enabled_; }

    /// Runs before each try; returns false while the device is not back (no open() then). It may
    /// point the link at the device's new path.
    void setPrepare(std::function<bool()> prepare) { prepare_ = std::move(prepare); }
    /// First and longest pause between tries, in milliseconds.
    void setPauses(int firstMs, int longestMs);

    /// Ends a running wait (the user closed the port).
    void stop();
    bool waiting() const { return timer_.isActive(); }
    int tries() const { return tries_; }
    /// Losses brought back so far.
    int reconnects() const { return reconnects_; }

signals:
    /// The link was lost and the watcher waits for it; `reason` is the link's own text.
    void waitingForLink(const QString& reason);
    /// open() succeeded after a loss: samples were lost in between.
    void reconnected();

private:
    void onLost(const QString& reason);
    void tryOnce();

    ByteLink& link_;
    QTimer timer_;
    std::function<bool()> prepare_;
    bool enabled_ = true;
    int firstMs_ = 100;
    int longestMs_ = 1000;
    int pauseMs_ = 100;
    int tries_ = 0;
    int reconnects_ = 0;
};

} // namespace tl
