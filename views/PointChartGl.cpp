#include "PointChartGl.h"

#include "TrailLevel.h"
#include "TrailRuns.h"

#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLShaderProgram>
#include <QPainter>
#include <QWheelEvent>

#include <GL/gl.h>

#include <algorithm>

namespace tl {

namespace {

const QColor kGridColour(0, 64, 0);
const QColor kLineColour(255, 128, 0);
const QColor kPointColour(0, 255, 255); // aqua
constexpr int kLabelPixels = 21;
const char* const kAxisNames[3] = {"ax", "ay", "az"};

// Packed pieces: each coordinate from its own array, offset + step · value (value a float or a 16-bit step),
// through the same matrices and clip planes as the fixed-function drawing of plain pieces.
const char* const kStepsVertexShader = R"(#version 120
attribute float ax;
attribute float ay;
attribute float az;
uniform vec3 offset;
uniform vec3 step;
void main() {
    vec4 p = vec4(offset + step * vec3(ax, ay, az), 1.0);
    gl_ClipVertex = gl_ModelViewMatrix * p;
    gl_Position = gl_ModelViewProjectionMatrix * p;
    gl_FrontColor = gl_Color;
})";
const char* const kStepsFragmentShader = R"(#version 120
void main() {
    gl_FragColor = gl_Color;
})";

void colour(const QColor& c) {
    glColor3f(static_cast<float>(c.redF()), static_cast<float>(c.greenF()), static_cast<float>(c.blueF()));
}

/// Box coordinate (-1 ... 1) of value v on an axis; Z runs into the screen.
float toBox(double v, const AxisRange& r, bool depth) {
    const auto t = static_cast<float>(-1.0 + 2.0 * (v - r.min) / r.span());
    return depth ? -t : t;
}

} // namespace

PointChartGl::PointChartGl(const PointTrail3D& trail, ChartView3D& view, const ChartShown& shownParts, QWidget* parent)
    : QOpenGLWidget(parent), trail_(trail), view_(view), shown_(shownParts) {
    setFormat(surfaceFormat());
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, [this] {
        detailNext_ = true;
        update();
    });
    // A turned picture's way to the screen sets the budget of the next one.
    connect(this, &QOpenGLWidget::frameSwapped, this, [this] {
        if (!timingTurn_)
            return;
        timingTurn_ = false;
        if (adaptive_)
            turning_.pictureTook(double(turnClock_.nsecsElapsed()) / 1e6, turnLimited_);
    });
}

QSurfaceFormat PointChartGl::surfaceFormat() {
    QSurfaceFormat f;
    f.setRenderableType(QSurfaceFormat::OpenGL);
    f.setVersion(2, 1);
    f.setProfile(QSurfaceFormat::CompatibilityProfile);
    f.setDepthBufferSize(0);
    f.setStencilBufferSize(8); // the label painter clips with it
    return f;
}

PointChartGl::~PointChartGl() {
    disconnect(contextGone_); // the base class destroys the context after this object is gone
    if (context()) {
        makeCurrent();
        releaseBuffers();
        doneCurrent();
    }
}

void PointChartGl::initializeGL() {
    initializeOpenGLFunctions();
    // A new context (first show, or the window moved to another top level) starts with no buffer.
    full_ = {};
    levels_.clear();
    // Without the program every piece stays plain floats.
    stepsProgram_ = std::make_unique<QOpenGLShaderProgram>();
    stepsProgram_->addShaderFromSourceCode(QOpenGLShader::Vertex, kStepsVertexShader);
    stepsProgram_->addShaderFromSourceCode(QOpenGLShader::Fragment, kStepsFragmentShader);
    // Generic attribute 0 takes the place of the vertex array, which a compatibility context needs to draw.
    for (int k = 0; k < 3; ++k)
        stepsProgram_->bindAttributeLocation(kAxisNames[k], k);
    if (!stepsProgram_->link())
        stepsProgram_.reset();
    disconnect(contextGone_);
    contextGone_ = connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] {
        makeCurrent();
        releaseBuffers();
        doneCurrent();
    });
}

void PointChartGl::releaseBuffers() {
    QOpenGLFunctions* gl = QOpenGLContext::currentContext() ? this : nullptr;
    full_.release(gl);
    for (VertexPieces& b : levels_)
        b.release(gl);
    levels_.clear();
    stepsProgram_.reset();
}

