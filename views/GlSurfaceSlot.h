#pragma once
// When a window may hold its OpenGL surface.

#include <QSurfaceFormat>

#include <optional>

class QWidget;

namespace tl {

/// True when the top-level window of `w` exists and composes its painting through OpenGL.
bool composedForGl(const QWidget& w);

/// A window makes its OpenGL surface when it is shown and drops it when hidden, so that no context,
/// surface or GL-composed backing store exists while it is not on screen. The platform is probed once,
/// at the first showing; after releaseForGood() no surface is made again.
class GlSurfaceSlot {
public:
    explicit GlSurfaceSlot(const QSurfaceFormat& format) : format_(format) {}

    const QSurfaceFormat& format() const { return format_; }
    /// True when a surface may be made now; probes the platform on the first call only.
    bool mayCreate();
    void releaseForGood() { released_ = true; }

private:
    QSurfaceFormat format_;
    std::optional<bool> usable_;
    bool released_ = false;
};

} // namespace tl
