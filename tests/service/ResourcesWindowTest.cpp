// The online resources window: layout, the table filled from a list served on 127.0.0.1, the link actions,
// and the browser pane with new windows and right clicks.
#include "BrowserPane.h"
#include "BusyIndicator.h"
#include "FlipPanel.h"
#include "LocalHttpServer.h"
#include "ResourceCatalog.h"
#include "TRes_Updata_Form.h"

#include <QApplication>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <gtest/gtest.h>

namespace {

constexpr int kWaitMs = 20000; // generous: the first page load starts the browser engine

// Two resources with a separator between them. The addresses are bare paths, which makes it
// visible that the form puts them into URLEdit1 unchanged. The line ends are mixed: LF after the
// heading, CR LF in the rest.
const QByteArray kList = "Tracelynx resources\n"
                         "$$$\r\n"
                         "*示波器固件 <b>demo</b>;1.2;2026-11-02;3.5;@/browse/fw@/download/fw\r\n"
                         " \r\n"
                         "*上位机;3.6;2026-12-01;12.0;@/browse/pc@/download/pc\r\n"
                         "###\r\n";

/// Counts right-button presses that reach a widget (the application-wide filter runs before it).
class RightPressCounter : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton)
            ++count;
        // Returning false lets the event go on to the widget, so counting does not change what the
        // page or the table receives.
        return false;
    }
};

// The title is what the tests recognise a loaded page by, so most pages get their own path as the
// title.
QString page(const QString& title, const QString& body = {}) {
    return "<!doctype html><html><head><meta charset=utf-8><title>" + title + "</title></head><body>" + body +
           "</body></html>";
}

} // namespace

// Gives each test a fresh server, link set, catalog and a form that is built but not yet shown. A
// test that needs other links builds the form again, since the links go in through the
// constructor.
class ResourcesWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so no test goes on with a server
        // that has no port.
        ASSERT_TRUE(server.listening());
        links.messageBoard = server.url("/board").toString();
        links.resourceCloud = server.url("/cloud").toString();
        links.webShop = server.url("/shop").toString();
        links.forum = server.url("/forum").toString();
        links.homePage = server.url("/home").toString();
        links.resourceList = server.url("/list.txt").toString();
        // The title of each page equals its path, which paneShows() depends on.
        for (const char* p : {"/board", "/cloud", "/shop", "/forum", "/home", "/browse/fw", "/download/pc"})
            server.serve(p, page(QString::fromLatin1(p)).toUtf8());
        server.serve("/list.txt", kList, "text/plain; charset=utf-8");
        // Set before the form exists, and shorter than kWaitMs, so a fetch without an answer ends
        // before the wait for it does.
        catalog.setTimeoutMs(3000);
        form = std::make_unique<TRes_Updata_Form>(&catalog, links);
    }

    /// Waits until the pane has loaded a page whose path is `path`.
    bool paneShows(const QString& path) {
        return QTest::qWaitFor(
            [&] {
                // The pointer is null until the form is first shown. Address and title are both
                // checked because the address can change before the new page has delivered its
                // title. Works only for pages whose title is their path.
                return form->WebBrowserx && form->WebBrowserx->url().path() == path &&
                       form->WebBrowserx->title() == path;
            },
            kWaitMs);
    }
    // Call it after a fetch has been started: before that the timer is idle too, and this would
    // return true at once.
    bool fetchEnded() {
        return QTest::qWaitFor([&] { return !form->Timer1->isActive(); }, kWaitMs);
    }
    // A cell without an item reads as an empty text, so the two cannot be told apart by this.
    QString cell(int row, int column) const {
        const QTableWidgetItem* item = form->StringGrid->item(row, column);
        return item ? item->text() : QString();
    }
    // Moves the current cell as well as the selection, which Qt keeps as two separate states.
    void select(int row) {
        form->StringGrid->setCurrentCell(row, 0);
        form->StringGrid->selectRow(row);
    }

    // The order of these members matters. They are destroyed from the last to the first, so the
    // form goes before the catalog it points to, and the server outlives both.
    LocalHttpServer server;
    tl::ResourceLinks links;
    tl::ResourceCatalog catalog;
    std::unique_ptr<TRes_Updata_Form> form;
};

