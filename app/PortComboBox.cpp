#include "PortComboBox.h"

#include <QAbstractItemView>

namespace tl {

void PortComboBox::showPopup() {
    Q_EMIT aboutToShowPopup();
    // Long device paths stay readable in the open list even though the box itself is narrow.
    view()->setMinimumWidth(view()->sizeHintForColumn(0) + 24);
    QComboBox::showPopup();
}

} // namespace tl
