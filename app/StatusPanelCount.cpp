#include "StatusPanelCount.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace tl {

namespace {

/// Every ordered pair of digits once: a digit's advance is checked against each follower.
const QString kDigitPairs = QStringLiteral(
    "00102030405060708091121314151617181922324252627282933435363738394454647484955657585966768697787988990");

/// One line laid out as drawText lays out a single-line, unwrapped text.
struct Line {
    Line(const QString& text, const QFont& font, QPaintDevice* device) : layout(text, font, device) {
        QTextOption option;
        option.setWrapMode(QTextOption::ManualWrap);
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        layout.setTextOption(option);
        layout.beginLayout();
        line = layout.createLine();
        line.setPosition(QPointF(0, 0));
        layout.endLayout();
    }
    /// The one glyph of the character at i; false if it has none or more than one.
    bool glyphAt(int i, QGlyphRun& run) const {
        const QList<QGlyphRun> runs = layout.glyphRuns(i, 1);
        if (runs.size() != 1 || runs.front().glyphIndexes().size() != 1)
            return false;
        run = runs.front();
        return true;
    }
    QTextLayout layout;
    QTextLine line;
};

/// x rounded to the 1/64 pixel steps text positions are kept in.
qreal onGrid(qreal x) {
    return std::round(x * 64) / 64;
}

} // namespace

bool StatusPanelCount::prepare(const QString& prefix, const QFont& font, QPaintDevice* device) {
    prefix_ = prefix;
    font_ = font;
    dpi_ = device->logicalDpiY();
    ready_ = false;
    const int n = int(prefix.size());
    const Line pairs(prefix + kDigitPairs, font, device);
    if (!pairs.line.isValid())
        return false;
    prefixRuns_ = n > 0 ? pairs.layout.glyphRuns(0, n) : QList<QGlyphRun>();
    lineHeight_ = pairs.line.ascent() + pairs.line.descent(); // unrounded, as drawText centres it
    std::array<bool, 10> seen{};
    QGlyphRun here;
    if (!pairs.glyphAt(n, here))
        return false;
    digitFont_ = here.rawFont();
    for (int i = 0; i + 1 < int(kDigitPairs.size()); ++i) {
        QGlyphRun next;
        if (!pairs.glyphAt(n + i + 1, next) || next.rawFont() != digitFont_)
            return false;
        const auto d = std::size_t(kDigitPairs.at(i).unicode() - u'0');
        const qreal advance = next.positions().front().x() - here.positions().front().x();
        if (seen[d] && (advance != digitAdvance_[d] || here.glyphIndexes().front() != digitGlyph_[d]))
            return false; // kerned, or shaped after what precedes it
        seen[d] = true;
        digitAdvance_[d] = advance;
        digitGlyph_[d] = here.glyphIndexes().front();
        if (i == 0) {
            digitsX_ = here.positions().front().x();
            baselineY_ = here.positions().front().y();
        }
        here = next;
    }
    // The first digit must land at the same place after the prefix whichever digit it is.
    for (int d = 0; d < 10; ++d) {
        const Line one(prefix + QChar(u'0' + d), font, device);
        QGlyphRun g;
        if (!one.line.isValid() || !one.glyphAt(n, g) || g.positions().front() != QPointF(digitsX_, baselineY_) ||
            g.glyphIndexes().front() != digitGlyph_[std::size_t(d)] ||
            one.line.ascent() + one.line.descent() != lineHeight_)
            return false;
    }
    ready_ = true;
    return true;
}

bool StatusPanelCount::preparedFor(const QString& prefix, const QFont& font, const QPaintDevice* device) const {
    return ready_ && prefix == prefix_ && device->logicalDpiY() == dpi_ && font == font_;
}

QPointF StatusPanelCount::origin(const QRectF& box) const {
    // drawText's vertical centring of the line, on the 1/64 grid as its layout keeps it
    return {onGrid(box.x()), onGrid(box.y() + (box.height() - lineHeight_) / 2)};
}

void StatusPanelCount::drawPrefix(QPainter& p, const QRectF& box) const {
    const QPointF at = origin(box);
    for (const QGlyphRun& run : prefixRuns_)
        p.drawGlyphRun(at, run);
}

void StatusPanelCount::drawRun(QPainter& p, QPointF at, const quint32* glyphs, const QPointF* positions, int n) const {
    QGlyphRun run;
    run.setRawFont(digitFont_);
    run.setGlyphIndexes(QList<quint32>(glyphs, glyphs + n));
    run.setPositions(QList<QPointF>(positions, positions + n));
    p.drawGlyphRun(at, run);
}

void StatusPanelCount::draw(QPainter& p, const QRectF& box, qint64 count) const {
    drawPrefix(p, box);
    char digits[24];
    int len = 0;
    do {
        digits[len++] = char('0' + count % 10);
        count /= 10;
    } while (count > 0);
    QVarLengthArray<quint32, 24> glyphs;
    QVarLengthArray<QPointF, 24> positions;
    qreal x = digitsX_;
    for (int i = len - 1; i >= 0; --i) {
        const auto d = std::size_t(digits[i] - '0');
        glyphs.append(digitGlyph_[d]);
        positions.append(QPointF(x, baselineY_));
        x += digitAdvance_[d];
    }
    drawRun(p, origin(box), glyphs.data(), positions.data(), int(glyphs.size()));
}

bool StatusPanelCount::evenDigits() const {
    return ready_ &&
           std::all_of(digitAdvance_.begin(), digitAdvance_.end(), [&](qreal a) { return a == digitAdvance_[0]; });
}

void StatusPanelCount::drawDigit(QPainter& p, const QRectF& box, int place, int d) const {
    qreal x = digitsX_;
    for (int i = 0; i < place; ++i) // summed as draw() sums the advances
        x += digitAdvance_[0];
    const quint32 glyph = digitGlyph_[std::size_t(d)];
    const QPointF position(x, baselineY_);
    drawRun(p, origin(box), &glyph, &position, 1);
}

} // namespace tl