TEST_F(ResourcesWindowTest, DesignBeforeTheFirstShowing) {
    EXPECT_EQ(form->windowTitle(), "Orbvex  最新资源浏览");
    EXPECT_EQ(form->size(), QSize(1044, 522));
    EXPECT_TRUE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    // Qt adds the system-menu hint to any window with a caption button; no other button is asked for.
    EXPECT_FALSE(form->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint));
    EXPECT_EQ(form->FlipPanel1->height(), 177);
    EXPECT_EQ(form->StatusBar1->height(), 25);
    EXPECT_EQ(form->StringGrid->columnCount(), 4);
    // The table has one blank row even without data, so a row count of 1 does not mean that a
    // resource is present.
    EXPECT_EQ(form->StringGrid->rowCount(), 1);
    const QStringList headers = {"资源说明   (...双击浏览...)", "版本", "更新时间", "大小(MB)"};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(form->StringGrid->horizontalHeaderItem(c)->text(), headers[c]);
    EXPECT_EQ(form->StringGrid->verticalHeader()->defaultSectionSize(), 20);
    EXPECT_EQ(form->StringGrid->selectionBehavior(), QAbstractItemView::SelectRows);
    // The status bar, left to right.
    const QList<QWidget*> order = {
        form->Get_Web_Button, form->DownLoad_Button, form->Res_Cloud_Button, form->URLEdit1,  form->Refresh_Button,
        form->ProgressBar1,   form->MSG_Button,      form->Tie_Button1,      form->TB_Button, form->HM_Button};
    for (int i = 0; i < order.size(); ++i)
        EXPECT_EQ(form->StatusBar1->layout()->indexOf(order[i]), i) << i;
    EXPECT_EQ(form->Get_Web_Button->text(), "检查更新资源");
    EXPECT_EQ(form->DownLoad_Button->text(), "打开选中资源下载页");
    EXPECT_EQ(form->Res_Cloud_Button->text(), "资源云");
    EXPECT_EQ(form->Refresh_Button->text(), "刷新");
    EXPECT_EQ(form->MSG_Button->text(), "留言板");
    EXPECT_EQ(form->Tie_Button1->text(), "贴吧");
    EXPECT_EQ(form->TB_Button->text(), "Orbvex淘宝");
    EXPECT_EQ(form->HM_Button->text(), "Orbvex主页");
    // Uses isHidden() and not isVisible(): the form has not been shown, so isVisible() would be
    // false for all of its controls. The hidden button still holds its place in the layout, at
    // index 7.
    EXPECT_TRUE(form->Tie_Button1->isHidden());
    EXPECT_FALSE(form->DownLoad_Button->isEnabled());
    EXPECT_EQ(form->ProgressBar1->size(), QSize(25, 25));
    EXPECT_EQ(form->Timer1->interval(), 500);
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_EQ(form->Web_Mode, 0);
    // No browser engine until the window is shown; the resource cloud waits for it.
    EXPECT_EQ(form->WebBrowserx, nullptr);
    EXPECT_TRUE(form->findChildren<QWebEngineView*>().isEmpty());
    // Navigations are issued from the event loop, so one round is needed for the start address to
    // get into pendingAddress().
    QCoreApplication::processEvents();
    EXPECT_EQ(form->pendingAddress(), links.resourceCloud);
}

