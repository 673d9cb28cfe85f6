#pragma once
// Seven-segment numeric display of one channel, laid over the chart's right margin.

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QWidget>

#include <array>
#include <cstddef>
#include <string>

namespace tl {

/// 6 digits with 3 decimals, off-segments not drawn. setValue only stores the value; the display
/// repaints from the chart's refresh tick (refreshIfDirty), never once per frame, and then only the
/// slots whose digit or point changed.
class SevenSegmentDisplay : public QWidget {
    Q_OBJECT
public:
    explicit SevenSegmentDisplay(QWidget* parent = nullptr);

    void setValue(double v) {
        if (v != value_) {
            value_ = v;
            dirty_ = true;
        }
    }
    double value() const { return value_; }

    /// Powered off, the display shows nothing (the channel is hidden).
    void setPowered(bool on);
    bool powered() const { return powered_; }

    void setSegmentColor(const QColor& c);
    QColor segmentColor() const { return color_; }

    /// The text the segments show, e.g. "  1.500", "-12.250"; empty when powered off.
    QString shownText() const;

    /// Repaints the slots whose digits changed since the last refresh.
    void refreshIfDirty();

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    /// One digit position of the text: its character and whether its decimal point is lit.
    struct Slot {
        char c = ' ';
        bool point = false;
        bool operator==(const Slot&) const = default;
    };
    static constexpr std::size_t kSlots = 6;
    using Slots = std::array<Slot, kSlots>;
    static Slots slotsOf(const std::string& text);
    /// What the display is to show now: the value's slots, or blanks when powered off.
    Slots slotsNow() const;
    struct Layout {
        QRectF area;                            ///< the digit row
        double slot = 0, t = 0, digitWidth = 0; ///< slot width, stroke thickness, digit width
    };
    Layout layout() const;
    /// Tells listening assistive technology that the shown text (and so the name) changed.
    void announceText();
    /// Pixel columns of slot k, full height: what its kept picture covers.
    QRect slotRect(const Layout& g, int k) const;
    /// The slots that differ between a and b, as one rectangle (empty when none differ).
    QRect changedSlots(const Slots& a, const Slots& b) const;
    /// Outline of slot k showing c, with its point if asked.
    static void addSlot(QPainterPath& path, const Layout& g, int k, char c, bool point);
    /// The kept picture of slot k showing s, filled on first use.
    const QImage& glyph(const Layout& g, int k, const Slot& s);
    /// Forgets the kept pictures when the size or colour changed.
    void dropStaleGlyphs();
    /// Paints region by copying the kept pictures into the window's pixels; false, nothing done, where
    /// the widget does not paint into a 32-bit image (a picture of it, a scaled screen).
    bool copyToScreen(const Layout& g, const QRegion& region);

    double value_ = 0.0;
    bool powered_ = true;
    bool dirty_ = false;
    std::string painted_; ///< the digits of the last refresh (what assistive technology last heard)
    /// What the window shows once the pending repaints are done; partial repaints paint these slots.
    Slots screen_{};
    QColor color_ = Qt::red;
    // Filled slots, opaque on black, for this size and colour: per slot, per digit, '-' or blank, with or
    // without the point.
    static constexpr std::size_t kGlyphs = 12;
    std::array<QImage, kSlots * kGlyphs * 2> glyphs_;
    QSize glyphSize_;
    QColor glyphColor_;
};

} // namespace tl
