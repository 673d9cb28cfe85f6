/*
 * Centres a dialog over its parent's window or, failing that, on its screen.
 */
#include "DialogPlacement.h"

#include <QScreen>
#include <QWidget>

namespace tl {

void centreOnParent(QWidget& dialog) {
    QPoint centre;
    if (const QWidget* parent = dialog.parentWidget())
        centre = parent->window()->frameGeometry().center();
    else if (const QScreen* screen = dialog.screen())
        centre = screen->availableGeometry().center();
    else
        return;
    const QRect frame = dialog.frameGeometry();
    // Shifts by the distance between centres: from (300, 200) to (500, 400) adds (200, 200).
    dialog.move(dialog.pos() + centre - frame.center());
}

} // namespace tl
