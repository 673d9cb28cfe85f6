#pragma once
// The main window's own caption bar: title, menu button, notice tab, window buttons, dragging.

#include <QWidget>

class QLabel;
class QMenu;
class QToolButton;

namespace tl {

/// Replaces the system frame's caption on the frameless main window. The notice tab ("caption
/// tab 1") shows short notices and is hidden at start.
class CaptionBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 30;

    CaptionBar(const QString& title, QMenu* mainMenu, QMenu* systemMenu, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setIcon(const QIcon& icon);

    /// Caption tab 1: a short notice beside the title.
    void showNotice(const QString& text);
    void hideNotice();
    bool noticeVisible() const;
    QString noticeText() const;

    QToolButton* menuButton() const { return menuButton_; }

Q_SIGNALS:
    void minimizeRequested();
    void closeRequested();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QLabel* iconLabel_;
    QLabel* titleLabel_;
    QLabel* noticeTab_;
    QToolButton* menuButton_;
    QToolButton* systemButton_;
    QMenu* systemMenu_;
    QPoint dragOffset_;
    bool dragging_ = false;
};

} // namespace tl
