/*
 * Answers from the native window and a remembered probe whether OpenGL is in use or allowed.
 */
#include "GlSurfaceSlot.h"

#include "GlAvailability.h"

#include <QWidget>
#include <QWindow>

namespace tl {

bool composedForGl(const QWidget& w) {
    const QWindow* window = w.window()->windowHandle();
    return window && window->surfaceType() != QSurface::RasterSurface;
}

bool GlSurfaceSlot::mayCreate() {
    if (released_)
        return false;
    // Tests whether an answer exists, so a negative one is kept too.
    if (!usable_)
        usable_ = glContextAvailable(format_);
    return *usable_;
}

} // namespace tl
