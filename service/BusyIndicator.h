#pragma once

#include <QWidget>

class QTimer;

namespace tl {

/// A small spinning busy indicator that animates while it is enabled and stands still (grey) otherwise.
class BusyIndicator : public QWidget {
    Q_OBJECT

public:
    explicit BusyIndicator(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {25, 25}; }
    bool animating() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateTimer();

    QTimer* timer_;
    int step_ = 0;
};

} // namespace tl
