/*
 * Keeps the vertical axis mode, the menu's check marks and the chart in step. The two automatic
 * items switch the mode and update the chart at once. The manual item only opens the dialog; the
 * change happens when the dialog's accepted signal arrives and its entries pass validation. Chart
 * and dialog are held through guarded pointers, so the mode and the marks still work without a
 * chart.
 */
#include "VerticalAxisControl.h"

#include "Retranslation.h"

#include "ScopeChart.h"
#include "TManual_Set_Display_Range_Form.h"

#include <QAction>
#include <QMenu>

namespace tl {

namespace {

// The owner, not the menu, owns the action: adding it to a menu does not transfer ownership.
QAction* makeItem(QObject* owner, QMenu& menu, const char* name, Phrase caption) {
    auto* item = new QAction(owner);
    bindText(item, caption);
    item->setObjectName(QString::fromLatin1(name));
    item->setCheckable(true);
    menu.addAction(item);
    return item;
}

} // namespace

VerticalAxisControl::VerticalAxisControl(ScopeChart* chart, TManual_Set_Display_Range_Form* dialog, QObject* parent)
    : QObject(parent), chart_(chart), dialog_(dialog), menu_(std::make_unique<QMenu>()) {
    bindTitle(menu_.get(), TL_PHRASE("tl::VerticalAxisControl", "纵轴显示模式"));
    menu_->setObjectName(QStringLiteral("Vertical_Mode_Menu"));
    upItem_ = makeItem(this, *menu_, "Auto_Range_UP_Item", TL_PHRASE("tl::VerticalAxisControl", "自动量程(递增)"));
    downItem_ = makeItem(this, *menu_, "Auto_Range_DN_Item", TL_PHRASE("tl::VerticalAxisControl", "自动量程(递减)"));
    manualItem_ = makeItem(this, *menu_, "Man_Range_Item", TL_PHRASE("tl::VerticalAxisControl", "手动设置量程"));
    showChecks();

    // Listens to triggered, which setChecked() does not emit, so showChecks() cannot set off these
    // handlers again.
    connect(upItem_, &QAction::triggered, this, &VerticalAxisControl::Auto_Range_UP_ItemClick);
    connect(downItem_, &QAction::triggered, this, &VerticalAxisControl::Auto_Range_DN_ItemClick);
    connect(manualItem_, &QAction::triggered, this, &VerticalAxisControl::Man_Range_ItemClick);
    if (dialog_)
        connect(dialog_, &QDialog::accepted, this, &VerticalAxisControl::applyAccepted);
}

// Defined here because deleting the menu needs the complete QMenu type, which the header only
// declares.
VerticalAxisControl::~VerticalAxisControl() = default;

void VerticalAxisControl::showChecks() {
    upItem_->setChecked(mode_ == VerticalMode::AutoUpright);
    downItem_->setChecked(mode_ == VerticalMode::AutoInverted);
    manualItem_->setChecked(mode_ == VerticalMode::Manual);
}

void VerticalAxisControl::Auto_Range_UP_ItemClick() {
    mode_ = VerticalMode::AutoUpright;
    showChecks();
    if (chart_) {
        chart_->setLeftAutomatic(true);
        chart_->setLeftInverted(false);
        chart_->markDirty();
    }
}

void VerticalAxisControl::Auto_Range_DN_ItemClick() {
    mode_ = VerticalMode::AutoInverted;
    showChecks();
    if (chart_) {
        chart_->setLeftAutomatic(true);
        chart_->setLeftInverted(true);
        chart_->markDirty();
    }
}

void VerticalAxisControl::Man_Range_ItemClick() {
    // Restoring the marks before the dialog opens means a cancel needs no clean-up: in
    // AutoUpright, the manual item is unticked again straight away.
    showChecks(); // a click has already toggled the item's own check
    if (dialog_)
        dialog_->exec();
}

void VerticalAxisControl::applyAccepted() {
    const auto range = validateManualRange(dialog_->maxValue(), dialog_->minValue(), dialog_->invertedDown());
    // A rejected range leaves mode, marks and chart as they were.
    if (!range)
        return;
    mode_ = VerticalMode::Manual;
    showChecks();
    if (chart_) {
        chart_->setLeftAutomatic(false);
        chart_->setLeftInverted(range->inverted);
        chart_->setLeftRange(range->min, range->max);
        chart_->markDirty();
    }
}

} // namespace tl
