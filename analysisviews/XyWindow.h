#pragma once
// The XY window: one channel against another, read from the traces on the display tick.

#include "ChannelTraces.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;

namespace tl {

class XyCanvas;

class XyWindow : public QWidget {
    Q_OBJECT
public:
    explicit XyWindow(ChannelTraces traces, QWidget* parent = nullptr);

    /// Display tick: draws the pairs that came since the last one.
    void refresh();

    void setChannels(int xTrace, int yTrace);
    void setPersistence(int points);
    void setAutoscale(bool on);
    void setFixedRange(double xMin, double xMax, double yMin, double yMax);

    XyCanvas* canvas() const { return canvas_; }

private:
    void applyRange();

    ChannelTraces traces_;
    QComboBox* xChannel_ = nullptr;
    QComboBox* yChannel_ = nullptr;
    QSpinBox* persistence_ = nullptr;
    QCheckBox* autoscale_ = nullptr;
    QDoubleSpinBox* range_[4] = {}; ///< x min, x max, y min, y max
    XyCanvas* canvas_ = nullptr;
};

} // namespace tl
