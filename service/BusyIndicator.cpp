/*
 * Draws a ring of spokes and turns it by moving the brightest spoke on at each timer tick. Enable,
 * show and hide events all end in updateTimer(), which decides afresh whether the timer may run.
 * The timer and the painting meet only in step_: the tick advances it, and paintEvent() derives
 * the shade of each spoke from it.
 */
#include "BusyIndicator.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>

namespace tl {

namespace {
constexpr int kSpokes = 12;
// Twelve steps of 80 ms make one turn in 960 ms.
constexpr int kStepMs = 80;
} // namespace

BusyIndicator::BusyIndicator(QWidget* parent) : QWidget(parent), timer_(new QTimer(this)) {
    setFixedSize(25, 25);
    timer_->setInterval(kStepMs);
    connect(timer_, &QTimer::timeout, this, [this] {
        step_ = (step_ + 1) % kSpokes;
        update();
    });
    // Starts at rest. This may call changeEvent() at once, so timer_ must exist by now.
    setEnabled(false);
}

bool BusyIndicator::animating() const {
    return timer_->isActive();
}

void BusyIndicator::updateTimer() {
    // Only a visible, enabled indicator spends timer ticks.
    if (isEnabled() && isVisible())
        timer_->start();
    else
        timer_->stop();
    update();
}

void BusyIndicator::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        updateTimer();
}

void BusyIndicator::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateTimer();
}

void BusyIndicator::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    updateTimer();
}

void BusyIndicator::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(width() / 2.0, height() / 2.0);
    const bool on = isEnabled();
    for (int i = 0; i < kSpokes; ++i) {
        // Adding kSpokes keeps the remainder from going negative: step 2 and spoke 5 give (2 - 5 +
        // 12) % 12 = 9.
        const int age = (step_ - i + kSpokes) % kSpokes; // 0 = the newest spoke
        QColor c = on ? QColor(0, 128, 192) : QColor(170, 170, 170);
        // Fades from 1.0 at age 0 to about 0.22 at age 11.
        c.setAlphaF(on ? 1.0 - age / double(kSpokes) * 0.85 : 0.6);
        p.setPen(QPen(c, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.save();
        p.rotate(i * 360.0 / kSpokes);
        p.drawLine(QPointF(0, -5), QPointF(0, -10));
        p.restore();
    }
}

} // namespace tl
