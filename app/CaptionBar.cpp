/*
 * Builds a 30 px row of labels and tool buttons on a gradient and turns mouse presses on it into
 * window moves or the system menu. The minimize and close buttons just emit signals, so whoever
 * owns the bar must connect them. Presses on the title and the notice reach the bar as well,
 * because a plain QLabel leaves mouse events to its parent. Both menus are borrowed from the
 * caller and must outlive the bar.
 */
#include "CaptionBar.h"

#include "Retranslation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QWindow>

namespace tl {

namespace {

QToolButton* captionButton(Phrase text, Phrase tip, QWidget* parent) {
    auto* b = new QToolButton(parent);
    // The system button passes an empty Phrase, so a default Phrase must point at an empty string:
    // its first character is read here, and a null source would crash.
    if (*text.source)
        bindText(b, text);
    bindToolTip(b, tip);
    b->setAutoRaise(true);
    b->setFixedHeight(CaptionBar::kHeight - 6);
    // Qt draws an arrow on buttons that carry a menu; the last rule suppresses it, since it would
    // crowd the 26 px system button.
    b->setStyleSheet(QStringLiteral("QToolButton{color:#e8eef4;border:none;padding:0 8px;}"
                                    "QToolButton:hover{background:#3b5c7a;}"
                                    "QToolButton::menu-indicator{image:none;}"));
    return b;
}

} // namespace

CaptionBar::CaptionBar(const QString& title, QMenu* mainMenu, QMenu* systemMenu, QWidget* parent)
    : QWidget(parent), systemMenu_(systemMenu) {
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 0, 4, 0);
    row->setSpacing(6);

    systemButton_ = captionButton({}, TL_PHRASE("tl::CaptionBar", "系统菜单"), this);
    systemButton_->setMenu(systemMenu);
    systemButton_->setPopupMode(QToolButton::InstantPopup);
    systemButton_->setFixedWidth(26);
    // The icon is a label lying on the button, so it must let mouse events through or it would
    // cover the menu button beneath. In the 26 by 24 px button the 20 px square leaves 3 px at
    // each side and 2 px above and below.
    iconLabel_ = new QLabel(systemButton_);
    iconLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    iconLabel_->setGeometry(3, 2, 20, 20);
    row->addWidget(systemButton_);

    titleLabel_ = new QLabel(title, this);
    titleLabel_->setStyleSheet(QStringLiteral("color:#ffffff;font-weight:bold;"));
    row->addWidget(titleLabel_);

    noticeTab_ = new QLabel(this);
    noticeTab_->setStyleSheet(QStringLiteral("color:#102030;background:#ffd75e;border-radius:3px;padding:1px 8px;"));
    noticeTab_->hide();
    row->addWidget(noticeTab_);
    // The stretch takes the spare width, keeping what was added before it at the left and the
    // buttons added after it at the right.
    row->addStretch(1);

    menuButton_ = captionButton(TL_PHRASE("tl::CaptionBar", "菜单"), TL_PHRASE("tl::CaptionBar", "主菜单"), this);
    menuButton_->setMenu(mainMenu);
    menuButton_->setPopupMode(QToolButton::InstantPopup);
    row->addWidget(menuButton_);

    auto* minimize = captionButton(TL_PHRASE("tl::CaptionBar", "—"), TL_PHRASE("tl::CaptionBar", "最小化"), this);
    connect(minimize, &QToolButton::clicked, this, &CaptionBar::minimizeRequested);
    row->addWidget(minimize);
    auto* close = captionButton(TL_PHRASE("tl::CaptionBar", "✕"), TL_PHRASE("tl::CaptionBar", "退出"), this);
    connect(close, &QToolButton::clicked, this, &CaptionBar::closeRequested);
    row->addWidget(close);
}

void CaptionBar::setTitle(const QString& title) {
    titleLabel_->setText(title);
}

void CaptionBar::setIcon(const QIcon& icon) {
    iconLabel_->setPixmap(icon.pixmap(20, 20));
}

void CaptionBar::showNotice(const QString& text) {
    noticeTab_->setText(text);
    noticeTab_->show();
}

void CaptionBar::hideNotice() {
    noticeTab_->hide();
}

bool CaptionBar::noticeVisible() const {
    // Asks for the label's own hidden flag, because isVisible() would also be false while the main
    // window itself is not shown.
    return !noticeTab_->isHidden();
}

QString CaptionBar::noticeText() const {
    return noticeTab_->text();
}

void CaptionBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(44, 70, 96));
    g.setColorAt(1, QColor(24, 40, 58));
    p.fillRect(rect(), g);
}

void CaptionBar::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) {
        systemMenu_->popup(e->globalPosition().toPoint());
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    // Prefer the window system's own move; fall back to moving by hand.
    if (QWindow* w = window()->windowHandle(); w && w->startSystemMove())
        return;
    // Reached when the window system did not take the move. The offset from the frame's corner
    // stays fixed during the drag: a press at (500, 210) on a window at (400, 200) gives (100,
    // 10), and moving to (520, 215) puts the window at (420, 205).
    dragging_ = true;
    dragOffset_ = e->globalPosition().toPoint() - window()->frameGeometry().topLeft();
}

void CaptionBar::mouseMoveEvent(QMouseEvent* e) {
    if (dragging_)
        window()->move(e->globalPosition().toPoint() - dragOffset_);
}

void CaptionBar::mouseReleaseEvent(QMouseEvent*) {
    dragging_ = false;
}

} // namespace tl
