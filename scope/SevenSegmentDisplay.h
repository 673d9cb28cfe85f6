#pragma once
// Seven-segment numeric display of one channel, laid over the chart's right margin.

#include <QColor>
#include <QWidget>

namespace tl {

/// 6 digits with 3 decimals, off-segments not drawn. setValue only stores the value; the display
/// repaints from the chart's refresh tick (refreshIfDirty), never once per frame.
class SevenSegmentDisplay : public QWidget {
    Q_OBJECT
public:
    explicit SevenSegmentDisplay(QWidget* parent = nullptr);

    void setValue(double v) {
        if (v != value_) {
            value_ = v;
            dirty_ = true;
        }
    }
    double value() const { return value_; }

    /// Powered off, the display shows nothing (the channel is hidden).
    void setPowered(bool on);
    bool powered() const { return powered_; }

    void setSegmentColor(const QColor& c);
    QColor segmentColor() const { return color_; }

    /// The text the segments show, e.g. "  1.500", "-12.250"; empty when powered off.
    QString shownText() const;

    /// Repaints when the value changed since the last refresh.
    void refreshIfDirty();

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    double value_ = 0.0;
    bool powered_ = true;
    bool dirty_ = false;
    QColor color_ = Qt::red;
};

} // namespace tl
