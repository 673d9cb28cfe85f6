#pragma once
// The 3D chart's drawing surface: axes, dashed grid, labels and the trajectory on OpenGL.

#include "ChartView3D.h"
#include "PointTrail3D.h"
#include "TurnBudget.h"
#include "VertexPieces.h"

#include <QElapsedTimer>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QPoint>
#include <QTimer>

#include <memory>
#include <vector>

class QOpenGLShaderProgram;

namespace tl {

/// What the chart shows; the tool panel's switches set these.
struct ChartShown {
    bool line = true;
    bool points = false;
    bool grid = true;
    bool labels = true;
};

/// Draws `trail` as seen through `view`. The finite points and each coarser level live in vertex buffers
/// of fixed size (VertexPieces): each repaint uploads only the points appended since the last one. The
/// right button turns the view, the left button scrolls the axes, the wheel zooms them.
class PointChartGl : public QOpenGLWidget, protected QOpenGLFunctions {
    Q_OBJECT
public:
    PointChartGl(const PointTrail3D& trail, ChartView3D& view, const ChartShown& shown, QWidget* parent = nullptr);
    ~PointChartGl() override;

    /// The format the chart asks for: 2.1 compatibility (fixed-function pipeline), no depth buffer.
    static QSurfaceFormat surfaceFormat();

    /// The full-resolution vertex buffers: points held, vertices allocated (0 before the first repaint).
    std::size_t uploadedPoints() const { return full_.size(); }
    std::size_t bufferCapacity() const { return full_.capacity(); }
    const VertexPieces& fullResolution() const { return full_; }
    /// Allocations of the full-resolution buffers so far: the first piece's doublings, then one per piece.
    int bufferAllocations() const { return full_.allocations(); }
    /// Bytes of every vertex buffer: the full resolution and the coarser levels.
    std::size_t vertexBytes() const;

    /// A picture taken while the view turns, shifts or zooms draws at most the turning budget of
    /// vertices, one taken while only new points arrive at most kDataBudget; beyond that it is drawn
    /// from a coarser level of the trajectory. Once view and data rest for kSettleMs the full
    /// trajectory is drawn. The turning budget follows how long turned pictures take to reach the
    /// screen (TurnBudget), unless setDetailBudgets() fixes both.
    static constexpr std::size_t kDataBudget = 120'000;
    static constexpr int kSettleMs = 250;
    void setDetailBudgets(std::size_t turning, std::size_t arriving) {
        turnBudget_ = turning;
        dataBudget_ = arriving;
        adaptive_ = false;
    }
    std::size_t turnBudget() const { return adaptive_ ? turning_.vertices() : turnBudget_; }
    /// The view changed: repaint, within the turning budget.
    void viewChanged();
    /// Whether the last picture drew every point.
    bool lastPictureDetailed() const { return lastDetailed_; }
    /// Vertices in the last picture's trajectory.
    std::size_t lastPictureVertices() const { return lastVertices_; }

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
    void releaseBuffers();
    void resetState();
    void uploadFull(); ///< the full-resolution points and every level
    void uploadNewPoints();
    /// Points [first, first + count) of `level` (levelCount(): the full resolution): line, then markers.
    void drawRun(std::size_t level, std::size_t first, std::size_t count);
    Point3f pointOf(std::size_t level, std::size_t i) const;
    void drawGrid(const std::array<AxisRange, 3>& ranges);
    void drawAxes();
    void drawTrail(const std::array<AxisRange, 3>& ranges);
    void drawLabels(const std::array<AxisRange, 3>& ranges);

    const PointTrail3D& trail_;
    ChartView3D& view_;
    const ChartShown& shown_;
    QMetaObject::Connection contextGone_;
    VertexPieces full_;
    std::vector<VertexPieces> levels_;
    std::unique_ptr<QOpenGLShaderProgram> stepsProgram_; ///< draws packed pieces; null where GLSL is missing
    std::uint64_t generation_ = 0;
    std::size_t turnBudget_ = TurnBudget::kStart;
    TurnBudget turning_;
    std::size_t dataBudget_ = kDataBudget;
    bool viewMoving_ = false; ///< the view changed since the last picture
    bool adaptive_ = true;
    bool timingTurn_ = false; ///< a turned picture is on its way to the screen
    bool turnLimited_ = false;
    QElapsedTimer turnClock_;
    bool detailNext_ = false;
    bool lastDetailed_ = true;
    std::size_t lastVertices_ = 0;
    QTimer settle_;

    Qt::MouseButton dragButton_ = Qt::NoButton;
    QPoint dragStart_;
    QPoint lastPos_;
    int rotation0_ = 0;
    int elevation0_ = 0;
};

} // namespace tl
