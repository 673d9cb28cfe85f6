#pragma once
// A counting status panel's pictures: what it paints, kept in pieces so a new count is copied in.

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSize>

#include <array>
#include <vector>

class QRegion;

namespace tl {

class ScreenPixels;
class StatusPanelCount;

/// The panel's background with its line and prefix, and every digit at every place of the count drawn
/// over it, each as the painter draws them. Painting a count copies the background, then each digit's
/// columns: the pixels the painter would give, as long as no two places' digits touch a common pixel
/// column (checked for every digit when the pictures are made; otherwise the pictures are not used).
class StatusPanelCells {
public:
    /// What the panel's paint looks like; new pictures are made when it changes.
    struct Look {
        QSize size;
        QColor background, line, text;
        QRectF box; ///< where the text goes
        QImage::Format format = QImage::Format_Invalid;
        bool operator==(const Look&) const = default;
    };

    /// Forgets the pictures (the count's glyphs were laid out again).
    void clear();
    /// Writes the panel showing count (0 or more) into the window's pixels under it, inside region (panel
    /// pixels); false, nothing written, where the pictures cannot stand in for the painter (uneven or
    /// touching digits, another image format).
    bool paint(ScreenPixels& screen, const QRegion& region, qint64 count, const Look& look,
               const StatusPanelCount& glyphs);

private:
    bool make(const Look& look, const StatusPanelCount& glyphs);

    Look look_;
    bool made_ = false;
    bool usable_ = false;
    QImage base_; ///< background, line and prefix
    struct Place {
        int left = 0, right = -1;      ///< the pixel columns its digits touch (none: right < left)
        std::array<QImage, 10> digits; ///< those columns with each digit drawn over base_
    };
    std::vector<Place> places_;
};

} // namespace tl
