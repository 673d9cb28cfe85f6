// The console window and the channel titles in the real main window: menu item and key, the text of any
// format, the title rule and where the titles show.
#include "Capture.h"
#include "ChannelTitleControl.h"
#include "ConsoleControl.h"
#include "ConsolePane.h"
#include "DeviceLinkControl.h"
#include "FormFixture.h"
#include "TracePlottable.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <string>

namespace {

// Feeds byte streams that mix text, names and binary frames into a real main window, and checks
// which parts become console lines, trace points or channel titles. The fixture adds the console,
// title and device link controls to the form; titles reach the model, digit display tooltips and
// legend when refreshDisplays() runs. A title set by the user beats a stream name, and a device
// description also beats a stream name. The console log is read after flush().
std::vector<std::uint8_t> bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

class ConsoleTitlesTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        console = new tl::ConsoleControl(*form);
        // The titles are looked up through this at each call and not copied, so a test can change
        // userTitles after SetUp and see the effect at the next refresh. Channel c is entry c - 1.
        const auto user = [this](int c) { return userTitles[std::size_t(c - 1)]; };
        titles = new tl::ChannelTitleControl(*form, user);
        new tl::DeviceLinkControl(*form, user); // shows the model's titles, as the program makes it
        // CH1 to CH10 are the default titles. A channel that still has its default counts as
        // untitled by the user, which lets a stream name take its place.
        for (int c = 1; c <= 10; ++c)
            userTitles[std::size_t(c - 1)] = QStringLiteral("CH%1").arg(c);
    }
    tl::ConsoleControl* console = nullptr;
    tl::ChannelTitleControl* titles = nullptr;
    std::array<QString, 10> userTitles;
};

TEST_F(ConsoleTitlesTest, TheConsoleOpensFromTheMainMenuAndItsKey) {
    QAction* item = form->mainMenus()->Menu_PopupMenu->findChild<QAction*>(QStringLiteral("Console_Item"));
    ASSERT_EQ(item, console->action());
    EXPECT_TRUE(form->mainMenus()->Menu_PopupMenu->actions().contains(item));
    EXPECT_EQ(item->text(), QStringLiteral("控制台"));
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F7));
    EXPECT_EQ(console->window()->windowTitle(), QStringLiteral("控制台"));
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->activateWindow();
    QTest::keyClick(form.get(), Qt::Key_F7);
    EXPECT_TRUE(console->window()->isVisible()) << "F7 opens the console";
    // The window is hidden again so that the menu item has to open it by itself, and a console
    // still open from F7 cannot pass the check.
    console->window()->hide();
    item->trigger();
    EXPECT_TRUE(console->window()->isVisible());
}

// Opened it sits over the main window and takes the keys; Escape closes it, and it opens again the same
// window where the user left it, with its lines. Every control a Tab reaches has a name to read.
TEST_F(ConsoleTitlesTest, TheConsoleOpensOverTheWindowAndEscapeClosesItKeepingItsLines) {
    form->capture().setFormat("text");
    feed(bytes("boot ok\r\n"));
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QWidget* window = console->window();
    console->showConsole();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_TRUE(form->frameGeometry().contains(window->frameGeometry().center())) << "opened away from the window";
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Only widgets that Tab can reach and that belong to this very window are checked;
        // children that are windows of their own are passed over.
        if (!(w->focusPolicy() & Qt::TabFocus) || w->window() != window)
            continue;
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name).isEmpty())
            << w->metaObject()->className();
    }
    // The Escape key is sent to whatever widget has the focus, so the test first waits until the
    // focus has arrived inside the console.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isAncestorOf(QApplication::focusWidget()); }, 2000));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible()) << "Escape left the console open";

    // The window is moved while hidden and its position read back. Showing it again must keep that
    // place and not put it over the main window a second time.
    window->move(window->pos() + QPoint(40, 30));
    const QPoint left = window->pos();
    console->showConsole();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(window->pos(), left);
    console->pane()->flush();
    ASSERT_EQ(console->pane()->log().size(), 1u);
    EXPECT_EQ(console->pane()->log()[0].text, "boot ok");
}

