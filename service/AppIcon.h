#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

namespace tl {

/// The program's picture: a dark rounded screen with a green grid and a red and a yellow trace, painted for
/// `size` × `size` pixels. Needs no application object.
QImage appIconImage(int size);

/// The window icon, with pixmaps from 16 to 256 pixels.
QIcon appIcon();

/// Writes the `size`-pixel picture as PNG (for a desktop entry); false when the file cannot be written.
bool writeAppIconPng(const QString& path, int size = 256);

} // namespace tl
