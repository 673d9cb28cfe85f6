#pragma once
// A pinned window drawn on its own: every channel it holds, the trigger point marked.

#include <QWidget>

class QCustomPlot;

namespace tl {

struct PinnedWindow;

class PinnedWindowView : public QWidget {
    Q_OBJECT
public:
    PinnedWindowView(const PinnedWindow& pin, QWidget* parent = nullptr);
    QCustomPlot* plot() const { return plot_; }

private:
    QCustomPlot* plot_;
};

} // namespace tl
