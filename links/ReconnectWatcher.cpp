/*
 * Retries a lost link from a single-shot timer: linkLost starts it, and a failed try starts it
 * again with twice the pause. Success or stop() leaves it idle until the next loss.
 */
#include "ReconnectWatcher.h"

#include "ByteLink.h"

#include <algorithm>

namespace tl {

ReconnectWatcher::ReconnectWatcher(ByteLink& link, QObject* parent) : QObject(parent), link_(link) {
    timer_.setSingleShot(true);
    connect(&link_, &ByteLink::linkLost, this, &ReconnectWatcher::onLost);
    connect(&timer_, &QTimer::timeout, this, &ReconnectWatcher::tryOnce);
}

void ReconnectWatcher::setEnabled(bool on) {
    enabled_ = on;
    if (!on)
        stop();
}

void ReconnectWatcher::setPauses(int firstMs, int longestMs) {
    // A pause of 0 would stay 0 when doubled, so the least is 1 ms.
    firstMs_ = std::max(1, firstMs);
    longestMs_ = std::max(firstMs_, longestMs);
}

void ReconnectWatcher::stop() {
    timer_.stop();
}

void ReconnectWatcher::onLost(const QString& reason) {
    if (!enabled_)
        return;
    tries_ = 0;
    pauseMs_ = firstMs_;
    emit waitingForLink(reason);
    timer_.start(pauseMs_);
}

void ReconnectWatcher::tryOnce() {
    if (link_.isOpen())
        return; // opened by someone else meanwhile
    ++tries_;
    if ((!prepare_ || prepare_()) && link_.open().ok) {
        ++reconnects_;
        emit reconnected();
        return;
    }
    // With the default pauses the tries follow after 100, 200, 400, 800 and then 1000 ms.
    pauseMs_ = std::min(longestMs_, pauseMs_ * 2);
    timer_.start(pauseMs_);
}

} // namespace tl