TEST_F(ConsoleTitlesTest, TextLinesOfEveryFormatReachTheConsoleAndNeverTheTraces) {
    struct Row {
        const char* format;
        std::vector<std::uint8_t> stream;
        std::vector<std::string> lines;
        std::size_t points;
    };
    // The mixed stream is a text line, five two-channel frames, another text line and five more
    // frames. That makes two console lines and ten points on channel 1.
    std::vector<std::uint8_t> framed = bytes("boot ok\r\n");
    for (int i = 0; i < 5; ++i) {
        const auto f = makeFrame({float(i), 1.0f});
        framed.insert(framed.end(), f.begin(), f.end());
    }
    const auto more = bytes("menu: 1 run\r\n");
    framed.insert(framed.end(), more.begin(), more.end());
    for (int i = 5; i < 10; ++i) { // the bytes after a frame decide where it ends
        const auto f = makeFrame({float(i), 1.0f});
        framed.insert(framed.end(), f.begin(), f.end());
    }
    const Row rows[] = {
        {"text", bytes("boot ok\r\n1,2\r\n3,4\r\nERR x=1,y\r\n5,6\r\n"), {"boot ok", "ERR x=1,y"}, 3},
        {"auto", framed, {"boot ok", "menu: 1 run"}, 10},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.format);
        restart();
        // restart() has replaced the form that the earlier console was built on, so a new control
        // is made for the new form. titles is not rebuilt, so this loop does not use it.
        console = new tl::ConsoleControl(*form);
        form->capture().setFormat(r.format);
        feed(r.stream);
        console->pane()->flush();
        const tl::ConsoleLog& log = console->pane()->log();
        ASSERT_EQ(log.size(), r.lines.size());
        for (std::size_t i = 0; i < r.lines.size(); ++i)
            EXPECT_EQ(log[i].text, r.lines[i]);
        EXPECT_EQ(points(1), r.points);
    }
}

TEST_F(ConsoleTitlesTest, StreamNamesTitleTheChannelsUnlessTheUserTitledThem) {
    userTitles[1] = QStringLiteral("Motor"); // set by hand in the channel view
    form->capture().setFormat("text");
    // Each value carries its name before the colon, so channels 1 to 3 are called temp, rpm and
    // load. Channel 2 already has a title from the user, and the stream's rpm is then only kept as
    // its stream name.
    feed(bytes("temp:21.5,rpm:1200,load:3\r\ntemp:21.6,rpm:1210,load:4\r\n"));
    form->refreshDisplays();
    EXPECT_EQ(titles->streamName(2), QStringLiteral("rpm"));
    EXPECT_EQ(form->model().title(0), "temp");
    EXPECT_EQ(form->model().title(1), "Motor") << "a title set by hand wins";
    EXPECT_EQ(form->model().title(2), "load");
    EXPECT_EQ(form->model().title(3), "") << "an unnamed channel stays untitled";
    EXPECT_EQ(form->digitDisplays()[0]->toolTip(), QStringLiteral("temp"));
    EXPECT_EQ(form->digitDisplays()[1]->toolTip(), QStringLiteral("Motor"));
    EXPECT_EQ(form->digitDisplays()[3]->toolTip(), QString());
    tl::ScopeChart* chart = form->chart();
    EXPECT_TRUE(chart->legend->visible());
    ASSERT_EQ(chart->legend->itemCount(), 3);
    EXPECT_EQ(chart->series(2)->name(), QStringLiteral("load"));
    form->Set_Channel_Shown(3, false);
    form->refreshDisplays();
    EXPECT_EQ(chart->legend->itemCount(), 2) << "the legend lists the shown named channels";

    // Set back to its default by hand, the stream's name shows again.
    userTitles[1] = QStringLiteral("CH2");
    form->refreshDisplays();
    EXPECT_EQ(form->model().title(1), "rpm");
    EXPECT_EQ(form->digitDisplays()[1]->toolTip(), QStringLiteral("rpm"));
}

TEST_F(ConsoleTitlesTest, ADeviceDescriptionAndStreamNamesForOneChannelDoNotTakeTurns) {
    form->capture().setFormat("text");
    // Channel 1 gets two names here: temperature from the data lines on both sides, and temp from
    // the description line between them.
    feed(bytes("temperature:21.5,rpm:1200\r\n#TLX ch=1 name=temp unit=degC\r\ntemperature:21.6,rpm:1210\r\n"));
    form->refreshDisplays();
    form->refreshDisplays();
    EXPECT_EQ(form->model().title(0), "temp") << "the device's description has the last word";
    EXPECT_EQ(form->model().title(1), "rpm");
    // The version is taken after two refreshes, when the titles have settled. If the two names
    // took turns, each later refresh would write a title and raise the version, and after an odd
    // number such as five the other name would be showing.
    const std::uint64_t version = form->model().descriptionVersion();
    for (int i = 0; i < 5; ++i)
        form->refreshDisplays();
    EXPECT_EQ(form->model().descriptionVersion(), version) << "no title written again at every tick";
    EXPECT_EQ(form->model().title(0), "temp");
}

} // namespace
