#pragma once
// Rasterises a zoomed-out trace's axis-aligned min..max strokes into a reused image and composites it
// in one pass, so the cost per lit pixel is a store instead of a raster-engine span fill.

#include <QImage>
#include <QRect>
#include <QRgb>

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

class QPainter;

namespace tl {

struct PixelLog;

/// Strokes are given in device pixels: a point (x, y) lights the pixel whose square holds it, as the
/// raster engine does for aliased 1-pixel lines. Strokes added later cover earlier ones, as drawing them
/// in that order would; composite() draws them all at once and leaves the image transparent again.
/// Where the strokes light more pixels than the picture holds (dense traces over each other) they are
/// kept until composite(), which writes them column by column, each pixel once: from the last stroke
/// back, every stroke fills only the rows of its column that no later one covers. Otherwise each is
/// written as it comes. Which of the two a picture takes follows from the one before it (the pixels
/// come out the same either way).
class EnvelopeRaster {
public:
    /// True if painter draws into pixels through a transform that keeps axis-aligned lines axis-aligned.
    static bool suits(const QPainter& painter);

    /// The 32-bit image that painter writes into without blending (raster engine, opacity 1, source over),
    /// or nullptr: a widget's backing store, an image; not a picture, printer or other kind of pixmap.
    static QImage* directImage(const QPainter& painter);
    /// The pixel whose square holds finite device coordinate p (its floor), saturated to ±10^8 so that
    /// far-off ends stay representable; branch-free, since the saturation rules out std::floor's huge values.
    static int pixelOf(double p) {
        p = std::min(std::max(p, -1e8), 1e8);
        const int i = int(p); // toward zero
        return i - int(double(i) > p);
    }
    /// Sets the 32-bit pixels of columns [l, r] and rows [t, b] (inclusive) of a buffer of `stride` words
    /// per row to word; one-column boxes, the common stroke, go without a fill call per row.
    /// Inline, so that the per-stroke callers pay no call.
    static void fillPixels(quint32* base, std::size_t stride, int l, int r, int t, int b, quint32 word) {
        quint32* row = base + std::size_t(t) * stride + std::size_t(l);
        if (l == r) {
            for (int y = t; y <= b; ++y, row += stride)
                *row = word;
            return;
        }
        const auto n = std::size_t(r - l + 1);
        for (int y = t; y <= b; ++y, row += stride)
            std::fill_n(row, n, word);
    }
    /// Starts a picture over area (device pixels).
    void begin(const QRect& area);
    /// Starts a picture over area (device pixels) whose strokes go straight into the pixels that painter
    /// paints on, inside its system clip, with nothing left to composite; for opaque pens only (setPen
    /// then ignores alpha). False, and nothing started, where painter's device or state does not allow
    /// it (not a 32-bit image, a composition mode or opacity that would blend).
    bool beginDirect(const QPainter& painter, const QRect& area);
    /// Colour (blended per its alpha when composited) and width in device pixels of the strokes that follow.
    void setPen(QRgb colour, int width);
    /// One stroke from (x0, y0) to (x1, y1), device pixels; vertical or horizontal. Non-finite ends skip it.
    void addStroke(double x0, double y0, double x1, double y1);
    /// The same for a vertical stroke from (x, y0) to (x, y1).
    void addVertical(double x, double y0, double y1);
    struct Vertical {
        double x, y0, y1;
    };
    /// addVertical() for each of strokes, in order.
    void addVerticals(std::span<const Vertical> strokes);
    /// While a direct picture is open, every box of pixels it writes is also added to log (device
    /// pixels); nullptr stops that.
    void setLog(PixelLog* log) { log_ = log; }
    /// Draws what was added since begin() through painter (its clip applies) and clears it; after
    /// beginDirect() the strokes are there already.
    void composite(QPainter& painter);

    const QImage& image() const { return image_; }

private:
    struct Box {
        int l, r, t, b; // inclusive pixel bounds
    };
    struct Span {
        Box box; // in the pixels written to: the painter's image (direct) or image_
        quint32 word;
    };
    struct Rows {
        int t, b;
    };
    struct Run {
        int t, b; // rows of one column that take word
        quint32 word;
    };

    void fillBox(int l, int r, int t, int b);                // a stroke's pixels, inclusive device bounds
    void writeVerticals(std::span<const Vertical> strokes);  // one-pixel strokes straight into direct pixels
    void fill(int x0, int x1, int y0, int y1, quint32 word); // inclusive bounds inside the image
    void startStrokes();                                     // a new picture: keep strokes or write them
    void writeSpans();                                       // the kept strokes into their pixels
    void resolveColumn(const std::uint32_t* first, const std::uint32_t* last); // a column's spans into runs_
    void writeRuns(quint32* base, std::size_t stride);                         // runs_ into the pixels

    QImage image_; // ARGB32 premultiplied, transparent between traces; reallocated on size change only
    QRect area_;   // device pixels covered by image_
    quint32 word_ = 0;
    int width_ = 1;
    std::vector<int> tileLo_; // per tile of kTile columns: lowest and highest row written, lo > hi if none
    std::vector<int> tileHi_;
    quint32* direct_ = nullptr;              // the painter's pixels while a direct picture is open
    std::size_t directStride_ = 0;           // in words
    std::vector<Box> directClip_;            // where it may write: area within the system clip and the image
    std::vector<Span> spans_;                // the strokes since begin(), clipped, in drawing order
    bool keep_ = false;                      // this picture's strokes go to spans_, not straight to pixels
    std::int64_t lit_ = 0;                   // pixels this picture's strokes light, overlaps counted
    std::int64_t lastLit_ = 0;               // the same for the picture before
    int columnLo_ = 0, columns_ = 0;         // the columns spans_ may fall in
    std::vector<std::uint32_t> columnStart_; // per column: where its spans start in byColumn_
    std::vector<std::uint32_t> byColumn_;    // indices into spans_, column by column, in drawing order
    std::vector<Rows> covered_;              // rows of the column being written that later spans fill
    std::vector<Run> runs_;                  // what the pixels get, column by column, top to bottom
    std::vector<std::uint32_t> runStart_;    // per column: where its runs start in runs_
    std::vector<std::uint32_t> next_;        // per column: its first run not yet written through
    std::vector<int> nextTop_;               // per column: its first row not yet written
    PixelLog* log_ = nullptr;                // while set: every direct span's box is added
};

} // namespace tl