TEST_F(ResourcesWindowTest, LinkActions) {
    struct Case {
        // A pointer to member lets a single loop press each button on the form.
        QPushButton* TRes_Updata_Form::*button;
        int mode;
        QString address;
        bool inEdit;
    };
    // Mode 3 is absent because it belongs to the double click on a resource row. The message board
    // is the one link whose address is not written to URLEdit1, so there the text "before" has to
    // survive.
    const Case cases[] = {
        {&TRes_Updata_Form::MSG_Button, 1, links.messageBoard, false},
        {&TRes_Updata_Form::Res_Cloud_Button, 2, links.resourceCloud, true},
        {&TRes_Updata_Form::TB_Button, 4, links.webShop, true},
        {&TRes_Updata_Form::Tie_Button1, 5, links.forum, true},
        {&TRes_Updata_Form::HM_Button, 6, links.homePage, true},
    };
    for (const Case& c : cases) {
        form->URLEdit1->setText("before");
        // Switched off first, so that finding it enabled afterwards proves that the click did it.
        form->ProgressBar1->setEnabled(false);
        (form.get()->*c.button)->click();
        QCoreApplication::processEvents(); // the navigation is issued from the event loop
        EXPECT_EQ(form->Web_Mode, c.mode);
        EXPECT_EQ(form->URLEdit1->text(), c.inEdit ? c.address : "before") << c.mode;
        EXPECT_TRUE(form->ProgressBar1->isEnabled()) << c.mode;
        // The form is not shown in this test, so there is no pane to load anything and the address
        // waits here.
        EXPECT_EQ(form->pendingAddress(), c.address) << c.mode;
    }
}

TEST_F(ResourcesWindowTest, WithoutAListTheTableStaysEmptyAndDoesNothing) {
    form->show();
    EXPECT_EQ(form->StringGrid->rowCount(), 1);
    EXPECT_EQ(cell(0, 0), "");
    EXPECT_FALSE(form->DownLoad_Button->isEnabled());
    select(0);
    // The handlers are called directly, because a click on the disabled button would not reach
    // them. They have to cope with a current row that holds no resource.
    form->StringGridDblClick();
    form->DownLoad_ButtonClick();
    EXPECT_EQ(form->Web_Mode, 0);
    EXPECT_EQ(form->URLEdit1->text(), "");
    // Column 1 takes what the other three leave, also after a resize.
    EXPECT_EQ(form->StringGrid->columnWidth(0), form->StringGrid->viewport()->width() - 195);
    form->resize(1300, 600);
    // Lets pending layout and resize events run, so the column widths are those of the new size.
    QCoreApplication::processEvents();
    EXPECT_EQ(form->StringGrid->columnWidth(0), form->StringGrid->viewport()->width() - 195);
    // The three narrow columns add up to 195 pixels before and after the resize, and the first
    // column gets the rest of the viewport.
    EXPECT_EQ(form->StringGrid->columnWidth(1) + form->StringGrid->columnWidth(2) + form->StringGrid->columnWidth(3),
              195);
}

TEST_F(ResourcesWindowTest, FetchedListFillsTheTableAndItsAddressesAreUsed) {
    form->show();
    form->Get_Web_Button->click();
    // The fetch runs in the background: right after the click it is only marked as loading, and
    // the table is filled later.
    EXPECT_TRUE(catalog.Res_List_Loading);
    EXPECT_TRUE(form->Timer1->isActive());
    ASSERT_TRUE(fetchEnded());
    EXPECT_EQ(form->Get_Web_Button->text(), "资源更新成功...");
    EXPECT_TRUE(catalog.Res_List_Ready);
    // The table has three rows, but the separator is not a resource, so the count is 2. The latest
    // version is the larger of 1.2 and 3.6.
    EXPECT_EQ(catalog.Res_Count, 2);
    EXPECT_FLOAT_EQ(catalog.Res_Latest_Version, 3.6f);
    ASSERT_EQ(form->StringGrid->rowCount(), 3);
    EXPECT_EQ(cell(0, 0), "示波器固件 <b>demo</b>"); // markup shown as text
    EXPECT_EQ(cell(0, 1), "1.2");
    EXPECT_EQ(cell(0, 2), "2026-11-02");
    EXPECT_EQ(cell(0, 3), "3.5");
    EXPECT_EQ(cell(1, 0), " ");
    EXPECT_EQ(cell(2, 0), "上位机");
    EXPECT_TRUE(form->DownLoad_Button->isEnabled());
    // Count and latest version in the header come from the fetched list. The hint at the end is
    // set off by 35 blanks and changes with the state of the panel.
    EXPECT_EQ(form->FlipPanel1->headerText(), "获取最新资源成功...   共计：2条...     当前版本: 1.0 , 最新版本: 3.6" +
                                                  QString(35, ' ') + "--> 单击隐藏 <--");

    // The separator row has no addresses.
    select(1);
    form->StringGridDblClick();
    form->DownLoad_ButtonClick();
    EXPECT_EQ(form->URLEdit1->text(), "");
    // Each resource row opens its own addresses.
    form->URLEdit1->clear();
    // The rectangle is in viewport coordinates, so the clicks below go to the viewport and not to
    // the table itself.
    const QPoint first = form->StringGrid->visualItemRect(form->StringGrid->item(0, 0)).center();
    QTest::mouseClick(form->StringGrid->viewport(), Qt::LeftButton, {}, first);
    QTest::mouseDClick(form->StringGrid->viewport(), Qt::LeftButton, {}, first);
    // Reached only by way of the double click on the table, unlike the modes that the buttons set.
    EXPECT_EQ(form->Web_Mode, 3);
    EXPECT_EQ(form->URLEdit1->text(), "/browse/fw");
    // Set to a value other than 3, to show that opening the download page leaves the mode as it
    // was, while a double click changes it.
    form->Web_Mode = 2;
    select(2);
    form->DownLoad_Button->click();
    EXPECT_EQ(form->Web_Mode, 2);
    EXPECT_EQ(form->URLEdit1->text(), "/download/pc");
}

