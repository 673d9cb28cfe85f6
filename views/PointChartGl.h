#pragma once
// The 3D chart's drawing surface: axes, dashed grid, labels and the trajectory on OpenGL.

#include "ChartView3D.h"
#include "PointTrail3D.h"

#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QPoint>

namespace tl {

/// What the chart shows; the tool panel's switches set these.
struct ChartShown {
    bool line = true;
    bool points = false;
    bool grid = true;
    bool labels = true;
};

/// Draws `trail` as seen through `view`. The finite points live in one vertex buffer that grows by
/// doubling: each repaint uploads only the points appended since the last one. The right button
/// turns the view, the left button scrolls the axes, the wheel zooms them.
class PointChartGl : public QOpenGLWidget, protected QOpenGLFunctions {
    Q_OBJECT
public:
    PointChartGl(const PointTrail3D& trail, ChartView3D& view, const ChartShown& shown, QWidget* parent = nullptr);
    ~PointChartGl() override;

    /// The format the chart asks for: 2.1 compatibility (fixed-function pipeline), no depth buffer.
    static QSurfaceFormat surfaceFormat();

    /// Points held by the vertex buffer and its capacity (0 before the first repaint).
    std::size_t uploadedPoints() const { return uploaded_; }
    std::size_t bufferCapacity() const { return capacity_; }
    /// Number of buffer (re)allocations so far; grows with the logarithm of the point count.
    int bufferAllocations() const { return allocations_; }

signals:
    /// The right button turned the view (rotation and elevation changed).
    void rotated();
    /// The left button or the wheel changed the axis scales.
    void scalesChanged();

protected:
    void initializeGL() override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void releaseBuffer();
    void resetState();
    void uploadNewPoints();
    void drawGrid(const std::array<AxisRange, 3>& ranges);
    void drawAxes();
    void drawTrail(const std::array<AxisRange, 3>& ranges);
    void drawLabels(const std::array<AxisRange, 3>& ranges);

    const PointTrail3D& trail_;
    ChartView3D& view_;
    const ChartShown& shown_;
    QMetaObject::Connection contextGone_;
    unsigned vbo_ = 0;
    std::size_t capacity_ = 0;
    std::size_t uploaded_ = 0;
    std::uint64_t generation_ = 0;
    int allocations_ = 0;

    Qt::MouseButton dragButton_ = Qt::NoButton;
    QPoint dragStart_;
    QPoint lastPos_;
    int rotation0_ = 0;
    int elevation0_ = 0;
};

} // namespace tl
