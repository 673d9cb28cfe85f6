/*
 * Draws prebuilt cube geometry turned by angles that are read through a reference at each paint,
 * so their owner has to keep them alive and request a repaint after a change. SetView keeps the
 * camera in the projection matrix, and painting resets only the model-view matrix.
 */
#include "CubeGlView.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace tl {

CubeGlView::CubeGlView(const CubeAngles& angles, const QSurfaceFormat& format, QWidget* parent)
    : QOpenGLWidget(parent), angles_(angles), geometry_(CubeGeometry::build()) {
    // The format has to be set before the widget creates its context.
    setFormat(format);
}

CubeGlView::~CubeGlView() = default;

void CubeGlView::initializeGL() {
    initializeOpenGLFunctions();
    // Set before the call below, which would otherwise return without doing anything.
    ready_ = true;
    SetView();
}

void CubeGlView::resizeGL(int, int) {
    SetView();
}

void CubeGlView::SetView() {
    if (!ready_)
        return;
    // The viewport counts device pixels: a width of 200 at ratio 1.5 gives 300.
    const qreal dpr = devicePixelRatioF();
    const int w = static_cast<int>(width() * dpr);
    const int h = static_cast<int>(height() * dpr);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(80.0, h > 0 ? static_cast<double>(w) / static_cast<double>(h) : 1.0, 0.01, 100.0);
    // Multiplied onto the projection, so the glLoadIdentity in each paint does not remove the
    // camera.
    gluLookAt(0.0, 3.0, 3.2, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_DEPTH_TEST);
    glLoadIdentity();
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
}

void CubeGlView::paintGL() {
    drawPicture();
}

void CubeGlView::drawPicture() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Each call multiplies on the right, so vertices are rolled first, then pitched, then yawed;
    // another order gives another attitude.
    glRotatef(angles_.yaw, 0.0f, -1.0f, 0.0f);
    glRotatef(angles_.pitch, -1.0f, 0.0f, 0.0f);
    glRotatef(angles_.roll, 0.0f, 0.0f, 1.0f);

    // The picture comes from client memory: no buffer object may be bound.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const CubeVertex* v = geometry_.vertices.data();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(CubeVertex), &v->x);
    // Same stride as the positions, but starting at the first vertex's r.
    glColorPointer(3, GL_FLOAT, sizeof(CubeVertex), &v->r);
    for (const CubeBatch& b : geometry_.batches) {
        const GLenum mode = b.mode == CubeBatch::Mode::TriangleStrip ? GL_TRIANGLE_STRIP
                            : b.mode == CubeBatch::Mode::Triangles   ? GL_TRIANGLES
                                                                     : GL_QUADS;
        glDrawArrays(mode, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

} // namespace tl
