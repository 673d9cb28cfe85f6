// The console pane as a user meets it: lines arrive in bulk, show once the refresh timer fires, stay bounded,
// are found, copied and cleared through the pane's own controls.

#include "ConsolePane.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace tl {
namespace {

// Drives a shown ConsolePane through its child widgets, found by object name, and compares the
// view, the log and the clipboard. Lines go in through appendLine and reach the view when the
// refresh timer fires or flush is called, so a test must wait or flush before it reads new text.
// Times are milliseconds since the epoch, and with the zone set to UTC this base is shown as
// 12:00:00.000.
constexpr qint64 kNoon = 12 * 3600 * 1000LL;

// The pane must stay the first member, since the pointers after it are set by searching it. They
// own nothing: the widgets belong to the pane, and a name that is not found leaves a null pointer.
struct Pane {
    ConsolePane pane;
    QPlainTextEdit* text = pane.findChild<QPlainTextEdit*>(QStringLiteral("ConsoleText"));
    QLineEdit* find = pane.findChild<QLineEdit*>(QStringLiteral("ConsoleFind"));
    QPushButton* findNext = pane.findChild<QPushButton*>(QStringLiteral("ConsoleFindNext"));
    QPushButton* copy = pane.findChild<QPushButton*>(QStringLiteral("ConsoleCopy"));
    QPushButton* clear = pane.findChild<QPushButton*>(QStringLiteral("ConsoleClear"));
    QLabel* notFound = pane.findChild<QLabel*>(QStringLiteral("ConsoleNotFound"));
    Pane() {
        // Set before a test appends its first line, so the expected times do not depend on the
        // machine's zone.
        qputenv("TZ", "UTC");
        tzset();
        pane.show();
    }
};

TEST(ConsolePane, LinesShowFromTheRefreshTimerWithTheirTime) {
    Pane p;
    ASSERT_NE(p.text, nullptr);
    p.pane.appendLine(QStringLiteral("boot ok"), kNoon + 7);
    p.pane.appendLine(QStringLiteral("温度 21.5 °C"), kNoon + 1250);
    // The event loop has not run since the lines were added, so the timer had no chance to fire.
    EXPECT_TRUE(p.text->toPlainText().isEmpty()) << "no repaint per line";
    // An empty document already has one block, so a count of 2 shows that both lines have arrived.
    QTRY_COMPARE_WITH_TIMEOUT(p.text->document()->blockCount(), 2, 1000);
    EXPECT_EQ(p.text->toPlainText(), QStringLiteral("12:00:00.007  boot ok\n12:00:01.250  温度 21.5 °C"));
}

TEST(ConsolePane, ScrollBackIsBoundedInTheLogAndTheView) {
    Pane p;
    const std::size_t total = ConsolePane::kMaxLines + 2500;
    for (std::size_t i = 0; i < total; ++i) {
        p.pane.appendLine(QStringLiteral("line %1").arg(i), kNoon);
        if (i % 3000 == 0) {
            p.pane.flush(); // flushes that see some of the lines, as a running timer would
        }
    }
    p.pane.flush();
    EXPECT_EQ(p.pane.log().size(), ConsolePane::kMaxLines);
    ASSERT_EQ(p.text->document()->blockCount(), static_cast<int>(ConsolePane::kMaxLines));
    EXPECT_EQ(p.text->document()->firstBlock().text(), QStringLiteral("12:00:00.000  line 2500"));
    EXPECT_EQ(p.text->document()->lastBlock().text(), QStringLiteral("12:00:00.000  line %1").arg(total - 1));
}

TEST(ConsolePane, FindSelectsTheNextMatchingLineAndSaysWhenThereIsNone) {
    Pane p;
    for (const char* t : {"boot ok", "assert failed: x > 0", "menu", "Assert failed: y"}) {
        p.pane.appendLine(QString::fromUtf8(t), kNoon);
    }
    QTest::keyClicks(p.find, QStringLiteral("ASSERT"));
    QTest::mouseClick(p.findNext, Qt::LeftButton);
    EXPECT_EQ(p.text->textCursor().block().blockNumber(), 1);
    EXPECT_EQ(p.text->textCursor().selectedText(), QStringLiteral("12:00:00.000  assert failed: x > 0"));
    QTest::keyClick(p.find, Qt::Key_Return);
    EXPECT_EQ(p.text->textCursor().block().blockNumber(), 3);
    QTest::mouseClick(p.findNext, Qt::LeftButton);
    EXPECT_EQ(p.text->textCursor().block().blockNumber(), 1) << "wraps round";
    // keyClicks adds to what the field holds, so the old needle has to go first.
    p.find->clear();
    // "boot ok" holds "boot" but not "reboot", so no line matches.
    QTest::keyClicks(p.find, QStringLiteral("reboot"));
    QTest::mouseClick(p.findNext, Qt::LeftButton);
    EXPECT_FALSE(p.notFound->text().isEmpty());
}

TEST(ConsolePane, CopyTakesTheSelectionOrEverythingAndClearEmptiesBoth) {
    Pane p;
    p.pane.appendLine(QStringLiteral("first"), kNoon);
    p.pane.appendLine(QStringLiteral("second"), kNoon);
    // Nothing is selected and the test has called no flush, yet both lines must be copied.
    QTest::mouseClick(p.copy, Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("12:00:00.000  first\n12:00:00.000  second"));
    QTest::keyClicks(p.find, QStringLiteral("second"));
    // Find selects the whole line it lands on, time included, and that selection is what the next
    // copy takes.
    QTest::mouseClick(p.findNext, Qt::LeftButton);
    QTest::mouseClick(p.copy, Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("12:00:00.000  second"));
    QTest::mouseClick(p.clear, Qt::LeftButton);
    EXPECT_TRUE(p.text->toPlainText().isEmpty());
    EXPECT_EQ(p.pane.log().size(), 0u);
    // A line added after the clear must stand alone, with no blank or old line before it.
    p.pane.appendLine(QStringLiteral("after"), kNoon);
    p.pane.flush();
    EXPECT_EQ(p.text->toPlainText(), QStringLiteral("12:00:00.000  after"));
}

} // namespace
} // namespace tl
