#include "StatusPanel.h"

#include "ScreenPixels.h"

#include <QAccessible>
#include <QPaintEvent>
#include <QPainter>

#include <limits>

namespace tl {

StatusPanel::StatusPanel(const QString& text, const QString& widthText, QWidget* parent)
    : QWidget(parent), text_(text) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedWidth(fontMetrics().horizontalAdvance(widthText) + 8);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void StatusPanel::setText(const QString& text) {
    if (!counting_ && text == text_)
        return;
    counting_ = false;
    text_ = text;
    growToFit();
    update();
    announce();
}

void StatusPanel::setWidthText(const QString& widthText) {
    setFixedWidth(fontMetrics().horizontalAdvance(widthText) + 8);
    growToFit();
}

void StatusPanel::setCount(const QString& prefix, qint64 count) {
    if (counting_ && count == count_ && prefix == prefix_)
        return;
    counting_ = true;
    prefix_ = prefix;
    count_ = count;
    // Measured only when the count gains a digit, so a count changing every frame costs no text layout.
    if (grows_ && (count_ >= growAt_ || prefix_ != fittedPrefix_)) {
        growToFit();
        fittedPrefix_ = prefix_;
        growAt_ = 10;
        while (growAt_ <= count_ && growAt_ < std::numeric_limits<qint64>::max() / 10)
            growAt_ *= 10;
    }
    update();
    announce();
}

void StatusPanel::setGrowsToFit(bool on) {
    grows_ = on;
    growAt_ = 0;
    growToFit();
}

void StatusPanel::growToFit() {
    if (!grows_)
        return;
    const int needed = fontMetrics().horizontalAdvance(text()) + 8;
    if (needed > width())
        setFixedWidth(needed);
}

void StatusPanel::announce() {
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent e(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&e);
}

QString StatusPanel::text() const {
    return counting_ ? prefix_ + QString::number(count_) : text_;
}

void StatusPanel::setTextColor(const QColor& c) {
    color_ = c;
    update();
}

bool StatusPanel::copyCount(const QRegion& region) {
    // Into the window's pixels when the panel paints into a 32-bit image (a backing store), with no
    // painter: the count changes at every display tick.
    QPoint offset;
    QPaintDevice* device = redirected(&offset); // where a painter on this widget would paint now
    ScreenPixels screen(device, offset, sharedPainter() != nullptr,
                        {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied});
    const QBrush& background = palette().brush(backgroundRole());
    if (!screen || background.style() != Qt::SolidPattern)
        return false;
    const StatusPanelCells::Look look{size(), background.color(), palette().color(QPalette::Mid),
                                      color_, countBox(),         screen.format()};
    return countCells_.paint(screen, region, count_, look, countGlyphs_);
}

QRect StatusPanel::countBox() const {
    return rect().adjusted(2, 0, -2, 0);
}

void StatusPanel::paintEvent(QPaintEvent* e) {
    const bool glyphs = counting_ && count_ >= 0 && (countGlyphs_.preparedFor(prefix_, font(), this) || prepareCount());
    if (glyphs && copyCount(e->region()))
        return;
    QPainter p(this);
    // the status bar's own background, as its fill would have left it under a transparent panel
    p.fillRect(e->rect(), palette().brush(backgroundRole()));
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(rect().topRight(), rect().bottomRight());
    p.setPen(color_);
    const QRect box = countBox();
    if (glyphs) {
        p.setClipRect(box, Qt::IntersectClip); // drawText clips a text wider than the box to it
        countGlyphs_.draw(p, box, count_);
        return;
    }
    p.drawText(box, Qt::AlignVCenter | Qt::AlignLeft, text());
}

bool StatusPanel::prepareCount() {
    countCells_.clear(); // their digits are of the last layout
    return countGlyphs_.prepare(prefix_, font(), this);
}

void StatusPanel::mouseDoubleClickEvent(QMouseEvent*) {
    Q_EMIT doubleClicked();
}

} // namespace tl
