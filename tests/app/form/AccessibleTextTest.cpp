// What a screen reader reads from the main window: the painted panels, digit displays and chart texts.
#include "FormFixture.h"
#include "SegmentText.h"
#include "TData_Info_Form.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPlainTextEdit>

namespace {

// The placeholder makes a missing interface fail a text comparison with a readable message instead
// of crashing on a null pointer.
QString textOf(QObject* o, QAccessible::Text t) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(o);
    return a ? a->text(t) : QStringLiteral("<no interface>");
}

// Covers two ways of updating: refreshDisplays() brings the received count up to date, and the
// timer handler the frame rate.
TEST_F(FormTest, StatusPanelsReadWhatTheyShowAfterEachRefresh) {
    for (int i = 0; i < 5; ++i)
        feed(makeFrame({1.5f, 2.0f}));
    form->refreshDisplays();
    EXPECT_EQ(textOf(form->statusBar()->Rcv_Count_Label, QAccessible::Name), QStringLiteral("R：5"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form->statusBar()->Rcv_Count_Label)->role(),
              QAccessible::StaticText);
    // The handler is called directly, so the test need not wait for a real timer. The five frames
    // fed so far become the rate.
    form->TimerxTimer1();
    EXPECT_EQ(textOf(form->statusBar()->Fps_Count_Label, QAccessible::Name), QStringLiteral("FPS：5"));
    // The painted text may carry padding, which the accessible name leaves out.
    EXPECT_EQ(textOf(form->statusBar()->Port_Status_Label, QAccessible::Name),
              form->statusBar()->Port_Status_Label->text().trimmed());
    EXPECT_FALSE(textOf(form->statusBar()->Port_Status_Label, QAccessible::Name).isEmpty());
    for (int i = 0; i < 3; ++i)
        feed(makeFrame({1.5f, 2.0f}));
    form->refreshDisplays();
    // The count runs on over refreshes: 5 + 3 = 8.
    EXPECT_EQ(textOf(form->statusBar()->Rcv_Count_Label, QAccessible::Name), QStringLiteral("R：8"));
}

TEST_F(FormTest, DigitDisplaysReadTheirChannelAndValueOrOff) {
    feed(makeFrame({1.5f, -12.25f, 2929.0f}));
    form->refreshDisplays();
    EXPECT_EQ(textOf(form->digitDisplays()[0], QAccessible::Name), QStringLiteral("CH1 1.500"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form->digitDisplays()[0])->role(), QAccessible::StaticText);
    // Name carries the channel and the reading, Value the reading alone.
    EXPECT_EQ(textOf(form->digitDisplays()[0], QAccessible::Value), QStringLiteral("1.500"));
    EXPECT_EQ(textOf(form->digitDisplays()[1], QAccessible::Name), QStringLiteral("CH2 -12.250"));
    EXPECT_EQ(textOf(form->digitDisplays()[1], QAccessible::Value), QStringLiteral("-12.250"));
    // Compared with the display's own text, so the test does not fix how a number this large is
    // formatted.
    EXPECT_EQ(textOf(form->digitDisplays()[2], QAccessible::Value), form->digitDisplays()[2]->shownText().trimmed());
    // Channels count from 1 here but displays from 0, so channel 2 is digitDisplays()[1]. No
    // refresh follows: the text has to read "off" at once.
    form->Set_Channel_Shown(2, false);
    EXPECT_EQ(textOf(form->digitDisplays()[1], QAccessible::Value), QStringLiteral("off"));
    EXPECT_EQ(textOf(form->digitDisplays()[1], QAccessible::Name), QStringLiteral("CH2 off"));
    // The last display has a name too, although the frame carried only three values. The trailing
    // space ends the channel number.
    EXPECT_TRUE(textOf(form->digitDisplays()[9], QAccessible::Name).startsWith(QStringLiteral("CH10 ")));
}

TEST_F(FormTest, TheChartDescribesItselfWithItsTitleLines) {
    // With no title lines set the description is empty, not a placeholder.
    EXPECT_EQ(textOf(form->chart(), QAccessible::Description), QString());
    form->chart()->setTitleText(QStringLiteral("X1：1.00   X2：2.00"));
    form->chart()->setSubtitleText(QStringLiteral("ΔX：1.00"));
    form->refreshDisplays();
    // Title and subtitle are joined by a line break, in that order.
    EXPECT_EQ(textOf(form->chart(), QAccessible::Description), QStringLiteral("X1：1.00   X2：2.00\nΔX：1.00"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form->chart())->role(), QAccessible::Chart);
}

TEST_F(FormTest, TheChartsTitleLinesAreStaticTextChildrenNamedByTheirText) {
    QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(form->chart());
    ASSERT_NE(chart, nullptr);
    const int n = chart->childCount();
    ASSERT_GE(n, 2);
    // The two title lines are the last children, after the digit displays, so they are found by
    // counting back from the end.
    QAccessibleInterface* title = chart->child(n - 2);
    QAccessibleInterface* subtitle = chart->child(n - 1);
    ASSERT_TRUE(title && subtitle);
    // The texts are set after the children were fetched, and no refresh follows. The names must
    // therefore be read from the chart when asked for, not stored when the interface was made.
    form->chart()->setTitleText(QStringLiteral("X1：1.00   X2：2.00"));
    form->chart()->setSubtitleText(QStringLiteral("ΔX：1.00"));
    EXPECT_EQ(title->role(), QAccessible::StaticText);
    EXPECT_EQ(title->text(QAccessible::Name), QStringLiteral("X1：1.00   X2：2.00"));
    EXPECT_EQ(subtitle->text(QAccessible::Name), QStringLiteral("ΔX：1.00"));
    // Parent and child have to agree in both directions, since a screen reader walks the tree
    // either way.
    EXPECT_EQ(chart->indexOfChild(subtitle), n - 1);
    EXPECT_EQ(subtitle->parent(), chart);
    // The digit displays stay the chart's first children.
    EXPECT_EQ(chart->child(0)->object(), form->digitDisplays()[0]);
}

} // namespace

namespace {

TEST_F(FormTest, TheStatisticsTextIsReadableByAssistiveTechnology) {
    TData_Info_Form info(&form->model(), form.get());
    for (float v : {1.0f, 2.0f, 3.0f, 4.0f})
        feed(makeFrame({v}));
    // Calls the button's handler directly, so the statistics cover the four samples just fed.
    info.Refresh_Info_ButtonClick();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(info.Info_Show_Box);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->textInterface(), nullptr);
    // Reads the whole text through the text interface, as assistive technology would, rather than
    // through the widget.
    const QString read = a->textInterface()->text(0, a->textInterface()->characterCount());
    EXPECT_EQ(read, info.Info_Show_Box->toPlainText());
    // Without this, two empty texts would also count as equal.
    EXPECT_FALSE(read.isEmpty());
}

} // namespace
