/*
 * Shows a changing count by copying ready-made images instead of drawing text. The first paint(),
 * and the next after clear() or a change of look, runs make(), which draws the base and each digit
 * at each place with a painter and cuts out the columns that differ from the base. Later calls
 * split the count into digits and copy the base and one cut-out per place. A look whose pictures
 * cannot be used is remembered as such, so paint() returns false without trying again.
 */
#include "StatusPanelCells.h"

#include "ScreenPixels.h"
#include "StatusPanelCount.h"

#include <QPainter>
#include <QRegion>

#include <algorithm>

namespace tl {

namespace {

/// The panel's own drawing before the digits: as StatusPanel's paint does it on the widget.
void drawBase(QPainter& p, const StatusPanelCells::Look& look, const StatusPanelCount& glyphs) {
    const QRect all(QPoint(), look.size);
    p.fillRect(all, look.background);
    p.setPen(look.line);
    p.drawLine(all.topRight(), all.bottomRight());
    p.setPen(look.text);
    p.setClipRect(look.box, Qt::IntersectClip);
    glyphs.drawPrefix(p, look.box);
}

bool sameColumn(const QImage& a, const QImage& b, int x) {
    for (int y = 0; y < a.height(); ++y)
        if (reinterpret_cast<const quint32*>(a.constScanLine(y))[x] !=
            reinterpret_cast<const quint32*>(b.constScanLine(y))[x])
            return false;
    return true;
}

} // namespace

void StatusPanelCells::clear() {
    made_ = false;
}

bool StatusPanelCells::make(const Look& look, const StatusPanelCount& glyphs) {
    look_ = look;
    made_ = true;
    usable_ = false;
    places_.clear();
    // A place's position must not depend on the digits before it, which holds only if all digits
    // advance equally.
    if (!glyphs.evenDigits() || look.size.isEmpty())
        return false;
    base_ = QImage(look.size, look.format);
    {
        QPainter p(&base_);
        drawBase(p, look, glyphs);
    }
    // Places up to the first whose digits are all clipped away; each place's digits must keep to columns
    // of their own.
    const int width = look.size.width();
    for (int place = 0;; ++place) {
        if (place > width)
            return false; // no end found: digits that advance by nothing
        Place at;
        std::array<QImage, 10> drawn;
        for (int d = 0; d < 10; ++d) {
            drawn[std::size_t(d)] = base_.copy();
            QPainter p(&drawn[std::size_t(d)]);
            p.setPen(look.text);
            p.setClipRect(look.box, Qt::IntersectClip);
            glyphs.drawDigit(p, look.box, place, d);
            p.end();
            for (int x = 0; x < width; ++x) {
                if (!sameColumn(drawn[std::size_t(d)], base_, x)) {
                    // The first changed column replaces the initial empty range; later ones widen
                    // it over all ten digits, so 13 to 15 and then 12 to 18 give 12 to 18.
                    at.left = at.right < at.left ? x : std::min(at.left, x);
                    at.right = std::max(at.right, x);
                }
            }
        }
        if (at.right < at.left)
            break; // this place and all after it fall outside the box
        if (!places_.empty() && places_.back().right >= at.left)
            return false; // neighbouring places share a column
        for (int d = 0; d < 10; ++d)
            at.digits[std::size_t(d)] =
                drawn[std::size_t(d)].copy(QRect(at.left, 0, at.right - at.left + 1, look.size.height()));
        places_.push_back(std::move(at));
    }
    usable_ = true;
    return true;
}

bool StatusPanelCells::paint(ScreenPixels& screen, const QRegion& region, qint64 count, const Look& look,
                             const StatusPanelCount& glyphs) {
    if (count < 0 || screen.format() != look.format)
        return false;
    if (!made_ || !(look == look_))
        make(look, glyphs);
    if (!usable_)
        return false;
    // Digits come out lowest first: 407 is stored as 7, 0, 4, so place 0 reads the last one. The
    // do loop gives 0 its one digit.
    char digits[24];
    int len = 0;
    do {
        digits[len++] = char('0' + count % 10);
        count /= 10;
    } while (count > 0);
    for (const QRect& r : region) {
        // The base goes first to wipe the digits of the previous count; digits beyond places_
        // would be clipped away by the box.
        screen.copy(r, base_, QPoint());
        for (int place = 0; place < len && place < int(places_.size()); ++place) {
            const Place& p = places_[std::size_t(place)];
            screen.copy(r, p.digits[std::size_t(digits[len - 1 - place] - '0')], QPoint(p.left, 0));
        }
    }
    return true;
}

} // namespace tl
