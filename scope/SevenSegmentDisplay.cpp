#include "SevenSegmentDisplay.h"

#include <QAccessible>

#include "ScreenPixels.h"
#include "SegmentText.h"

#include <QMouseEvent>
#include <QPaintEvent>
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
    announceText();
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
    const Slots now = slotsNow();
    const QRect changed = changedSlots(screen_, now);
    screen_ = now;
    if (changed.isEmpty()) {
        // nothing to paint (powered off, or a whole repaint showed these digits already)
    } else if (qFuzzyCompare(devicePixelRatioF(), 1.0)) {
        update(changed);
    } else {
        update(); // scaled screens fill the whole outline
    }
    announceText();
}

void SevenSegmentDisplay::announceText() {
    if (!QAccessible::isActive())
        return;
    // Assistive technology hears the new value at display rate; its name carries the value too.
    QAccessibleValueChangeEvent value(this, shownText());
    QAccessible::updateAccessibility(&value);
    QAccessibleEvent name(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&name);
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

QRect SevenSegmentDisplay::slotRect(const Layout& g, int k) const {
    const double left = g.area.left() + double(k) * g.slot;
    const int x0 = int(std::floor(left)), x1 = int(std::ceil(left + g.slot));
    return {x0, 0, x1 - x0, height()};
}

QRect SevenSegmentDisplay::changedSlots(const Slots& a, const Slots& b) const {
    const Layout g = layout();
    QRect r;
    for (std::size_t k = 0; k < kSlots; ++k)
        if (a[k] != b[k])
            r |= slotRect(g, int(k));
    return r;
}

void SevenSegmentDisplay::addSlot(QPainterPath& path, const Layout& g, int k, char c, bool point) {
    const double left = g.area.left() + k * g.slot;
    addDigit(path, QRectF(left + kSeparation / 2, g.area.top(), g.digitWidth, g.area.height()), g.t, segmentsOf(c));
    if (point)
        path.addRect(QRectF(left + g.slot - g.t - kSeparation / 2, g.area.bottom() - g.t, g.t, g.t));
}

SevenSegmentDisplay::Slots SevenSegmentDisplay::slotsOf(const std::string& text) {
    Slots out{};
    std::size_t n = 0;
    for (char c : text) {
        if (c == '.') {
            if (n > 0)
                out[n - 1].point = true;
        } else if (n < kSlots) {
            out[n++] = {c, false};
        }
    }
    return out;
}

SevenSegmentDisplay::Slots SevenSegmentDisplay::slotsNow() const {
    return powered_ ? slotsOf(segmentText(value_)) : Slots{};
}

const QImage& SevenSegmentDisplay::glyph(const Layout& g, int k, const Slot& s) {
    const int index = s.c >= '0' && s.c <= '9' ? s.c - '0' : s.c == '-' ? 10 : 11;
    QImage& img = glyphs_[(std::size_t(k) * kGlyphs + std::size_t(index)) * 2 + (s.point ? 1 : 0)];
    if (img.isNull()) {
        const QRect r = slotRect(g, k);
        QPainterPath path;
        addSlot(path, g, k, s.c, s.point);
        img = QImage(r.size(), QImage::Format_RGB32); // opaque: drawn by copying
        img.fill(Qt::black);
        QPainter f(&img);
        f.translate(-r.left(), 0);
        f.setRenderHint(QPainter::Antialiasing);
        f.fillPath(path, color_);
    }
    return img;
}

void SevenSegmentDisplay::paintEvent(QPaintEvent* e) {
    if (e->rect().contains(rect()) && (QRegion(rect()) - e->region()).isEmpty()) {
        // A whole repaint (first showing, resize, colour, power, a picture of the widget) shows the value
        // as it is now. If that is not what the window shows (a picture taken between refreshes), the
        // slots that differ are repainted on the screen too, so the window and screen_ agree again.
        const Slots now = slotsNow();
        const QRect changed = changedSlots(screen_, now);
        screen_ = now;
        if (!changed.isEmpty())
            update(changed);
    }
    // Only the repainted region is touched (the painter is clipped to it); slots outside it keep the
    // pixels of the last paint, which showed screen_ too.
    const Layout g = layout();
    if (qFuzzyCompare(devicePixelRatioF(), 1.0) && copyToScreen(g, e->region()))
        return;
    QPainter p(this);
    if (!qFuzzyCompare(devicePixelRatioF(), 1.0)) {
        // Scaled screens: the segments are filled straight away.
        for (const QRect& r : e->region())
            p.fillRect(r, Qt::black);
        QPainterPath all;
        for (std::size_t k = 0; k < kSlots; ++k)
            addSlot(all, g, int(k), screen_[k].c, screen_[k].point);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(all, color_);
        return;
    }
    // The segments of one slot stay over a pixel inside it (kSeparation), so slots share no pixel and a
    // slot filled apart, at the same position, has the pixels a fill of all of them would give: each
    // (slot, character, point) is filled once and kept, and any set of slots can be repainted alone.
    // The kept slots are opaque, full height and side by side, so only the margins left and right of
    // them are filled black here; the slots are copied, not blended.
    dropStaleGlyphs();
    const QRect bounds = e->region().boundingRect();
    const QRect first = slotRect(g, 0), last = slotRect(g, int(kSlots) - 1);
    const QRect margins[] = {QRect(0, 0, first.left(), height()),
                             QRect(last.right() + 1, 0, width() - last.right() - 1, height())};
    for (const QRect& m : margins)
        if (m.intersects(bounds))
            p.fillRect(m & bounds, Qt::black);
    for (std::size_t k = 0; k < kSlots; ++k) {
        const QRect r = slotRect(g, int(k));
        if (r.intersects(bounds))
            p.drawImage(r.topLeft(), glyph(g, int(k), screen_[k]));
    }
}

void SevenSegmentDisplay::dropStaleGlyphs() {
    if (glyphSize_ != size() || glyphColor_ != color_) {
        for (QImage& img : glyphs_)
            img = QImage();
        glyphSize_ = size();
        glyphColor_ = color_;
    }
}

bool SevenSegmentDisplay::copyToScreen(const Layout& g, const QRegion& region) {
    // The window's own pixels, when the widget paints into a 32-bit image (a backing store): the slots'
    // opaque pictures and the black margins are what the painter would copy there, word for word.
    QPoint offset;
    QPaintDevice* device = redirected(&offset); // where a painter on this widget would paint now
    ScreenPixels screen(device, offset, sharedPainter() != nullptr,
                        {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied});
    if (!screen)
        return false;
    dropStaleGlyphs();
    const QRect first = slotRect(g, 0), last = slotRect(g, int(kSlots) - 1);
    const QRect margins[] = {QRect(0, 0, first.left(), height()),
                             QRect(last.right() + 1, 0, width() - last.right() - 1, height())};
    for (const QRect& r : region) {
        for (const QRect& m : margins)
            screen.fill(m & r, 0xff000000u);
        for (std::size_t k = 0; k < kSlots; ++k) {
            const QRect slot = slotRect(g, int(k));
            if (slot.intersects(r)) // RGB32 words are opaque ARGB32 words, as the painter's own copy takes them
                screen.copy(slot & r, glyph(g, int(k), screen_[k]), slot.topLeft());
        }
    }
    return true;
}

void SevenSegmentDisplay::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(e);
}

} // namespace tl
