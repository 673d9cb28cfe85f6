#pragma once
// Port list that announces its drop-down before it opens, so the ports can be rescanned.

#include <QComboBox>

namespace tl {

/// A long port path is cut at its start ("…by-id/usb-…-port0") so the end that tells ports apart
/// shows; the whole path is the tooltip.
class PortComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit PortComboBox(QWidget* parent = nullptr);

    void showPopup() override;
    /// The current text as the closed box shows it.
    QString shownText() const;

Q_SIGNALS:
    void aboutToShowPopup();

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tl
