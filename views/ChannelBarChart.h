#pragma once
// Chart_ST: the histogram of the channels' latest values above the plots.

#include <qcustomplot.h>

namespace tl {

class ChannelBarSeries;

/// Black, two-dimensional, no zoom, no panning, no legend; grey axes and value grid, white labels; its
/// title in white on a grey gradient. The category labels follow the bars. A double-click emits
/// doubleClicked (the window toggles the value marks). refresh() repaints only after a change.
class ChannelBarChart : public QCustomPlot {
    Q_OBJECT
public:
    static QString titleText();

    explicit ChannelBarChart(QWidget* parent = nullptr);

    ChannelBarSeries* series() const { return series_; }
    QCPTextElement* titleElement() const { return title_; }

    /// Call after changing the bars' labels or number: rebuilds the category labels.
    void barsRebuilt();
    void markDirty() { dirty_ = true; }
    bool refresh();
    int replotCount() const { return replots_; }

Q_SIGNALS:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    ChannelBarSeries* series_ = nullptr;
    QCPTextElement* title_ = nullptr;
    QSharedPointer<QCPAxisTickerText> categories_;
    bool dirty_ = true;
    int replots_ = 0;
};

} // namespace tl