std::size_t PointChartGl::vertexBytes() const {
    std::size_t bytes = full_.bufferBytes();
    for (const VertexPieces& b : levels_)
        bytes += b.bufferBytes();
    return bytes;
}

void PointChartGl::uploadFull() {
    // The points are read where the trail keeps them, a bounded slice at a time.
    const PointTrail3D::Drawable points = trail_.drawable();
    const bool pack = stepsProgram_ != nullptr; // full pieces are packed where they can be drawn so
    full_.fill(
        *this, points.size(), [&points](std::size_t from, std::span<Point3f> out) { points.copy(from, out); }, pack);
    levels_.resize(std::max(levels_.size(), trail_.levelCount()));
    for (std::size_t l = 0; l < trail_.levelCount(); ++l) {
        const TrailLevel& level = trail_.level(l);
        levels_[l].fill(
            *this, level.size(),
            [&](std::size_t from, std::span<Point3f> out) {
                points.pick(level.indices().subspan(from, out.size()), out);
            },
            pack);
    }
}

void PointChartGl::uploadNewPoints() {
    if (generation_ != trail_.generation()) {
        // Cleared: the first piece of each buffer is kept for reuse, the contents are void.
        generation_ = trail_.generation();
        full_.restart(*this);
        for (VertexPieces& b : levels_)
            b.restart(*this);
    }
    uploadFull();
}

void PointChartGl::resetState() {
    // The label painter of the previous picture leaves its program, arrays and tests behind.
    glUseProgram(0);
    for (GLuint a = 0; a < 8; ++a)
        glDisableVertexAttribArray(a);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LINE_STIPPLE);
    glDisable(GL_LIGHTING);
    const qreal dpr = devicePixelRatioF();
    glViewport(0, 0, static_cast<GLsizei>(width() * dpr), static_cast<GLsizei>(height() * dpr));
}

void PointChartGl::paintGL() {
    timingTurn_ = viewMoving_ && !detailNext_;
    if (timingTurn_)
        turnClock_.start();
    resetState();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    uploadNewPoints();

    const Bounds3& b = trail_.bounds();
    const std::array<AxisRange, 3> ranges = {view_.range(ChartView3D::X, b), view_.range(ChartView3D::Y, b),
                                             view_.range(ChartView3D::Z, b)};
    const QMatrix4x4 clip = view_.boxToClip(width(), height());
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(clip.constData());
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    if (shown_.grid)
        drawGrid(ranges);
    drawAxes();
    drawTrail(ranges);
    if (shown_.labels)
        drawLabels(ranges);
}

void PointChartGl::drawGrid(const std::array<AxisRange, 3>& ranges) {
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0x3333);
    colour(kGridColour);
    glBegin(GL_LINES);
    // Lines at every second label, on the back wall, the floor and the left wall.
    const std::vector<double> xs = axisLabels(ranges[0]), ys = axisLabels(ranges[1]), zs = axisLabels(ranges[2]);
    for (std::size_t i = 0; i < xs.size(); i += 2) {
        const float x = toBox(xs[i], ranges[0], false);
        glVertex3f(x, -1, -1), glVertex3f(x, 1, -1);
        glVertex3f(x, -1, -1), glVertex3f(x, -1, 1);
    }
    for (std::size_t i = 0; i < ys.size(); i += 2) {
        const float y = toBox(ys[i], ranges[1], false);
        glVertex3f(-1, y, -1), glVertex3f(1, y, -1);
        glVertex3f(-1, y, -1), glVertex3f(-1, y, 1);
    }
    for (std::size_t i = 0; i < zs.size(); i += 2) {
        const float z = toBox(zs[i], ranges[2], true);
        glVertex3f(-1, -1, z), glVertex3f(1, -1, z);
        glVertex3f(-1, -1, z), glVertex3f(-1, 1, z);
    }
    glEnd();
    glDisable(GL_LINE_STIPPLE);
}

void PointChartGl::drawAxes() {
    glColor3f(0.5f, 0.5f, 0.5f);
    glBegin(GL_LINES);
    glVertex3f(-1, -1, 1), glVertex3f(-1, 1, 1); // left (Y)
    glVertex3f(-1, -1, 1), glVertex3f(1, -1, 1); // bottom (X)
    glVertex3f(1, -1, 1), glVertex3f(1, -1, -1); // depth (Z)
    glEnd();
}

