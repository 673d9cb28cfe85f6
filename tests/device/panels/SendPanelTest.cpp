// The send panel: what it emits for typed text and hex, its history, repeating and the disabled state.
#include "SendPanel.h"
#include "Language.h"
#include "VariablesPanel.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using tl::device::LineEnding;
using tl::device::SendMode;
using tl::device::SendPanel;

// The boxes keep the enum value as item data, so the choice does not depend on the order or the
// language of the captions. A value the box lacks gives index -1, which deselects instead of
// failing.
void choose(QComboBox* box, auto value) {
    box->setCurrentIndex(box->findData(static_cast<int>(value)));
}

// Clearing first matters because the input may still hold the text of the previous send, and typed
// keys would be added to it.
void type(SendPanel& panel, const QString& text) {
    panel.input()->lineEdit()->clear();
    QTest::keyClicks(panel.input(), text); // keys go where focus puts them: the combo box, which hands them on
}

TEST(SendPanel, EnterSendsTextWithTheChosenLineEnding) {
    SendPanel panel;
    panel.show();
    QSignalSpy sent(&panel, &SendPanel::sendRequested);
    const std::pair<LineEnding, QByteArray> endings[] = {
        {LineEnding::None, "AT"}, {LineEnding::Cr, "AT\r"}, {LineEnding::Lf, "AT\n"}, {LineEnding::CrLf, "AT\r\n"}};
    for (const auto& [ending, bytes] : endings) {
        choose(panel.lineEnding(), ending);
        type(panel, "AT");
        QTest::keyClick(panel.input(), Qt::Key_Return);
        ASSERT_EQ(sent.count(), 1) << bytes.toStdString();
        // takeFirst() empties the spy again, so the count of 1 above holds for each ending on its
        // own.
        EXPECT_EQ(sent.takeFirst().at(0).toByteArray(), bytes);
    }
}

TEST(SendPanel, HexBytesAndABadHexInput) {
    SendPanel panel;
    QSignalSpy sent(&panel, &SendPanel::sendRequested);
    choose(panel.mode(), SendMode::Hex);
    // Seven pairs of hex digits have to become seven bytes, zeros included, with the spaces
    // dropped and nothing appended.
    type(panel, "40 01 00 00 a0 3f 29");
    QTest::mouseClick(panel.sendButton(), Qt::LeftButton);
    ASSERT_EQ(sent.count(), 1);
    EXPECT_EQ(sent.takeFirst().at(0).toByteArray(), QByteArray("\x40\x01\x00\x00\xa0\x3f\x29", 7));
    // The second byte has one digit, so the whole input is refused and not even the valid 40 goes
    // out. The lone 0 is the fourth character, hence the 4 looked for in the status.
    type(panel, "40 0");
    QTest::mouseClick(panel.sendButton(), Qt::LeftButton);
    EXPECT_EQ(sent.count(), 0);
    EXPECT_TRUE(panel.status()->text().contains("4")) << panel.status()->text().toStdString(); // where it broke
}

TEST(SendPanel, HistoryKeepsEachSentTextOnceNewestFirst) {
    SendPanel panel;
    // The list grows as one; two, one; one, two; three, one, two. Sending "one" again moves it to
    // the front instead of adding a second entry.
    for (const char* text : {"one", "two", "one", "three"}) {
        type(panel, text);
        ASSERT_TRUE(panel.sendNow());
    }
    QStringList items;
    for (int i = 0; i < panel.input()->count(); ++i)
        items << panel.input()->itemText(i);
    EXPECT_EQ(items, (QStringList{"three", "one", "two"}));
    // These texts all differ from one another and from the three words before, so the list must
    // run over its limit and drop entries to stay at kHistoryMax.
    for (int i = 0; i < SendPanel::kHistoryMax + 5; ++i) {
        type(panel, QString::number(i));
        panel.sendNow();
    }
    EXPECT_EQ(panel.input()->count(), SendPanel::kHistoryMax);
}

