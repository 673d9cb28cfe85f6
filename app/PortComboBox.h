#pragma once
// Port list that announces its drop-down before it opens, so the ports can be rescanned.

#include <QComboBox>

namespace tl {

class PortComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    void showPopup() override;

Q_SIGNALS:
    void aboutToShowPopup();
};

} // namespace tl
