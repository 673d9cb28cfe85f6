// The program's message box and the plain message box: caption rules, sizes and real modal runs.
#include "MessageSeam.h"
#include "SeamRecorder.h"
#include "TMy_Showmessage_Form.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using Shown = std::vector<std::pair<QString, QString>>;

namespace {

// The label shows its whole text and both controls lie inside the client.
void expectLaidOut(const TMy_Showmessage_Form& box) {
    // Expects the box to be laid out already: the tests call this after My_Showmessage has set the
    // text and the size.
    const QRect client = box.rect();
    const QRect label = box.TextLabel_M->geometry();
    EXPECT_TRUE(client.contains(label)) << label.x() << "," << label.y() << " " << label.width() << "x"
                                        << label.height();
    EXPECT_GE(label.width(), box.TextLabel_M->sizeHint().width());
    EXPECT_GE(label.height(), box.TextLabel_M->sizeHint().height());
    EXPECT_EQ(label.center().x(), client.center().x());
    // The button fills the bottom 31 rows over the whole width. At the design size of 228 x 79
    // that is the rectangle (0, 48, 228, 31).
    EXPECT_EQ(box.ButtonE->geometry(), QRect(0, client.height() - 31, client.width(), 31));
    EXPECT_LE(label.bottom(), box.ButtonE->geometry().top());
}

} // namespace

TEST(MessageBoxTest, DesignState) {
    TMy_Showmessage_Form box;
    EXPECT_EQ(box.windowTitle(), "Tracelynx");
    EXPECT_EQ(box.size(), QSize(228, 79));
    EXPECT_EQ(box.minimumSize(), box.maximumSize());
    EXPECT_EQ(box.ButtonE->text(), "确定");
    const Qt::WindowFlags flags = box.windowFlags();
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_FALSE(flags & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowContextHelpButtonHint));
}

TEST(MessageBoxTest, CaptionAndTextRules) {
    struct Call {
        QString caption, text;
        QString titleAfter;
        bool shows;
    };
    // The order of the calls matters because one box takes them all: the third leaves the caption
    // "载入" behind without showing anything, and the fourth proves that an empty caption goes back
    // to the program name and does not keep the last one.
    const Call calls[] = {
        {"", "文件已保存", "Tracelynx", true},
        {"保存数据", "完成", "保存数据", true},
        {"载入", "", "载入", false},
        {"", "", "Tracelynx", false},
    };
    // While the recorder lives, showings end up in its list and no modal loop starts, so
    // My_Showmessage returns at once.
    SeamRecorder seam;
    TMy_Showmessage_Form box;
    Shown expected;
    for (const auto& c : calls) {
        box.My_Showmessage(c.caption, c.text);
        EXPECT_EQ(box.windowTitle(), c.titleAfter) << c.caption.toStdString();
        if (c.shows)
            expected.emplace_back(c.titleAfter, c.text);
        // Compares the whole history, so a showing for one of the calls with empty text would fail
        // here as an extra entry.
        EXPECT_EQ(seam.shown, expected);
        EXPECT_FALSE(box.isVisible());
    }
}

TEST(MessageBoxTest, BoxGrowsWithItsTextAndShrinksBack) {
    SeamRecorder seam;
    TMy_Showmessage_Form box;
    struct Case {
        const char* name;
        QString text;
        QString labelText;
        // Both flags are measured against the design size, 228 x 79, and not against the case
        // before.
        bool wider, taller;
    };
    // The 60 letters contain no blank to wrap at, so this text has to make the box wider and must
    // not make it taller.
    const QString longLine = QStringLiteral("无法写入文件 ") + QString(60, QLatin1Char('x'));
    const Case cases[] = {
        {"one short line", "完成", "完成", false, false},
        {"CR LF starts new lines", "第一行\r\n第二行\r\n第三行\r\n第四行", "第一行\n第二行\n第三行\n第四行", false,
         true},
        {"long line", longLine, longLine, true, false},
        {"short again", "OK", "OK", false, false},
    };
    // All cases run on the same box, so the last one shows that it returns to the design size
    // after the long line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        box.My_Showmessage("", c.text);
        EXPECT_EQ(box.TextLabel_M->text(), c.labelText);
        EXPECT_EQ(box.width() > 228, c.wider);
        EXPECT_EQ(box.height() > 79, c.taller);
        EXPECT_GE(box.width(), 228);
        EXPECT_GE(box.height(), 79);
        EXPECT_EQ(box.minimumSize(), box.maximumSize());
        expectLaidOut(box);
    }
}

TEST(MessageBoxTest, RunsModallyCentredOnItsParentUntilOk) {
    QWidget mainWindow;
    mainWindow.setGeometry(100, 120, 600, 400);
    mainWindow.show();
    TMy_Showmessage_Form box(&mainWindow);
    bool sawIt = false;
    // Queued before My_Showmessage blocks. It runs in the box's modal loop, looks at the box while
    // it is up, and ends the loop with the click.
    QTimer::singleShot(0, &box, [&] {
        sawIt = box.isVisible() && QApplication::activeModalWidget() == &box;
        EXPECT_LE((box.frameGeometry().center() - mainWindow.frameGeometry().center()).manhattanLength(), 2);
        EXPECT_EQ(box.TextLabel_M->text(), "端口已断开");
        box.ButtonE->click();
    });
    // No recorder is installed in this test, so the call really blocks until the timer clicks the
    // button.
    box.My_Showmessage("", "端口已断开");
    EXPECT_TRUE(sawIt);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

TEST(MessageBoxTest, PlainBoxGoesThroughTheSeam) {
    SeamRecorder seam;
    tl::showPlainMessage(nullptr, "a\r\nb");
    // The recorder gets the text as the caller passed it, with CR LF. The conversion to plain line
    // feeds is seen only on the real box, in the next test.
    EXPECT_EQ(seam.shown, (Shown{{"Tracelynx", "a\r\nb"}}));
}

TEST(MessageBoxTest, PlainBoxRunsModallyWithoutTheSeam) {
    QString caption, text;
    // The box is created inside showPlainMessage, so it is found as the active modal widget.
    // Caption and text are copied out for the checks that follow the call.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    tl::showPlainMessage(nullptr, "第一行\r\n第二行");
    EXPECT_EQ(caption, "Tracelynx");
    EXPECT_EQ(text, "第一行\n第二行");
}

TEST(MessageBoxTest, SeamTakesWholeDialogs) {
    QDialog dialog;
    dialog.setWindowTitle("...关于...");
    {
        SeamRecorder seam;
        // With the recorder in place the dialog counts as accepted without being shown, and its
        // entry has the window title as caption and an empty text.
        EXPECT_EQ(tl::MessageSeam::exec(dialog), QDialog::Accepted);
        EXPECT_EQ(seam.shown, (Shown{{"...关于...", ""}}));
        EXPECT_FALSE(dialog.isVisible());
    }
    EXPECT_FALSE(tl::MessageSeam::isInstalled());
    // Ends the real run with reject, so that the result differs from the Accepted that the
    // recorder gives.
    QTimer::singleShot(0, &dialog, &QDialog::reject);
    EXPECT_EQ(tl::MessageSeam::exec(dialog), QDialog::Rejected);
}
