#pragma once
// Puts a plot area back to its background by clearing only the pixels the last paint lit there.

#include <QRect>
#include <QRgb>
#include <QTransform>

#include <cstddef>
#include <vector>

class QImage;
class QPainter;
class QPaintDevice;
class QRegion;

namespace tl {

/// Device-pixel boxes a paint lit inside a plot area, and whether they are all it lit there.
struct PixelLog {
    std::vector<QRect> boxes;
    bool complete = true;
    /// What clearing one box costs besides its pixels (its clip, its call, its own row loop), in logged
    /// pixels: a paint of many short strokes (ten live traces, a box per column each) clears dearer than
    /// one fill of the area.
    static constexpr std::size_t kBoxCost = 16;

    /// Appends a box. A log whose boxes would cost more to clear than its budget is given up: complete
    /// turns false and no further box is kept.
    void add(const QRect& box) {
        if (!complete)
            return;
        const std::size_t cost = kBoxCost + std::size_t(box.width()) * std::size_t(box.height());
        if (cost > left_) // dearer to clear than a fill: no use logging on
            return giveUp();
        left_ -= cost;
        boxes.push_back(box);
    }
    /// Empty and complete, with a budget for clearing its boxes (in logged pixels).
    void reset(std::size_t budget);
    /// Given up for its budget since the last reset().
    bool exhausted() const { return exhausted_; }

private:
    void giveUp();
    std::size_t left_ = 0; // budget not yet used
    bool exhausted_ = false;
};

/// A plot whose area shows one background colour under its strokes fills all of that area before every
/// paint. When the last paint went into the same pixel buffer, at the same place, over the whole area,
/// and logged every pixel it lit there, the next one need only clear those pixels: the rest of the area
/// still shows the background. Anything else (another device, a moved or scaled widget, a paint that
/// covered part of the area or lit pixels it did not log, a log that costs more to clear than a quarter
/// of the area's pixels (its pixels and a fixed cost per box),
/// invalidate()) makes the next paint fill.
class PlotEraser {
public:
    /// Before a paint through `painter` of `region` (logical pixels, as the paint event gives it) whose
    /// plot area is `area` (logical): clears the logged pixels inside area to `background` and returns
    /// true, so that only region minus area still needs the background; false when the paint must fill
    /// all of region. Starts a new log either way.
    bool begin(QPainter& painter, const QRegion& region, const QRect& area, QRgb background);
    /// The log the paint between begin() and end() writes to: the strokes it lit inside the area.
    PixelLog& log() { return log_; }
    /// Logs a vertical (x) or horizontal (y) line of the paint at a logical coordinate, across the area.
    void logColumn(double x);
    void logRow(double y);
    /// After the paint: what it lit inside the area is in the log, or log().complete was cleared.
    void end();
    /// The pixels on the device no longer match the log (hidden, shown, painted by other means).
    void invalidate() { valid_ = false; }

    /// The logical rectangle the erasing covers for a plot area: `area` without its outermost pixels, which
    /// the axes' lines may touch.
    static QRect inner(const QRect& area) { return area.adjusted(1, 1, -1, -1); }

private:
    struct Key {
        const QPaintDevice* device = nullptr;
        QSize deviceSize;
        QTransform transform;
        QRect inner; // device pixels
        bool operator==(const Key&) const = default;
    };
    /// The current paint's key; false where the painter's device or transform does not allow erasing.
    static bool keyOf(const QPainter& painter, const QRect& area, Key& key, QImage*& image);

    PixelLog log_;
    std::vector<QRect> shown_; // the boxes of the paint the device shows
    Key key_;                  // what the log was drawn for
    Key painting_;             // what the current paint draws for
    bool valid_ = false;       // the device shows the log's paint
    bool eligible_ = false;    // the current paint can leave a usable log
    unsigned overBudget_ = 0;  // paints in a row whose log ran out of budget
};

} // namespace tl
