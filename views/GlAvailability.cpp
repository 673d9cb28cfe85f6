/*
 * Probes for OpenGL by creating a throwaway context and making it current, and supplies the format
 * the cube asks for.
 */
#include "GlAvailability.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

namespace tl {

bool glContextAvailable(const QSurfaceFormat& format) {
    if (!QGuiApplication::instance())
        return false;
    QOpenGLContext context;
    context.setFormat(format);
    if (!context.create())
        return false;
    const QSurfaceFormat got = context.format();
    // Creation can succeed with a lower version than requested, so the version obtained is
    // compared.
    if (got.version() < format.version())
        return false;
    QOffscreenSurface surface;
    // Uses the format the context really got, since the two must be compatible for makeCurrent.
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return false;
    // The context is released before the surface, declared after it, is destroyed.
    context.doneCurrent();
    return true;
}

QSurfaceFormat cubeSurfaceFormat() {
    QSurfaceFormat f;
    f.setRenderableType(QSurfaceFormat::OpenGL);
    f.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    f.setRedBufferSize(8);
    f.setGreenBufferSize(8);
    f.setBlueBufferSize(8);
    f.setAlphaBufferSize(0);
    f.setDepthBufferSize(16);
    f.setStencilBufferSize(0);
    // Version 2.1 keeps glRotatef, client arrays and quads.
    f.setVersion(2, 1);
    f.setProfile(QSurfaceFormat::CompatibilityProfile);
    return f;
}

} // namespace tl
