// The statistics window over a real chart: a snapshot renewed only by its own controls.
#include "ModelChart.h"
#include "ScopeChart.h"
#include "TData_Info_Form.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

// Pairs a real chart with a statistics form that reads the chart's points. Tests append values,
// operate the form's own controls and compare the text line by line.
class DataInfoFormTest : public ::testing::Test {
protected:
    void SetUp() override { form = std::make_unique<TData_Info_Form>(&chart.points); }
    QStringList lines() const { return form->Info_Show_Box->toPlainText().split(QLatin1Char('\n')); }
    // Channels are numbered from 1 here and traces from 0 in the chart. The last argument
    // continues from the trace's current size, so repeated calls extend the same trace.
    void append(int channel, std::initializer_list<float> values) {
        for (float v : values)
            chart.appendPoint(channel - 1, v, int(chart.trace(channel - 1).size()) + 1);
    }
    void clickRefresh() { QTest::mouseClick(form->Refresh_Info_Button, Qt::LeftButton); }

    // Must stay above form: the form is given a pointer to chart.points, and members are destroyed
    // in reverse order, so the form goes first.
    tl::test::ModelChart chart;
    std::unique_ptr<TData_Info_Form> form;
};

TEST_F(DataInfoFormTest, LayoutAndItems) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Data Info"));
    // The designed size is the least; the fifteen lines of an empty trace need a little more height.
    EXPECT_EQ(form->minimumSize(), QSize(208, 246));
    EXPECT_EQ(form->width(), 208);
    EXPECT_GE(form->height(), 246);
    ASSERT_EQ(form->Data_S_Box->count(), 10);
    // The captions are compared exactly, capitals included: index 6 reads "Ch7" but index 9 reads
    // "CH10".
    EXPECT_EQ(form->Data_S_Box->itemText(6), QStringLiteral("Ch7"));
    EXPECT_EQ(form->Data_S_Box->itemText(9), QStringLiteral("CH10"));
    EXPECT_FALSE(form->Data_S_Box->isEditable());
    EXPECT_TRUE(form->Info_Show_Box->isReadOnly());
    EXPECT_EQ(form->Refresh_Info_Button->text(), QStringLiteral("刷新"));
}

TEST_F(DataInfoFormTest, CreationListsTheEmptyFirstTraceAndNewPointsWaitForARefresh) {
    ASSERT_EQ(lines().size(), 15);
    EXPECT_EQ(lines()[0], QStringLiteral("Number of values: 0"));
    // With no values there is no position to name, so the line ends after the 0.
    EXPECT_EQ(lines()[1], QStringLiteral("Maximum value: 0"));
    append(1, {1, 2, 3, 4});
    form->showInfo();
    EXPECT_EQ(lines()[0], QStringLiteral("Number of values: 0")) << "showing does not recompute";
    clickRefresh();
    EXPECT_EQ(lines()[0], QStringLiteral("Number of values: 4"));
    // Positions count from 0, so the fourth value is at position 3.
    EXPECT_EQ(lines()[1], QStringLiteral("Maximum value: 4 at position 3"));
    // The squares 1 + 4 + 9 + 16 make 30; divided by 4 that is 7.5, whose root is 2.739 to three
    // places.
    EXPECT_EQ(lines()[11], QStringLiteral("Root Mean Square: 2.739"));
}

TEST_F(DataInfoFormTest, ChoosingCh7ComputesChannelSevenEvenWhenHidden) {
    append(7, {10, 20, 20});
    // Hiding the trace must not affect the result, because the statistics come from the stored
    // points.
    chart.setTraceActive(6, false);
    form->show();
    QTest::keyClick(form->Data_S_Box, Qt::Key_End); // the user picks the last item, then goes up three
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(form->Data_S_Box, Qt::Key_Up);
    // End selects index 9 and three steps up lead to 6. The text follows the selection without a
    // click on the refresh button.
    ASSERT_EQ(form->Data_S_Box->currentIndex(), 6);
    EXPECT_EQ(lines()[0], QStringLiteral("Number of values: 3"));
    EXPECT_EQ(lines()[8], QStringLiteral("Mode: 20"));
    // The sum 50 over 3 values gives 16.667; the mode above is 20 because that value occurs twice.
    EXPECT_EQ(lines()[6], QStringLiteral("Average: 16.667"));
}

TEST_F(DataInfoFormTest, AfterAClearARefreshCountsNothing) {
    append(1, {5, 6});
    clickRefresh();
    ASSERT_EQ(lines()[0], QStringLiteral("Number of values: 2"));
    // Every channel is cleared, and the form must still show its old snapshot until the next
    // refresh.
    for (int k = 0; k < tl::ScopeChart::kChannels; ++k)
        chart.clearTrace(k);
    EXPECT_EQ(lines()[0], QStringLiteral("Number of values: 2")) << "a clear leaves the text";
    clickRefresh();
    EXPECT_EQ(lines()[0], QStringLiteral("Number of values: 0"));
    EXPECT_EQ(lines()[2], QStringLiteral("Minimum value: 0"));
}

TEST_F(DataInfoFormTest, TextBoxHasBothScrollBars) {
    // The trace is empty here, so both bars are expected without any long text that would call for
    // them.
    form->showInfo();
    EXPECT_TRUE(form->Info_Show_Box->verticalScrollBar()->isVisible());
    EXPECT_TRUE(form->Info_Show_Box->horizontalScrollBar()->isVisible());
}

TEST_F(DataInfoFormTest, ClosingOnlyHides) {
    form->showInfo();
    ASSERT_TRUE(form->isVisible());
    form->close();
    EXPECT_FALSE(form->isVisible());
    // The form is still read after closing, so closing must hide it without deleting it; the
    // unique_ptr remains its owner.
    EXPECT_EQ(form->Data_S_Box->count(), 10);
}

} // namespace

// Long numbers make lines wider than the designed 208 pixels: the window grows until none is cut,
// and never below its designed size.
TEST_F(DataInfoFormTest, TheWindowGrowsToShowEveryLineWhole) {
    EXPECT_EQ(form->minimumSize(), QSize(208, 246));
    // Very large and very small magnitudes with many digits make the number texts long.
    append(1, {-1.23456789e30f, 9.87654321e-30f, -3.33333333e17f, 123456.789f});
    // Adds 2000 closely spaced values from -1.0e-4 up to about 1.0e-4.
    for (int i = 0; i < 2000; ++i)
        append(1, {static_cast<float>(i) * 1.0e-7f - 1.0e-4f});
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    clickRefresh();
    // Handles resize and layout events still queued after the refresh, so the sizes read below are
    // the final ones.
    QCoreApplication::processEvents();
    const QFontMetrics metrics(form->Info_Show_Box->font());
    int widest = 0;
    for (const QString& line : lines())
        widest = std::max(widest, metrics.horizontalAdvance(line));
    ASSERT_GT(widest, 208) << "the case must need more than the designed width";
    EXPECT_GE(form->Info_Show_Box->viewport()->width(), widest);
    // A scroll bar whose maximum is 0 has no range, which means that the content fits the
    // viewport.
    EXPECT_EQ(form->Info_Show_Box->horizontalScrollBar()->maximum(), 0) << "nothing left to scroll to";
    EXPECT_EQ(form->Info_Show_Box->verticalScrollBar()->maximum(), 0);
    EXPECT_GE(form->height(), 246);
    // QRect::right() is left + width - 1, so a button that touches the right edge ends at width -
    // 1.
    EXPECT_EQ(form->Refresh_Info_Button->geometry().right(), form->width() - 1) << "the button stays at the right";
}
