/*
 * Carries out on the main window what a data command asks through DataHost. Toggles run the form's
 * own click handlers, while samples, titles and gaps go to the form or its model. The host keeps
 * no state, so a caller that needs a given end state asks paused(), digitsHidden() or portOpen()
 * before it toggles.
 */
#include "FormDataHost.h"

#include "CaptionBar.h"
#include "HorizontalAxisControl.h"
#include "MainMenus.h"
#include "MainStatusBar.h"
#include "MessageSeam.h"
#include "Retranslation.h"
#include "TForm1.h"

#include <QAction>
#include <QButtonGroup>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace tl {

QWidget* FormDataHost::mainWindow() {
    return &form_;
}

ScopeChart* FormDataHost::chart() {
    return form_.chart();
}

const SampleModel& FormDataHost::model() const {
    return form_.model();
}

void FormDataHost::leaveOnTop() {
    form_.leaveOnTop();
}

bool FormDataHost::paused() const {
    return form_.paused();
}

void FormDataHost::togglePause() {
    form_.Pause_All_ItemClick();
}

void FormDataHost::setPauseButton(bool pressed) {
    QToolButton* button = form_.statusBar()->Pause_All_Button;
    // The latching group refuses to release its only button; releasing goes around it.
    if (QButtonGroup* g = button->group(); g && !pressed) {
        // In an exclusive group Qt ignores setChecked(false) on the checked button, so the rule is
        // lifted for this one call. Left off, the next click could release the button too.
        g->setExclusive(false);
        button->setChecked(false);
        g->setExclusive(true);
    } else {
        button->setChecked(pressed);
    }
}

bool FormDataHost::digitsHidden() const {
    return form_.digitsHidden();
}

void FormDataHost::toggleDigits() {
    form_.Hide_Digital_Num_ItemClick();
}

bool FormDataHost::portOpen() const {
    return form_.portOpen();
}

void FormDataHost::togglePort() {
    form_.Open_Port_ButtonClick();
}

void FormDataHost::clearChart() {
    form_.Clear_Chart_ItemClick();
}

void FormDataHost::selectFixedScrolling() {
    form_.horizontalAxis()->Fixed_Dot_Dis_ItemClick();
}

void FormDataHost::setChannelShown(int channel, bool shown) {
    form_.Set_Channel_Shown(channel, shown);
}

void FormDataHost::ingest(std::span<const float> values) {
    form_.ingest(values);
}

// While feeding, the port button and the load and save items are disabled; the pause button's
// caption reads 终止载入 (stop loading) until feeding ends.
void FormDataHost::setFeedingControls(bool feeding) {
    form_.statusBar()->Open_Port_Button->setEnabled(!feeding);
    form_.mainMenus()->Normal_Load_Item->setEnabled(!feeding);
    form_.mainMenus()->Menu_Save_Item->setEnabled(!feeding);
    tl::bindText(form_.statusBar()->Pause_All_Button,
                 feeding ? TL_PHRASE("tl::MainStatusBar", "终止载入") : TL_PHRASE("tl::MainStatusBar", "暂停更新"));
}

void FormDataHost::setRateTimer(bool running) {
    if (running)
        form_.rateTimer()->start();
    else
        form_.rateTimer()->stop();
}

void FormDataHost::showMessage(const QString& text) {
    form_.My_Showmessage(QStringLiteral("Tracelynx"), text);
}

void FormDataHost::showPlainMessage(const QString& text) {
    // The tl:: is needed: the bare name would find this member instead of the free function.
    tl::showPlainMessage(&form_, text);
}

void FormDataHost::showNotice(const QString& text) {
    form_.captionBar()->showNotice(text);
    form_.noticeTimer()->start();
}

void FormDataHost::setSamplePeriod(double seconds) {
    form_.model().setSamplePeriod(seconds);
}

// An empty string leaves the model's text as it is: title "Temp" with unit "" changes the title
// alone.
void FormDataHost::setChannelTexts(int k, const std::string& title, const std::string& unit) {
    if (!title.empty())
        form_.model().setTitle(k, title);
    if (!unit.empty())
        form_.model().setUnit(k, unit);
}

void FormDataHost::markGap() {
    form_.model().markGap();
}

} // namespace tl