Point3f PointChartGl::pointOf(std::size_t level, std::size_t i) const {
    return level == trail_.levelCount() ? trail_.drawable()[i] : trail_.levelPoint(level, i);
}

void PointChartGl::drawRun(std::size_t level, std::size_t first, std::size_t count) {
    const VertexPieces& b = level == trail_.levelCount() ? full_ : levels_[level];
    const std::vector<VertexPieces::Span> spans = b.spans(first, count);
    auto each = [&](GLenum mode) {
        for (const VertexPieces::Span& s : spans) {
            glBindBuffer(GL_ARRAY_BUFFER, s.piece->buffer);
            if (!s.piece->packed) {
                glVertexPointer(3, GL_FLOAT, sizeof(Point3f), nullptr);
                glDrawArrays(mode, static_cast<GLint>(s.first), static_cast<GLsizei>(s.count));
                continue;
            }
            const std::array<AxisSteps, 3>& a = s.piece->axes;
            glDisableClientState(GL_VERTEX_ARRAY);
            stepsProgram_->bind();
            stepsProgram_->setUniformValue("offset", QVector3D(a[0].offset, a[1].offset, a[2].offset));
            stepsProgram_->setUniformValue("step", QVector3D(a[0].step, a[1].step, a[2].step));
            for (GLuint k = 0; k < 3; ++k) {
                glEnableVertexAttribArray(k);
                glVertexAttribPointer(k, 1, a[k].steps ? GL_UNSIGNED_SHORT : GL_FLOAT, GL_FALSE, 0,
                                      reinterpret_cast<const void*>(s.piece->at[k]));
            }
            glDrawArrays(mode, static_cast<GLint>(s.first), static_cast<GLsizei>(s.count));
            for (GLuint k = 0; k < 3; ++k)
                glDisableVertexAttribArray(k);
            stepsProgram_->release();
            glEnableClientState(GL_VERTEX_ARRAY);
        }
    };
    if (shown_.line) {
        colour(kLineColour);
        each(GL_LINE_STRIP);
        if (spans.size() > 1) {
            // The segments from the end of one piece to the start of the next.
            glBindBuffer(GL_ARRAY_BUFFER, 0);
            glBegin(GL_LINES);
            for (std::size_t at = first + spans[0].count; at < first + count; at += VertexPieces::kPieceVertices) {
                const Point3f a = pointOf(level, at - 1), z = pointOf(level, at);
                glVertex3f(a.x, a.y, a.z);
                glVertex3f(z.x, z.y, z.z);
            }
            glEnd();
        }
    }
    if (shown_.points) {
        colour(kPointColour);
        glPointSize(3.0f);
        each(GL_POINTS);
    }
}

