/*
 * Hosts the attitude indicator in a fixed-size window. The show event raises a flag and the close
 * event lowers it; in between, takeSample() passes the first three values to the indicator and
 * refreshView() lets it repaint. Samples that arrive while the flag is down are dropped, not kept
 * for later.
 */
#include "TAir_Form.h"

#include "Retranslation.h"

#include "Air_Show.h"
#include "DialogPlacement.h"

#include <QCloseEvent>
#include <QKeySequence>
#include <QShortcut>

TAir_Form::TAir_Form(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), Air_Show_(new Air_Show(this)) {
    setObjectName(QStringLiteral("Air_Form"));
    tl::bindWindowTitle(this, TL_PHRASE("TAir_Form", "地平仪"));
    setFixedSize(kClientWidth, kClientHeight);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    Air_Show_->move(0, 0);
    // The caption has no buttons: Escape (or the window manager's close) closes the window.
    auto* closeKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);
}

void TAir_Form::showView() {
    // Tested before show(), so a window that is already open stays where the user put it.
    if (isHidden())
        tl::centreOnParent(*this);
    show();
    raise();
    activateWindow();
}

void TAir_Form::takeSample(std::int32_t, const std::array<float, 10>& values) {
    if (!Air_Form_Showing)
        return;
    Air_Show_->setPitch(values[0]);
    Air_Show_->setRoll(values[1]);
    Air_Show_->setCourse(values[2]);
}

void TAir_Form::refreshView() {
    if (Air_Form_Showing)
        Air_Show_->refreshIfDirty();
}

void TAir_Form::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    FormShow();
}

void TAir_Form::closeEvent(QCloseEvent* e) {
    FormClose();
    e->accept();
}

void TAir_Form::FormShow() {
    Air_Form_Showing = true;
}

void TAir_Form::FormClose() {
    Air_Form_Showing = false;
}
