#pragma once
// Menu of the chart's vertical range modes and the link to the manual range dialog.

#include "ManualRange.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QAction;
class QMenu;
class TManual_Set_Display_Range_Form;

namespace tl {

class ScopeChart;

enum class VerticalMode { AutoUpright, AutoInverted, Manual };

/// Owns the sub-menu "纵轴显示模式". The three check marks show mode(); they are set by hand rather
/// than by an action group so that opening the dialog and cancelling it leaves them where they were.
/// The dialog belongs to the caller (created once by the main window); its accepted() applies the range.
class VerticalAxisControl : public QObject {
    Q_OBJECT
public:
    VerticalAxisControl(ScopeChart* chart, TManual_Set_Display_Range_Form* dialog, QObject* parent = nullptr);
    ~VerticalAxisControl() override;

    QMenu* menu() const { return menu_.get(); }
    QAction* Auto_Range_UP_Item() const { return upItem_; }
    QAction* Auto_Range_DN_Item() const { return downItem_; }
    QAction* Man_Range_Item() const { return manualItem_; }
    VerticalMode mode() const { return mode_; }

public Q_SLOTS:
    void Auto_Range_UP_ItemClick();
    void Auto_Range_DN_ItemClick();
    /// Shows the dialog modally; the mode changes only if it is accepted.
    void Man_Range_ItemClick();

private:
    void applyAccepted();
    void showChecks();

    QPointer<ScopeChart> chart_;
    QPointer<TManual_Set_Display_Range_Form> dialog_;
    std::unique_ptr<QMenu> menu_; // parentless so the owner can hang it into any menu
    QAction* upItem_ = nullptr;
    QAction* downItem_ = nullptr;
    QAction* manualItem_ = nullptr;
    VerticalMode mode_ = VerticalMode::AutoUpright;
};

} // namespace tl
