#include "SevenSegmentDisplay.h"

#include <QAccessible>

#include "SegmentText.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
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
    // A new value that shows the same digits leaves the pixels as they are.
    std::string text = segmentText(value_);
    if (text == painted_)
        return;
    painted_ = std::move(text);
    update();
    if (QAccessible::isActive()) { // assistive technology hears the new value at display rate
        QAccessibleValueChangeEvent e(this, shownText());
        QAccessible::updateAccessibility(&e);
    }
}

static_assert(kSegmentDigits == 6, "one row of kept slot pictures per digit position");

SevenSegmentDisplay::Layout SevenSegmentDisplay::layout() const {
    Layout g;
    g.area = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    g.slot = g.area.width() / kSegmentDigits;
    g.t = std::max(2.0, g.slot * kSegmentSize / 15);
    // Each slot: the digit, then room for its decimal point on the right.
    g.digitWidth = std::max(g.t * 3, g.slot - g.t - kSeparation * 1.5);
    return g;
}

void SevenSegmentDisplay::addSlot(QPainterPath& path, const Layout& g, int k, char c, bool point) {
    const double left = g.area.left() + k * g.slot;
    addDigit(path, QRectF(left + kSeparation / 2, g.area.top(), g.digitWidth, g.area.height()), g.t, segmentsOf(c));
    if (point)
        path.addRect(QRectF(left + g.slot - g.t - kSeparation / 2, g.area.bottom() - g.t, g.t, g.t));
}

std::vector<SevenSegmentDisplay::Slot> SevenSegmentDisplay::slotsOf(const std::string& text) {
    std::vector<Slot> out;
    for (char c : text) {
        if (c == '.') {
            if (!out.empty())
                out.back().point = true;
        } else {
            out.push_back({c, false});
        }
    }
    return out;
}

void SevenSegmentDisplay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (!powered_)
        return;
    const std::vector<Slot> parts = slotsOf(segmentText(value_));
    const Layout g = layout();
    if (!qFuzzyCompare(devicePixelRatioF(), 1.0)) {
        // Scaled screens: the segments are filled straight away.
        QPainterPath all;
        for (std::size_t k = 0; k < parts.size(); ++k)
            addSlot(all, g, int(k), parts[k].c, parts[k].point);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(all, color_);
        return;
    }
    // The segments of one slot stay over a pixel inside it (kSeparation), so slots share no pixel and a
    // slot filled apart, at the same position, has the pixels a fill of all of them would give: each
    // (slot, character, point) is filled once and kept.
    if (glyphSize_ != size() || glyphColor_ != color_) {
        for (QImage& img : glyphs_)
            img = QImage();
        glyphSize_ = size();
        glyphColor_ = color_;
    }
    for (std::size_t k = 0; k < parts.size() && k < std::size_t(kSegmentDigits); ++k) {
        const Slot& s = parts[k];
        const std::uint8_t bits = segmentsOf(s.c);
        if (bits == 0 && !s.point)
            continue; // a blank
        const int glyph = s.c >= '0' && s.c <= '9' ? s.c - '0' : s.c == '-' ? 10 : 11;
        QImage& img = glyphs_[(k * kGlyphs + std::size_t(glyph)) * 2 + (s.point ? 1 : 0)];
        const double left = g.area.left() + double(k) * g.slot;
        const int x0 = int(std::floor(left)), x1 = int(std::ceil(left + g.slot));
        if (img.isNull()) {
            QPainterPath path;
            addSlot(path, g, int(k), s.c, s.point);
            img = QImage(x1 - x0, height(), QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::black);
            QPainter f(&img);
            f.translate(-x0, 0);
            f.setRenderHint(QPainter::Antialiasing);
            f.fillPath(path, color_);
        }
        p.drawImage(x0, 0, img);
    }
}

void SevenSegmentDisplay::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(e);
}

} // namespace tl
