#pragma once
// A two-state slider switch showing "ON" and "OFF".

#include <QAbstractButton>

namespace tl {

/// Checkable switch; a click raises changing(current state) before the state flips, so a handler
/// can act on the state that is about to be left.
class OnOffSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit OnOffSwitch(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {56, 20}; }

signals:
    void changing(bool currentlyOn);

protected:
    void nextCheckState() override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tl
