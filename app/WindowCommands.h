#pragma once
// Full screen and always-on-top of the main window.

#include <QObject>
#include <QRect>
#include <QSize>

class QAction;
class QBoxLayout;
class QToolButton;
class QWidget;

namespace tl {

/// The main window keeps a fixed size with its chart at a fixed size; full screen lifts both so the
/// chart grows with the window (the digit displays stay at its right edge), and restores them after.
class WindowCommands : public QObject {
    Q_OBJECT
public:
    struct Parts {
        QWidget* window;
        QBoxLayout* column; ///< caption, chart, status bar; its margins are the window's border
        QWidget* chart;
        QWidget* statusBar;
        QAction* fullScreenItem; ///< chart menu "全屏显示" / "退出全屏"
        QToolButton* onTopButton;
        QSize chartSize;  ///< the chart's fixed size in the normal window
        QSize windowSize; ///< the window's fixed size
    };
    explicit WindowCommands(const Parts& parts, QObject* parent = nullptr);

    /// Fixes the normal window's sizes (at start and when full screen ends).
    void fixSizes();
    /// From the normal state to full screen, from full screen (or minimised) back to normal.
    void toggleFullScreen();
    bool fullScreen() const { return fullScreen_; }

    /// Keeps the window above others (or not) and the button's down state in step; the window is shown
    /// again where it was.
    void setOnTop(bool on);
    bool onTop() const;

private:
    Parts p_;
    QRect normalGeometry_;
    QMargins normalMargins_;
    bool fullScreen_ = false;
};

} // namespace tl
