// The variables panel: rows from variable lines, Enter sends the set command, acks shown, silence marked.
#include "VariablesPanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace tl::device;

// The variable must have been described already, since field() gives null for an unknown id and
// the result is used unchecked.
void enter(VariablesPanel& panel, int id, const QString& text) {
    panel.field(id)->clear();
    QTest::keyClicks(panel.field(id), text);
    QTest::keyClick(panel.field(id), Qt::Key_Return);
}

TEST(VariablesPanel, EnterSendsTheSetCommandAndTheAckIsShown) {
    VariablesPanel panel;
    panel.show();
    QSignalSpy sent(&panel, &VariablesPanel::sendRequested);
    panel.applyLine(VariableLine{1, "gain", 1.0f});
    // A variable may be described without a value; its row is there all the same and can be
    // edited.
    panel.applyLine(VariableLine{3, "kp", std::nullopt});
    ASSERT_TRUE(panel.field(1) && panel.field(3));
    EXPECT_FALSE(panel.field(2));
    EXPECT_EQ(panel.acknowledged(1)->text(), "1");
    EXPECT_EQ(panel.field(3)->accessibleName(), "kp");

    enter(panel, 1, "2.5");
    ASSERT_EQ(sent.count(), 1);
    // '@', the id, 2.5 as the little-endian float 0x40200000, then ')'.
    EXPECT_EQ(sent.takeFirst().at(0).toByteArray(), QByteArray("\x40\x01\x00\x00\x20\x40\x29", 7));
    panel.applyLine(AckLine{1, 2.5f});
    EXPECT_EQ(panel.acknowledged(1)->text(), "2.5");
    // This waits past the 500 ms limit, so a timer that the acknowledgement failed to stop would
    // have marked the field by now.
    QTest::qWait(700);
    EXPECT_FALSE(panel.isMarked(1)); // answered in time

    // the device limits the value: the panel shows what it holds
    enter(panel, 1, "1000");
    panel.applyLine(AckLine{1, 100.0f});
    EXPECT_EQ(panel.acknowledged(1)->text(), "100");
}

TEST(VariablesPanel, NoAckWithin500MsMarksTheFieldUntilOneComes) {
    VariablesPanel panel;
    panel.applyLine(VariableLine{2, "ki", 0.5f});
    enter(panel, 2, "0.75");
    // Half the limit has passed here, so a mark at this point would be too early. The wait after
    // it allows up to 2 s for a loaded machine.
    QTest::qWait(250);
    EXPECT_FALSE(panel.isMarked(2));
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.isMarked(2); }, 2000));
    EXPECT_FALSE(panel.field(2)->toolTip().isEmpty());
    EXPECT_EQ(panel.acknowledged(2)->text(), "0.5"); // still what the device last said
    panel.applyLine(AckLine{2, 0.75f});              // a late ack clears the mark
    EXPECT_FALSE(panel.isMarked(2));
    EXPECT_EQ(panel.acknowledged(2)->text(), "0.75");
}

TEST(VariablesPanel, BadTextAndNaksMarkWithoutAWrongSend) {
    VariablesPanel panel;
    QSignalSpy sent(&panel, &VariablesPanel::sendRequested);
    panel.applyLine(VariableLine{4, "limit", 1.0f});
    // A comma is no decimal point here: the text is refused as a whole, not cut down to 1.
    enter(panel, 4, "1,5");
    EXPECT_EQ(sent.count(), 0);
    EXPECT_TRUE(panel.isMarked(4));
    enter(panel, 4, "2");
    EXPECT_EQ(sent.count(), 1);
    // A valid send takes the mark of the earlier bad text away; the refusal from the device then
    // sets it again at once, with no timeout.
    EXPECT_FALSE(panel.isMarked(4));
    panel.applyLine(NakLine{4});
    EXPECT_TRUE(panel.isMarked(4));
}

TEST(VariablesPanel, ReadOnlyWithoutAWritableLinkAndClearedForAnotherDevice) {
    VariablesPanel panel;
    QSignalSpy sent(&panel, &VariablesPanel::sendRequested);
    panel.applyLine(VariableLine{1, "gain", 1.0f});
    panel.setSendEnabled(false, "The port does not take writes.");
    EXPECT_TRUE(panel.field(1)->isReadOnly());
    // A read-only QLineEdit can still be cleared by code, but it ignores typed text, and Return
    // must send nothing.
    enter(panel, 1, "3");
    EXPECT_EQ(sent.count(), 0);
    panel.setSendEnabled(true);
    panel.applyLine(VariableLine{5, "later", std::nullopt});
    EXPECT_FALSE(panel.field(5)->isReadOnly());
    // clear() removes the rows, so field pointers taken before it must not be used afterwards.
    panel.clear();
    EXPECT_FALSE(panel.field(1));
    EXPECT_FALSE(panel.field(5));
}

} // namespace
