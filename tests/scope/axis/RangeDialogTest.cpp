/*
 * Exercises the manual range dialog together with the menu control that opens it and the chart
 * whose left axis it sets. Most tests trigger the menu item, type into the dialog inside its modal
 * loop, close it, and then compare the menu checks and the axis range. The dialog lives as long as
 * the fixture, so typed values carry over from one opening to the next within a test. Others look
 * at the dialog's layout, its mirrored edits and its handling of unusable pairs without the modal
 * loop.
 */
#include "ScopeChart.h"
#include "TManual_Set_Display_Range_Form.h"
#include "VerticalAxisControl.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using tl::ScopeChart;
using tl::VerticalAxisControl;
using Form = TManual_Set_Display_Range_Form;

// Selecting the old text first makes the typed characters replace it; otherwise they would be
// inserted into the "0.00" already there.
void type(QDoubleSpinBox* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

class RangeDialog : public ::testing::Test {
protected:
    RangeDialog() : dialog(&main), control(&chart, &dialog) { main.resize(800, 600); }

    /// Opens the dialog through the menu item; `inside` runs in its modal loop and must close it.
    void runModal(const std::function<void()>& inside) {
        // Both timers must be started before the trigger, which returns only after the modal loop
        // has ended. The zero timer then fires inside that loop. With the dialog as context
        // object, a timer still pending is dropped when the dialog is destroyed.
        QTimer::singleShot(0, &dialog, inside);
        QTimer::singleShot(10000, &dialog, &QDialog::reject); // guard: never hang the suite
        control.Man_Range_Item()->trigger();
        EXPECT_FALSE(dialog.isVisible());
    }
    void clickOk() { QTest::mouseClick(dialog.OK_Button(), Qt::LeftButton); }

    // The order is increasing, decreasing, manual. Comparing all three at once also shows that
    // exactly one item is checked.
    std::vector<bool> checks() const {
        return {control.Auto_Range_UP_Item()->isChecked(), control.Auto_Range_DN_Item()->isChecked(),
                control.Man_Range_Item()->isChecked()};
    }
    // The lower bound stays below the upper one even for an inverted axis; the direction is held
    // only in the axis's reversed flag.
    void expectManual(double lo, double hi, bool inverted) {
        EXPECT_EQ(checks(), (std::vector<bool>{false, false, true}));
        EXPECT_FALSE(chart.leftAutomatic());
        EXPECT_DOUBLE_EQ(chart.yAxis->range().lower, lo);
        EXPECT_DOUBLE_EQ(chart.yAxis->range().upper, hi);
        EXPECT_EQ(chart.yAxis->rangeReversed(), inverted);
    }

    // Members are constructed in this order, and the dialog takes the address of main while the
    // control takes those of chart and dialog. Moving control up would hand it objects that do not
    // exist yet.
    QWidget main;
    ScopeChart chart;
    Form dialog;
    VerticalAxisControl control;
};

TEST_F(RangeDialog, DesignOfTheDialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Manually Range"));
    EXPECT_EQ(dialog.size(), QSize(226, 45));
    // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(dialog.Max_Range_Label()->text(), QStringLiteral("最大范围值："));
    EXPECT_EQ(dialog.Min_Range_Label()->text(), QStringLiteral("最小范围值："));
    EXPECT_EQ(dialog.Max_Range_Edit()->text(), QStringLiteral("0.00"));
    EXPECT_EQ(dialog.Min_Range_Edit()->text(), QStringLiteral("0.00"));
    EXPECT_EQ(dialog.Max_Range_Edit()->toolTip(), QStringLiteral("此值必须大于最小范围值"));
    EXPECT_EQ(dialog.Min_Range_Edit()->toolTip(), QStringLiteral("此值必须小于最大范围值"));
    EXPECT_EQ(dialog.Inverted_Button()->text(), QStringLiteral("颠倒"));
    EXPECT_TRUE(dialog.Inverted_Button()->isCheckable());
    EXPECT_FALSE(dialog.invertedDown());
    EXPECT_EQ(dialog.OK_Button()->text(), QStringLiteral("确定"));
    EXPECT_NE(dialog.findChild<QDoubleSpinBox*>(QStringLiteral("Max_Range_Edit")), nullptr);

    // Positions are read only after showing, when any pending layout has been applied.
    dialog.show();
    const QRect maxEdit = dialog.Max_Range_Edit()->geometry();
    const QRect minEdit = dialog.Min_Range_Edit()->geometry();
    EXPECT_LT(maxEdit.bottom(), minEdit.top()) << "max above min";
    EXPECT_LT(dialog.Max_Range_Label()->geometry().right(), maxEdit.left());
    EXPECT_LT(dialog.Min_Range_Label()->geometry().right(), minEdit.left());
    EXPECT_GT(dialog.Inverted_Button()->geometry().left(), maxEdit.right());
    EXPECT_GT(dialog.OK_Button()->geometry().left(), minEdit.right());
    EXPECT_LT(dialog.Inverted_Button()->geometry().top(), dialog.OK_Button()->geometry().top());
    // The text width depends on the font in use, so it is measured instead of being compared with
    // a fixed number.
    for (QLabel* label : {dialog.Max_Range_Label(), dialog.Min_Range_Label()})
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << "label clipped";
    // Only direct children are visited because geometry() is relative to the parent; a nested
    // widget's rectangle could not be compared with the dialog's.
    for (QWidget* w : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(dialog.rect().contains(w->geometry())) << w->objectName().toStdString();
    dialog.hide();
}

TEST_F(RangeDialog, MaximumChangeMirrorsIntoMinimum) {
    // Zero comes last so that setting it is a real change after 1e9. Its mirror must read "0.00"
    // and not "-0.00".
    const std::vector<std::pair<double, QString>> table = {
        {25, "-25.00"}, {-3.5, "3.50"}, {1e9, "-1000000000.00"}, {0, "0.00"}};
    for (const auto& [max, minText] : table) {
        dialog.Max_Range_Edit()->setValue(max);
        EXPECT_EQ(dialog.Min_Range_Edit()->text(), minText) << max;
    }
    type(dialog.Max_Range_Edit(), "10");
    EXPECT_DOUBLE_EQ(dialog.minValue(), -10.0);
    type(dialog.Min_Range_Edit(), "4");
    EXPECT_DOUBLE_EQ(dialog.maxValue(), 10.0) << "the minimum is free to change alone";
}

TEST_F(RangeDialog, StartsAutomaticUpright) {
    EXPECT_EQ(control.menu()->title(), QStringLiteral("纵轴显示模式"));
    const QList<QAction*> items = control.menu()->actions();
    // The items are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), QStringLiteral("自动量程(递增)"));
    EXPECT_EQ(items[1]->text(), QStringLiteral("自动量程(递减)"));
    EXPECT_EQ(items[2]->text(), QStringLiteral("手动设置量程"));
    EXPECT_EQ(items[2]->objectName(), QStringLiteral("Man_Range_Item"));
    EXPECT_EQ(checks(), (std::vector<bool>{true, false, false}));
}

TEST_F(RangeDialog, TypingTenGivesSymmetricUprightRange) {
    runModal([&] {
        // Only the maximum is typed; the lower bound of -10 comes from the mirroring.
        type(dialog.Max_Range_Edit(), "10");
        clickOk();
    });
    expectManual(-10, 10, false);
}

TEST_F(RangeDialog, EnterInAnEditPressesOk) {
    runModal([&] {
        type(dialog.Max_Range_Edit(), "2.5");
        // The key goes to the edit, not to the button. If it did not accept the dialog, the guard
        // timer would reject it and the range check would fail.
        QTest::keyClick(dialog.Max_Range_Edit(), Qt::Key_Return);
    });
    expectManual(-2.5, 2.5, false);
}

TEST_F(RangeDialog, CentredOnTheMainWindow) {
    main.setGeometry(200, 150, 800, 600);
    main.show();
    runModal([&] {
        // Centres are computed in whole pixels, so a combined offset of up to 2 is allowed for
        // rounding.
        EXPECT_LE((dialog.frameGeometry().center() - main.frameGeometry().center()).manhattanLength(), 2);
        dialog.reject();
    });
}

TEST_F(RangeDialog, EditedMinimumIsTaken) {
    runModal([&] {
        type(dialog.Max_Range_Edit(), "100");
        // The minimum has to be typed second, since a change of the maximum overwrites it with the
        // mirrored value.
        type(dialog.Min_Range_Edit(), "20");
        clickOk();
    });
    expectManual(20, 100, false);
}

TEST_F(RangeDialog, InvalidPairResetsEditsAndKeepsDialogOpen) {
    struct Case {
        const char* max;
        const char* min;
    };
    for (const Case& c : {Case{"5", "5"}, Case{"0", "0"}, Case{"3", "7"}}) {
        // The dialog is shown directly, without the modal loop, because a refused OK leaves it
        // open and the state can be checked straight away.
        dialog.show();
        type(dialog.Max_Range_Edit(), c.max);
        type(dialog.Min_Range_Edit(), c.min);
        clickOk();
        EXPECT_TRUE(dialog.isVisible()) << c.max;
        EXPECT_EQ(dialog.Max_Range_Edit()->text(), QStringLiteral("0.00")) << c.max;
        EXPECT_EQ(dialog.Min_Range_Edit()->text(), QStringLiteral("0.00")) << c.max;
        EXPECT_EQ(checks(), (std::vector<bool>{true, false, false})) << c.max;
        EXPECT_TRUE(chart.leftAutomatic()) << c.max;
    }
    dialog.hide();
}

// The new upper bound 50 lies below the old lower bound 100. Setting the bounds one after the
// other could pass through an invalid range of 100 to 50, so both must arrive together.
TEST_F(RangeDialog, RangeWhollyBelowThePreviousIsTakenInOneStep) {
    runModal([&] {
        type(dialog.Max_Range_Edit(), "200");
        type(dialog.Min_Range_Edit(), "100");
        clickOk();
    });
    expectManual(100, 200, false);
    runModal([&] {
        // Typing 50 also replaces the minimum of 100 left over from the first opening with -50.
        type(dialog.Max_Range_Edit(), "50");
        clickOk();
    });
    expectManual(-50, 50, false);
}

TEST_F(RangeDialog, InvertedManualThenAutomaticModes) {
    runModal([&] {
        QTest::mouseClick(dialog.Inverted_Button(), Qt::LeftButton);
        type(dialog.Max_Range_Edit(), "10");
        clickOk();
    });
    expectManual(-10, 10, true);

    // The increasing mode must undo the reversal that the inverted manual range left on the axis.
    control.Auto_Range_UP_Item()->trigger();
    EXPECT_EQ(checks(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(chart.leftAutomatic());
    EXPECT_FALSE(chart.yAxis->rangeReversed());

    control.Auto_Range_DN_Item()->trigger();
    EXPECT_EQ(checks(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(chart.leftAutomatic());
    EXPECT_TRUE(chart.yAxis->rangeReversed());
    EXPECT_TRUE(dialog.invertedDown()) << "automatic modes leave the dialog alone";
    EXPECT_DOUBLE_EQ(dialog.maxValue(), 10.0);
}

TEST_F(RangeDialog, ClosingWithoutOkKeepsModeRangeAndTypedValues) {
    runModal([&] {
        type(dialog.Max_Range_Edit(), "10");
        clickOk();
    });
    expectManual(-10, 10, false);

    runModal([&] {
        type(dialog.Max_Range_Edit(), "77");
        dialog.close();
    });
    expectManual(-10, 10, false);
    EXPECT_DOUBLE_EQ(dialog.maxValue(), 77.0);
    EXPECT_DOUBLE_EQ(dialog.minValue(), -77.0);

    // Starting from the decreasing mode makes a moved check visible. A checkable QAction toggles
    // itself when triggered, so after the cancel the check must be back on this item.
    control.Auto_Range_DN_Item()->trigger();
    runModal([&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
    EXPECT_EQ(checks(), (std::vector<bool>{false, true, false})) << "cancel must not move the checks";
    EXPECT_TRUE(chart.leftAutomatic());
}

} // namespace
