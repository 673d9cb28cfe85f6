#pragma once
// Where samples were lost, drawn on a chart: a dashed vertical line between the points on either side.

#include <qcustomplot.h>

#include <cstddef>
#include <vector>

namespace tl {

/// Gap mark i (samples were lost just before point i) is drawn at key i - 0.5 across the key axis's
/// axis rect. A draw reads only the marks inside the key range, one per pixel column at most, so it
/// costs O(columns * log marks) however many marks the capture has; it never antialiases, so a mark
/// lights one pixel column.
class GapMarks : public QCPLayerable {
    Q_OBJECT
public:
    GapMarks(QCustomPlot* plot, QCPAxis* keyAxis);

    /// Draws `gaps` (sorted, as SampleModel keeps them; must outlive this or be replaced); nullptr: none.
    void showGaps(const std::vector<std::size_t>* gaps) { gaps_ = gaps; }

    /// Logical x of every line the last draw drew (the PlotEraser logs them as columns).
    const std::vector<double>& drawnColumns() const { return drawn_; }

    static QColor color();

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
    void draw(QCPPainter* painter) override;
    QRect clipRect() const override;

private:
    QCPAxis* keyAxis_;
    const std::vector<std::size_t>* gaps_ = nullptr;
    std::vector<double> drawn_;
};

} // namespace tl