TEST_F(ResourcesWindowTest, HeaderEndingFollowsThePanel) {
    form->FlipPanel1->header()->click();
    EXPECT_FALSE(form->FlipPanel1->expanded());
    EXPECT_TRUE(form->FlipPanel1->headerText().endsWith(QString(35, ' ') + "--> 单击显示 <--"));
    // Collapsed, the panel is just its header. The second click has to restore the full 177
    // pixels.
    EXPECT_EQ(form->FlipPanel1->height(), tl::FlipPanel::kHeaderHeight);
    form->FlipPanel1->header()->click();
    EXPECT_TRUE(form->FlipPanel1->headerText().endsWith(QString(35, ' ') + "--> 单击隐藏 <--"));
    EXPECT_EQ(form->FlipPanel1->height(), 177);
}

TEST_F(ResourcesWindowTest, FailedFetchesLeaveTheTableEmpty) {
    const quint16 closed = LocalHttpServer::closedPort();
    // Both markers are there but in the wrong order, so this is not a valid list even though the
    // server answers 200.
    server.serve("/nomarkers.txt", "just text\n###\n$$$\n");
    // The line of 3 MiB pushes the closing marker behind the part of the list that is read, so
    // only "$$$" is found.
    server.serve("/hostile.txt", "$$$\n" + QByteArray(3 * 1024 * 1024, '<') + "\n###\n");
    server.hang("/silent.txt");
    // The address without an answer only fails when this time is over, so it is cut from 3000 ms
    // to keep the test short.
    catalog.setTimeoutMs(500);
    // One address for each way to fail: connection refused, 404, markers in the wrong order, list
    // too long, no answer, a scheme other than http, and a text that is no address at all.
    const QString cases[] = {QStringLiteral("http://127.0.0.1:%1/list.txt").arg(closed),
                             server.url("/missing.txt").toString(),
                             server.url("/nomarkers.txt").toString(),
                             server.url("/hostile.txt").toString(),
                             server.url("/silent.txt").toString(),
                             QStringLiteral("ftp://127.0.0.1/list.txt"),
                             QStringLiteral("not an address")};
    for (const QString& address : cases) {
        // A new form for each address starts with its original button text and an empty table, so
        // nothing from the last round can satisfy the checks. The catalog is shared, and must be
        // neither ready nor loading after each failure.
        form = std::make_unique<TRes_Updata_Form>(&catalog, [&] {
            tl::ResourceLinks l = links;
            l.resourceList = address;
            return l;
        }());
        form->show();
        form->Get_Web_ButtonClick();
        ASSERT_TRUE(fetchEnded()) << address.toStdString();
        EXPECT_EQ(form->Get_Web_Button->text(), "资源更新失败...") << address.toStdString();
        EXPECT_FALSE(catalog.Res_List_Ready);
        EXPECT_FALSE(catalog.Res_List_Loading);
        EXPECT_EQ(form->StringGrid->rowCount(), 1);
        EXPECT_FALSE(form->DownLoad_Button->isEnabled());
        form->hide();
    }
    // The server counts a request before it falls silent, so 1 shows that the fetch arrived and
    // was not repeated after the timeout.
    EXPECT_EQ(server.requests("/silent.txt"), 1);
}