TEST(SendPanel, RepeatsEveryNMsUntilUncheckedOrDisabled) {
    SendPanel panel;
    QSignalSpy sent(&panel, &SendPanel::sendRequested);
    type(panel, "ping");
    panel.repeatMs()->setValue(20);
    panel.repeat()->setChecked(true);
    QTest::qWait(300);
    panel.repeat()->setChecked(false);
    // The count is taken after unchecking, so a timer that kept running would raise it during the
    // next wait.
    const int count = sent.count();
    EXPECT_GE(count, 3); // about 15 on an idle machine; a loaded one still fires a few
    QTest::qWait(100);
    EXPECT_EQ(sent.count(), count);

    // Repeating is switched on again so that disabling the panel has something to stop; the box
    // must come unchecked without a click.
    panel.repeat()->setChecked(true);
    panel.setSendEnabled(false, "The port is open read-only.");
    EXPECT_FALSE(panel.repeat()->isChecked());
    EXPECT_FALSE(panel.sendButton()->isEnabled());
    EXPECT_EQ(panel.status()->text(), "The port is open read-only.");
    const int atDisable = sent.count();
    QTest::qWait(100);
    // A direct call is refused as well, so the disabled state guards the send itself and not just
    // the button.
    EXPECT_FALSE(panel.sendNow());
    EXPECT_EQ(sent.count(), atDisable);
    panel.setSendEnabled(true);
    // The input still holds "ping" from the start, so enabling alone is enough to send again.
    EXPECT_TRUE(panel.sendNow());
}

} // namespace

namespace {

// The captions follow a language switch while the panels are open.
TEST(DevicePanels, CaptionsFollowTheLanguage) {
    tl::device::SendPanel send;
    tl::device::VariablesPanel variables;
    tl::LanguageSwitch languages;
    // Both panels exist before the first switch, and their texts are read right after apply() with
    // no wait. The new captions therefore have to be in place when apply() returns.
    ASSERT_TRUE(languages.apply(tl::Language::English));
    EXPECT_EQ(send.sendButton()->text(), "Send");
    EXPECT_EQ(send.mode()->itemText(1), "Hex");
    EXPECT_EQ(send.lineEnding()->itemText(0), "No line end");
    EXPECT_EQ(variables.windowTitle(), "Variables");
    ASSERT_TRUE(languages.apply(tl::Language::Chinese));
    EXPECT_EQ(send.sendButton()->text(), QString::fromUtf8("发送"));
    EXPECT_EQ(variables.windowTitle(), QString::fromUtf8("变量"));
}

// What a screen reader says for each control a Tab reaches, in both languages: none is nameless.
TEST(DevicePanels, EveryControlTheTabReachesHasAName) {
    tl::device::SendPanel send;
    tl::device::VariablesPanel variables;
    // Without a described variable the panel has no row, and its edit field would escape the
    // check.
    variables.applyLine(tl::device::VariableLine{1, "gain", 1.0f});
    tl::LanguageSwitch languages;
    for (const auto language : {tl::Language::English, tl::Language::Chinese}) {
        ASSERT_TRUE(languages.apply(language));
        // The casts give both pointers one type, which the braced list needs to be deduced.
        for (QWidget* panel : {static_cast<QWidget*>(&send), static_cast<QWidget*>(&variables)})
            for (QWidget* w : panel->findChildren<QWidget*>()) {
                // popups and the edit boxes inside combo and spin boxes are read as part of their box
                if (!(w->focusPolicy() & Qt::TabFocus) || w->window() != panel ||
                    qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
                    continue;
                // Qt owns the returned interface, so it is not deleted here. It can be null for an
                // object without accessibility support, hence the check before its use.
                QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
                ASSERT_TRUE(a);
                EXPECT_FALSE(a->text(QAccessible::Name).isEmpty())
                    << w->metaObject()->className() << " in " << panel->metaObject()->className();
            }
    }
    // The loop ended with Chinese, so that language is still in force here.
    EXPECT_EQ(send.mode()->accessibleName(), QString::fromUtf8("发送格式"));
    ASSERT_TRUE(languages.apply(tl::Language::English));
    EXPECT_EQ(send.input()->lineEdit()->accessibleName(), "Text to send");
}

// Tab goes through the send panel in reading order: the input, its button, then the options row.
TEST(DevicePanels, TabFollowsTheRowsAsTheyRead) {
    SendPanel panel;
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    panel.input()->setFocus();
    // The input stands at both ends: after the six controls one more Tab has to wrap round to the
    // start.
    const std::vector<QWidget*> expected = {panel.input(),  panel.sendButton(), panel.mode(), panel.lineEnding(),
                                            panel.repeat(), panel.repeatMs(),   panel.input()};
    std::vector<QWidget*> reached;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (focus && qobject_cast<QAbstractSpinBox*>(focus->parentWidget()))
            focus = focus->parentWidget(); // the spin box's own edit field
        reached.push_back(focus);
        // The focus is recorded before the key, so the first entry is the starting input and the
        // Tab of the last pass goes unchecked.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(reached, expected);
}

} // namespace
