#pragma once
// A status panel's "prefix + count" text, laid out once per prefix and font.

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QRawFont>
#include <QString>

#include <array>

class QPainter;
class QPaintDevice;

namespace tl {

/// Places the glyphs of prefix + a decimal count where QPainter::drawText(box, AlignVCenter |
/// AlignLeft, text) places them, from one layout of the prefix and the ten digits: drawing a new count
/// shapes no text. Fonts whose digits are kerned or shaped in context are left to drawText.
class StatusPanelCount {
public:
    /// Lays out prefix and the digits in font for device; false when the digits cannot be placed one
    /// after another by their advances.
    bool prepare(const QString& prefix, const QFont& font, QPaintDevice* device);
    /// prepare() succeeded for these.
    bool preparedFor(const QString& prefix, const QFont& font, const QPaintDevice* device) const;

    /// Draws prefix + count (a count of 0 or more) in box with the painter's pen.
    void draw(QPainter& p, const QRectF& box, qint64 count) const;
    /// The prefix alone, as draw() draws it.
    void drawPrefix(QPainter& p, const QRectF& box) const;
    /// True if every digit advances as far as the others, so a digit's place in the count alone says where it goes.
    bool evenDigits() const;
    /// Digit d at place `place` (0 = the first after the prefix), where draw() puts it; for evenDigits() only.
    void drawDigit(QPainter& p, const QRectF& box, int place, int d) const;

private:
    QPointF origin(const QRectF& box) const; ///< where the line starts in box
    void drawRun(QPainter& p, QPointF origin, const quint32* glyphs, const QPointF* positions, int n) const;

    QString prefix_;
    QFont font_;
    int dpi_ = 0;
    bool ready_ = false;
    QList<QGlyphRun> prefixRuns_; ///< glyphs of the prefix, at their places in the line
    QRawFont digitFont_;
    std::array<quint32, 10> digitGlyph_{};
    std::array<qreal, 10> digitAdvance_{};
    qreal digitsX_ = 0;    ///< where the first digit goes
    qreal baselineY_ = 0;  ///< the digits' baseline in the line
    qreal lineHeight_ = 0; ///< what drawText centres in the box
};

} // namespace tl