TEST_F(ResourcesWindowTest, PaneLoadsServedPagesAndKeepsNewWindows) {
    server.serve("/opener", page("/opener", "<a id=x href='/second' target='_blank'>new window</a>"
                                            "<script>function go(){window.open('/second','_blank');}</script>")
                                .toUtf8());
    server.serve("/second", page("/second").toUtf8());
    form->show();
    ASSERT_NE(form->WebBrowserx, nullptr);
    ASSERT_TRUE(paneShows("/cloud")); // kept from creation for the first showing
    // The indicator goes off when loading is over, which may be a little later than the title,
    // hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form->ProgressBar1->isEnabled(); }, kWaitMs));
    form->B_Get_Website(server.url("/opener").toString());
    ASSERT_TRUE(paneShows("/opener"));
    // Created after the opener has loaded, so it counts only the windows asked for from here on.
    QSignalSpy newWindows(form->WebBrowserx, &tl::BrowserPane::newWindowRequested);
    // Returns before the script has run. The wait below gives the engine time to open the window
    // and the pane time to follow.
    form->WebBrowserx->page()->runJavaScript("go();");
    ASSERT_TRUE(paneShows("/second"));
    EXPECT_EQ(newWindows.count(), 1);
    EXPECT_NE(form->WebBrowserx->WebBrowsers->title(), "/second"); // the catcher renders nothing itself
    // A new window must not create a second view under the form: its address is loaded in the pane
    // that is already there.
    EXPECT_EQ(form->findChildren<QWebEngineView*>().size(), 1);

    // A link with a new-window target, clicked with the mouse.
    server.serve("/linkpage", page("/linkpage", "<a href='/second' target='_blank' "
                                                "style='display:block;position:fixed;inset:0'>new window</a>")
                                  .toUtf8());
    form->B_Get_Website(server.url("/linkpage").toString());
    ASSERT_TRUE(paneShows("/linkpage"));
    // Input for a web view is handled by an inner widget, which is its focus proxy, so the click
    // is sent there. The link covers the whole page, so the exact point does not matter.
    QTest::mouseClick(form->WebBrowserx->focusProxy(), Qt::LeftButton, {}, QPoint(100, 80));
    ASSERT_TRUE(paneShows("/second"));
    // One window from the script and one from the clicked link: both go through the same signal.
    EXPECT_EQ(newWindows.count(), 2);

    // Closing brings the resource cloud back for the next opening.
    form->hide();
    EXPECT_TRUE(paneShows("/cloud"));
}

TEST_F(ResourcesWindowTest, PaneRefusesOtherSchemes) {
    form->show();
    ASSERT_TRUE(paneShows("/cloud"));
    for (const char* address : {"javascript:document.title='x'", "data:text/html,<title>x</title>", "ftp://127.0.0.1/",
                                "mailto:a@b.example", "about:blank"}) {
        EXPECT_FALSE(tl::paneMayFollow(QUrl(address))) << address;
        // Besides the check function itself, the form's own way in is tried with each refused
        // address.
        form->B_Get_Website(address);
    }
    server.serve("/after", page("/after").toUtf8());
    // A good address after the refused ones shows that the pane still works.
    form->B_Get_Website(server.url("/after").toString());
    ASSERT_TRUE(paneShows("/after")); // the refused ones did not get in between
    EXPECT_TRUE(tl::paneMayFollow(QUrl("file:///tmp/x.html")));
    // The scheme is accepted in capitals as well, since QUrl turns it into lower case.
    EXPECT_TRUE(tl::paneMayFollow(QUrl("HTTPS://a.example/")));
}