void PointChartGl::drawTrail(const std::array<AxisRange, 3>& ranges) {
    const std::size_t n = full_.size();
    // Lines and markers each draw every vertex: both on halves what fits.
    const std::size_t whole = viewMoving_ ? turnBudget() : dataBudget_;
    viewMoving_ = false;
    const std::size_t budget = shown_.line && shown_.points ? whole / 2 : whole;
    const bool detailed = detailNext_ || n <= budget;
    detailNext_ = false;
    lastDetailed_ = detailed;
    lastVertices_ = 0;
    turnLimited_ = !detailed;
    if (!detailed)
        settle_.start(); // the full picture follows once the view and the data rest
    if (n == 0 || (!shown_.line && !shown_.points))
        return;
    // Points outside zoomed or scrolled scales are cut at the box.
    const bool clipToBox = !view_.automatic();
    if (clipToBox) {
        const GLdouble planes[6][4] = {{1, 0, 0, 1},  {-1, 0, 0, 1}, {0, 1, 0, 1},
                                       {0, -1, 0, 1}, {0, 0, 1, 1},  {0, 0, -1, 1}};
        for (int i = 0; i < 6; ++i) {
            glClipPlane(GL_CLIP_PLANE0 + i, planes[i]);
            glEnable(GL_CLIP_PLANE0 + i);
        }
    }
    glLoadMatrixf(ChartView3D::dataToBox(ranges).constData());
    glEnableClientState(GL_VERTEX_ARRAY);

    // The finest level within the budget, its uncovered end filled from the finer levels.
    const std::size_t full = trail_.levelCount();
    const std::vector<TrailRun> runs = trailRuns(trail_, detailed ? full : pickLevel(trail_, budget));
    std::vector<Point3f> joins; // line pieces from the end of one run to the start of the next
    for (std::size_t k = 0; k < runs.size(); ++k) {
        const TrailRun& r = runs[k];
        drawRun(r.level, r.first, r.count);
        lastVertices_ += r.count;
        if (k > 0) {
            const TrailRun& prev = runs[k - 1];
            joins.push_back(pointOf(prev.level, prev.first + prev.count - 1));
            joins.push_back(pointOf(r.level, r.first));
        }
    }
    if (shown_.line && !joins.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        colour(kLineColour);
        glBegin(GL_LINES);
        for (const Point3f& p : joins)
            glVertex3f(p.x, p.y, p.z);
        glEnd();
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glLoadIdentity();
    for (int i = 0; i < 6; ++i)
        glDisable(GL_CLIP_PLANE0 + i);
}

void PointChartGl::drawLabels(const std::array<AxisRange, 3>& ranges) {
    const QMatrix4x4 clip = view_.boxToClip(width(), height());
    const QPointF centre = [&] {
        const QVector3D c = clip.map(QVector3D(0, -1, 1));
        return QPointF((c.x() + 1) / 2 * width(), (1 - c.y()) / 2 * height());
    }();
    auto toScreen = [&](float x, float y, float z) {
        const QVector3D ndc = clip.map(QVector3D(x, y, z));
        return QPointF((ndc.x() + 1) / 2 * width(), (1 - ndc.y()) / 2 * height());
    };
    QPainter p(this);
    QFont f = font();
    f.setPixelSize(kLabelPixels);
    p.setFont(f);
    p.setPen(Qt::white);
    const QFontMetrics fm(f);
    // Each label sits beside its tick on the side away from the box's front corner.
    auto place = [&](QPointF at, const QString& text, QPointF away) {
        const QSize s = fm.size(Qt::TextSingleLine, text);
        QPointF topLeft(at.x() - s.width() / 2.0, at.y() - s.height() / 2.0);
        topLeft += QPointF(away.x() * (s.width() / 2.0 + 4), away.y() * (s.height() / 2.0 + 2));
        p.drawText(QRectF(topLeft, QSizeF(s)), Qt::AlignCenter, text);
    };
    for (double v : axisLabels(ranges[1])) {
        const QPointF at = toScreen(-1, toBox(v, ranges[1], false), 1);
        place(at, QString::fromStdString(valueLabelText(v)), {-1, 0});
    }
    for (double v : axisLabels(ranges[0])) {
        const QPointF at = toScreen(toBox(v, ranges[0], false), -1, 1);
        place(at, QString::fromStdString(bottomLabelText(v)), {0, 1});
    }
    for (double v : axisLabels(ranges[2])) {
        const QPointF at = toScreen(1, -1, toBox(v, ranges[2], true));
        const QPointF d = at - centre;
        place(at, QString::fromStdString(valueLabelText(v)), {1, d.y() >= 0 ? 0.6 : -0.6});
    }
}

void PointChartGl::viewChanged() {
    viewMoving_ = true;
    update();
}

void PointChartGl::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::RightButton && e->button() != Qt::LeftButton)
        return QOpenGLWidget::mousePressEvent(e);
    dragButton_ = e->button();
    dragStart_ = lastPos_ = e->position().toPoint();
    rotation0_ = view_.rotation;
    elevation0_ = view_.elevation;
}

void PointChartGl::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    if (dragButton_ == Qt::RightButton) {
        view_.turnBy(rotation0_, elevation0_, pos.x() - dragStart_.x(), pos.y() - dragStart_.y());
        emit rotated();
        viewChanged();
    } else if (dragButton_ == Qt::LeftButton) {
        const QPoint d = pos - lastPos_;
        view_.scroll(-double(d.x()) / std::max(width(), 1), double(d.y()) / std::max(height(), 1), trail_.bounds());
        emit scalesChanged();
        viewChanged();
    }
    lastPos_ = pos;
}

void PointChartGl::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == dragButton_)
        dragButton_ = Qt::NoButton;
}

void PointChartGl::wheelEvent(QWheelEvent* e) {
    const int steps = e->angleDelta().y() / 120;
    if (steps == 0)
        return;
    view_.wheelZoom(steps, trail_.bounds());
    emit scalesChanged();
    viewChanged();
}

} // namespace tl
