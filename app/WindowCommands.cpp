#include "WindowCommands.h"

#include "Retranslation.h"

#include <QAction>
#include <QBoxLayout>
#include <QScreen>
#include <QToolButton>
#include <QWidget>

namespace tl {

namespace {

constexpr Phrase kEnterCaption = TL_PHRASE("tl::WindowCommands", "全屏显示");
constexpr Phrase kLeaveCaption = TL_PHRASE("tl::WindowCommands", "退出全屏");

void unfix(QWidget* w) {
    w->setMinimumSize(0, 0);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

} // namespace

WindowCommands::WindowCommands(const Parts& parts, QObject* parent) : QObject(parent), p_(parts) {
    normalMargins_ = p_.column->contentsMargins();
}

void WindowCommands::fixSizes() {
    p_.chart->setFixedSize(p_.chartSize);
    p_.window->setFixedSize(p_.windowSize);
}

void WindowCommands::toggleFullScreen() {
    QWidget* w = p_.window;
    // Our own state decides: without a window manager the platform reports a full-screen window as normal.
    const bool normal = !fullScreen_ && !w->windowState().testFlag(Qt::WindowMinimized);
    if (normal) {
        normalGeometry_ = w->geometry();
        p_.column->setContentsMargins(0, 0, 0, 0);
        p_.statusBar->hide();
        unfix(p_.chart);
        unfix(w);
        // Without a window manager nobody else would size the window to the screen. The geometry goes first:
        // setting it ends a full-screen state.
        if (const QScreen* s = w->screen())
            w->setGeometry(s->geometry());
        w->setWindowState(Qt::WindowFullScreen);
        bindText(p_.fullScreenItem, kLeaveCaption);
        fullScreen_ = true;
    } else {
        w->setWindowState(Qt::WindowNoState);
        p_.column->setContentsMargins(normalMargins_);
        p_.statusBar->show();
        fixSizes();
        if (fullScreen_ && normalGeometry_.isValid())
            w->setGeometry(normalGeometry_);
        bindText(p_.fullScreenItem, kEnterCaption);
        fullScreen_ = false;
    }
}

void WindowCommands::setOnTop(bool on) {
    p_.onTopButton->setChecked(on);
    QWidget* w = p_.window;
    if (w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on)
        return;
    // A new window flag hides the window; show it again in place and in the state it had.
    const bool visible = w->isVisible();
    const QRect geometry = w->geometry();
    const Qt::WindowStates state = w->windowState();
    w->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    w->setGeometry(geometry);
    w->setWindowState(state);
    if (visible)
        w->show();
}

bool WindowCommands::onTop() const {
    return p_.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

} // namespace tl
