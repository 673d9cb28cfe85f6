#pragma once
// Whether the platform can give a rendering context of a wanted kind.

#include <QSurfaceFormat>

namespace tl {

/// True when a context with `format` can be created and made current on this platform and its
/// version is at least the one asked for. Cheap enough to call once per window at creation.
bool glContextAvailable(const QSurfaceFormat& format);

/// The attitude cube's pixel format: double buffer, 24-bit colour, 16-bit depth, no alpha or stencil,
/// on a context that keeps the fixed-function pipeline.
QSurfaceFormat cubeSurfaceFormat();

} // namespace tl
