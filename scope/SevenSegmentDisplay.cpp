#include "SevenSegmentDisplay.h"

#include <QAccessible>

#include "SegmentText.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cstdint>

namespace tl {

namespace {

constexpr double kMargin = 2;      // blank border around the digit row
constexpr double kSeparation = 2;  // gap between neighbouring segments and between digits
constexpr double kSegmentSize = 2; // stroke thickness per 15 pixels of slot width

// Segment bits: a top, b upper right, c lower right, d bottom, e lower left, f upper left, g middle.
std::uint8_t segmentsOf(char c) {
    static constexpr std::array<std::uint8_t, 10> digits{0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    if (c >= '0' && c <= '9')
        return digits[std::size_t(c - '0')];
    return c == '-' ? 0x40 : 0;
}

/// A segment between two skeleton points, pointed at both ends so the corners meet at 45 degrees.
void addSegment(QPainterPath& path, QPointF a, QPointF b, double t) {
    const double h = t / 2;
    QPolygonF p;
    if (a.y() == b.y())
        p << a << QPointF(a.x() + h, a.y() - h) << QPointF(b.x() - h, b.y() - h) << b << QPointF(b.x() - h, b.y() + h)
          << QPointF(a.x() + h, a.y() + h);
    else
        p << a << QPointF(a.x() + h, a.y() + h) << QPointF(b.x() + h, b.y() - h) << b << QPointF(b.x() - h, b.y() - h)
          << QPointF(a.x() - h, a.y() + h);
    p << a;
    path.addPolygon(p);
}

void addDigit(QPainterPath& path, const QRectF& box, double t, std::uint8_t bits) {
    const double g = kSeparation / 2;
    const double l = box.left() + t / 2, r = box.right() - t / 2;
    const double top = box.top() + t / 2, mid = box.center().y(), bot = box.bottom() - t / 2;
    const std::array<std::pair<QPointF, QPointF>, 7> seg{{
        {{l + g, top}, {r - g, top}}, // a
        {{r, top + g}, {r, mid - g}}, // b
        {{r, mid + g}, {r, bot - g}}, // c
        {{l + g, bot}, {r - g, bot}}, // d
        {{l, mid + g}, {l, bot - g}}, // e
        {{l, top + g}, {l, mid - g}}, // f
        {{l + g, mid}, {r - g, mid}}, // g
    }};
    for (std::size_t s = 0; s < seg.size(); ++s)
        if (bits & (1u << s))
            addSegment(path, seg[s].first, seg[s].second, t);
}

} // namespace

SevenSegmentDisplay::SevenSegmentDisplay(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SevenSegmentDisplay::setPowered(bool on) {
    if (powered_ == on)
        return;
    powered_ = on;
    update();
}

void SevenSegmentDisplay::setSegmentColor(const QColor& c) {
    color_ = c;
    update();
}

QString SevenSegmentDisplay::shownText() const {
    return powered_ ? QString::fromStdString(segmentText(value_)) : QString();
}

void SevenSegmentDisplay::refreshIfDirty() {
    if (!dirty_)
        return;
    dirty_ = false;
    update();
    if (QAccessible::isActive()) { // assistive technology hears the new value at display rate
        QAccessibleValueChangeEvent e(this, shownText());
        QAccessible::updateAccessibility(&e);
    }
}

void SevenSegmentDisplay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (!powered_)
        return;
    const std::string text = segmentText(value_);
    const QRectF area = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const double slot = area.width() / kSegmentDigits;
    const double t = std::max(2.0, slot * kSegmentSize / 15);
    // Each slot: the digit, then room for its decimal point on the right.
    const double digitWidth = std::max(t * 3, slot - t - kSeparation * 1.5);
    QPainterPath path;
    int k = -1;
    for (char c : text) {
        if (c == '.') {
            if (k >= 0) {
                const double x = area.left() + (k + 1) * slot - t - kSeparation / 2;
                path.addRect(QRectF(x, area.bottom() - t, t, t));
            }
            continue;
        }
        ++k;
        const QRectF box(area.left() + k * slot + kSeparation / 2, area.top(), digitWidth, area.height());
        addDigit(path, box, t, segmentsOf(c));
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(path, color_);
}

void SevenSegmentDisplay::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(e);
}

} // namespace tl