TEST_F(ResourcesWindowTest, RightClicksSwallowedInMessageBoardModeOnly) {
    // Replaces the page registered in SetUp for the same path. The script adds the number of each
    // pressed mouse button to the title, 0 for left and 2 for right, so the title becomes a record
    // of the clicks the page received.
    server.serve("/board", page("/board", "<div style='position:fixed;inset:0'></div>"
                                          "<script>document.addEventListener('mousedown', e => "
                                          "{ document.title += e.button; });</script>")
                               .toUtf8());
    form->show();
    ASSERT_TRUE(paneShows("/cloud"));
    form->MSG_ButtonClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->WebBrowserx->url().path() == "/board"; }, kWaitMs));
    // The bare title is the starting point: nothing has been appended yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->WebBrowserx->title() == "/board"; }, kWaitMs));
    QWidget* inner = form->WebBrowserx->focusProxy();
    ASSERT_NE(inner, nullptr);
    ASSERT_TRUE(form->WebBrowserx->isAncestorOf(inner));
    RightPressCounter reached;
    // Installed on the widget that takes the pane's input. A press swallowed by the filter on the
    // application does not get this far and is not counted.
    inner->installEventFilter(&reached);
    const QPoint at(200, 100);

    // Message board: the right click never reaches the page; the left click behind it does.
    QTest::mouseClick(inner, Qt::RightButton, {}, at);
    EXPECT_EQ(reached.count, 0);
    QTest::mouseClick(inner, Qt::LeftButton, {}, at);
    // Clicks arrive in order, so "/board0" also proves that the earlier right click was not merely
    // late: it would have given "/board20".
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->WebBrowserx->title() == "/board0"; }, kWaitMs));

    // Elsewhere in the window a right click is delivered as usual.
    RightPressCounter grid;
    form->StringGrid->viewport()->installEventFilter(&grid);
    QTest::mouseClick(form->StringGrid->viewport(), Qt::RightButton, {}, QPoint(20, 10));
    // The mode is still that of the message board, so the swallowing is tied to the pane and not
    // to the whole window.
    EXPECT_EQ(grid.count, 1);

    // Another mode: the pane gets right clicks again.
    form->Web_Mode = 2;
    QTest::mouseClick(inner, Qt::RightButton, {}, at);
    EXPECT_EQ(reached.count, 1);
    // The title keeps its history: 0 from the left click before, 2 from this right click.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->WebBrowserx->title() == "/board02"; }, kWaitMs));
}

// Offline the pane cannot load its start page: it shows the user guide kept in the program instead of
// the engine's error page.
TEST_F(ResourcesWindowTest, OfflineThePaneShowsTheUserGuide) {
    // Nothing listens on this port, so the start page is refused at once and no timeout has to
    // pass.
    links.resourceCloud = QStringLiteral("http://127.0.0.1:%1/cloud").arg(LocalHttpServer::closedPort());
    // The links are handed over at construction, so the changed address needs a new form.
    form = std::make_unique<TRes_Updata_Form>(&catalog, links);
    form->show();
    QString text;
    // The pane's file page is read back only once it has loaded, so reads do not queue up behind the load.
    const bool shown = QTest::qWaitFor(
        [&] {
            if (!form->WebBrowserx || !form->WebBrowserx->url().isLocalFile())
                return false;
            // The page text comes back through a callback, so a flag is needed to tell an answer
            // from none. The inner wait keeps the event loop running until it arrives.
            bool answered = false;
            form->WebBrowserx->page()->toPlainText([&](const QString& t) {
                text = t;
                answered = true;
            });
            (void)QTest::qWaitFor([&] { return answered; }, 2000); // the outer wait asks again
            return text.contains(QStringLiteral("Tracelynx 使用指南"));
        },
        kWaitMs);
    // On failure the first 200 characters show which page the pane had instead.
    EXPECT_TRUE(shown) << text.left(200).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Tracelynx_Data_Generate"))) << "the device module section";
}
