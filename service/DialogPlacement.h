#pragma once

class QWidget;

namespace tl {

/// Moves the window `dialog` so that its frame is centred on its parent's window, or on its screen when it
/// has no parent.
void centreOnParent(QWidget& dialog);

} // namespace tl
