/*
 * Lists online resources in a table and opens their pages in an embedded browser pane.
 * Get_Web_ButtonClick starts a catalog fetch and Timer1 polls its flags until the list is ready,
 * when FormShow fills the table, or has failed, when the guide is shown. Button and table actions
 * set an address that B_Get_Website queues for navigateNow, which loads it or keeps it until
 * ensurePane has made the pane. Web_Mode records which kind of page was asked for and switches the
 * right-click filter. The two address lists run parallel to the table rows.
 */
#include "TRes_Updata_Form.h"

#include "Retranslation.h"

#include "BrowserModule.h"
#include "BusyIndicator.h"
#include "DialogPlacement.h"
#include "FlipPanel.h"
#include "ResourceCatalog.h"
#include "RightClickFilter.h"
#include "UserGuide.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kFixedColumns = 50 + 80 + 65; //!< columns 2 to 4; column 1 takes the rest

// The object name stays fixed while the caption follows the language. Auto-default is off so that
// Enter in the address field does not press one of these buttons.
QPushButton* statusButton(const char* name, tl::Phrase caption, QWidget* parent) {
    auto* b = new QPushButton(parent);
    tl::bindText(b, caption);
    b->setObjectName(QString::fromLatin1(name));
    b->setFixedHeight(TRes_Updata_Form::kStatusHeight);
    b->setAutoDefault(false);
    return b;
}

// The caller hands the new item to the table, which then owns it. The flags leave out editing.
QTableWidgetItem* cell(const std::string& text) {
    // Items show plain text: markup in a list is shown as it is, never rendered.
    auto* item = new QTableWidgetItem(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

} // namespace

TRes_Updata_Form::TRes_Updata_Form(tl::ResourceCatalog* catalog, const tl::ResourceLinks& links, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint),
      FlipPanel1(new tl::FlipPanel(kFlipHeight, this)), StringGrid(new QTableWidget(this)),
      StatusBar1(new QWidget(this)), Timer1(new QTimer(this)), catalog_(catalog), links_(links) {
    tl::bindWindowTitle(this, TL_PHRASE("TRes_Updata_Form", "Orbvex  最新资源浏览"));
    setMinimumSize(kClientWidth, kClientHeight);
    resize(kClientWidth, kClientHeight);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    FlipPanel1->setObjectName(QStringLiteral("FlipPanel1"));
    FlipPanel1->setContent(StringGrid);
    column->addWidget(FlipPanel1);
    // Must run before the connections below, because it creates the buttons they use.
    buildStatusBar();
    column->addWidget(StatusBar1);
    // Left empty until ensurePane adds the browser widget; the stretch of 1 gives it the height
    // the panel and button row do not use.
    paneHost_ = new QVBoxLayout;
    paneHost_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(paneHost_, 1);

    StringGrid->setObjectName(QStringLiteral("StringGrid"));
    // An always visible scroll bar keeps the viewport width the same however many rows there are,
    // so the computed column widths stay right.
    StringGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    StringGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid->verticalHeader()->hide();
    StringGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    StringGrid->horizontalHeader()->setFixedHeight(kRowHeight + 2);
    StringGrid->horizontalHeader()->setHighlightSections(false);
    StringGrid->setWordWrap(false);

    Timer1->setInterval(kPollMs);
    connect(Timer1, &QTimer::timeout, this, &TRes_Updata_Form::Timer1Timer);
    connect(FlipPanel1, &tl::FlipPanel::changed, this, &TRes_Updata_Form::FlipPanel1Change);
    connect(StringGrid, &QTableWidget::cellDoubleClicked, this, &TRes_Updata_Form::StringGridDblClick);
    connect(Get_Web_Button, &QPushButton::clicked, this, &TRes_Updata_Form::Get_Web_ButtonClick);
    connect(DownLoad_Button, &QPushButton::clicked, this, &TRes_Updata_Form::DownLoad_ButtonClick);
    connect(Res_Cloud_Button, &QPushButton::clicked, this, &TRes_Updata_Form::Res_Cloud_ButtonClick);
    connect(Refresh_Button, &QPushButton::clicked, this, &TRes_Updata_Form::Refresh_ButtonClick);
    connect(MSG_Button, &QPushButton::clicked, this, &TRes_Updata_Form::MSG_ButtonClick);
    connect(Tie_Button1, &QPushButton::clicked, this, &TRes_Updata_Form::Tie_Button1Click);
    connect(TB_Button, &QPushButton::clicked, this, &TRes_Updata_Form::TB_ButtonClick);
    connect(HM_Button, &QPushButton::clicked, this, &TRes_Updata_Form::HM_ButtonClick);
    FormCreate();
}

// The filter sits on the application and its condition reads Web_Mode. It is taken off here, while
// the members still exist, because child objects are deleted only later, in the base destructor.
// It is null if the pane was never made.
TRes_Updata_Form::~TRes_Updata_Form() {
    if (rightClicks_)
        qApp->removeEventFilter(rightClicks_);
}

void TRes_Updata_Form::buildStatusBar() {
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(kStatusHeight);
    auto* row = new QHBoxLayout(StatusBar1);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    Get_Web_Button = statusButton("Get_Web_Button", TL_PHRASE("TRes_Updata_Form", "检查更新资源"), StatusBar1);
    DownLoad_Button = statusButton("DownLoad_Button", TL_PHRASE("TRes_Updata_Form", "打开选中资源下载页"), StatusBar1);
    Res_Cloud_Button = statusButton("Res_Cloud_Button", TL_PHRASE("TRes_Updata_Form", "资源云"), StatusBar1);
    URLEdit1 = new QLineEdit(StatusBar1);
    URLEdit1->setObjectName(QStringLiteral("URLEdit1"));
    URLEdit1->setFixedHeight(kStatusHeight);
    Refresh_Button = statusButton("Refresh_Button", TL_PHRASE("TRes_Updata_Form", "刷新"), StatusBar1);
    ProgressBar1 = new tl::BusyIndicator(StatusBar1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    MSG_Button = statusButton("MSG_Button", TL_PHRASE("TRes_Updata_Form", "留言板"), StatusBar1);
    Tie_Button1 = statusButton("Tie_Button1", TL_PHRASE("TRes_Updata_Form", "贴吧"), StatusBar1);
    TB_Button = statusButton("TB_Button", TL_PHRASE("TRes_Updata_Form", "Orbvex淘宝"), StatusBar1);
    HM_Button = statusButton("HM_Button", TL_PHRASE("TRes_Updata_Form", "Orbvex主页"), StatusBar1);
    // The list order is the order on screen. Only the address field stretches; the other widgets
    // keep their own width.
    for (QWidget* w :
         std::initializer_list<QWidget*>{Get_Web_Button, DownLoad_Button, Res_Cloud_Button, URLEdit1, Refresh_Button,
                                         ProgressBar1, MSG_Button, Tie_Button1, TB_Button, HM_Button})
        row->addWidget(w, w == URLEdit1 ? 1 : 0);
    Tie_Button1->hide();
    // Stays off until FormShow finds a finished list.
    DownLoad_Button->setEnabled(false);
}

void TRes_Updata_Form::FormCreate() {
    Web_Mode = 0;
    Res_Browse_Links.clear();
    Res_Download_Links.clear();
    StringGrid->setColumnCount(4);
    StringGrid->setRowCount(1);
    // The header is rebuilt only if it already has text, so a language change alone does not put
    // up a header before there is one to translate.
    tl::Retranslation::instance().onChange(FlipPanel1, [this] {
        if (!FlipPanel1->headerText().isEmpty())
            setFlipHeader();
    });
    tl::Retranslation::instance().onChange(StringGrid, [this] {
        StringGrid->setHorizontalHeaderLabels({TL_PHRASE("TRes_Updata_Form", "资源说明   (...双击浏览...)").text(),
                                               TL_PHRASE("TRes_Updata_Form", "版本").text(),
                                               TL_PHRASE("TRes_Updata_Form", "更新时间").text(),
                                               TL_PHRASE("TRes_Updata_Form", "大小(MB)").text()});
    });
    StringGrid->setHorizontalHeaderLabels({TL_PHRASE("TRes_Updata_Form", "资源说明   (...双击浏览...)").text(),
                                           TL_PHRASE("TRes_Updata_Form", "版本").text(),
                                           TL_PHRASE("TRes_Updata_Form", "更新时间").text(),
                                           TL_PHRASE("TRes_Updata_Form", "大小(MB)").text()});
    setColumnWidths();
    // Queued, so it runs once the event loop does. If the window has not been shown by then, the
    // address waits in pendingAddress_ for the first showing.
    B_Get_Website(links_.resourceCloud);
}

void TRes_Updata_Form::setColumnWidths() {
    const int width = StringGrid->viewport()->width();
    // The first column takes what the fixed ones leave: a viewport of 1000 gives 1000 - 195 = 805,
    // while one of 200 would leave 5 and gets the minimum of 60.
    StringGrid->setColumnWidth(0, std::max(60, width - kFixedColumns));
    StringGrid->setColumnWidth(1, 50);
    StringGrid->setColumnWidth(2, 80);
    StringGrid->setColumnWidth(3, 65);
}

void TRes_Updata_Form::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Restoring a minimised window is not a new showing, so placement and table stay as they are.
    if (event->spontaneous())
        return;
    tl::centreOnParent(*this);
    // Making the pane here, not in the constructor, puts off the cost of the engine until the
    // window is wanted.
    ensurePane();
    FormShow();
}

void TRes_Updata_Form::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // Minimising also sends a hide event, but a spontaneous one, and must not lose the current
    // page.
    if (!event->spontaneous())
        FormClose();
}

void TRes_Updata_Form::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    FormResize();
}

void TRes_Updata_Form::FormResize() {
    setColumnWidths();
}

// Runs at each new showing and again from Timer1Timer when a fetch succeeds. Without a finished
// list it only turns the download button off and fits the columns, leaving the table's rows alone.
void TRes_Updata_Form::FormShow() {
    DownLoad_Button->setEnabled(false);
    setColumnWidths();
    if (!catalog_ || !catalog_->Res_List_Ready)
        return;
    DownLoad_Button->setEnabled(true);
    setFlipHeader();
    fillTable();
}

// Keeps one entry in each address list for every catalog row, so a table row number indexes all
// three. Both lists are rebuilt together with the table.
void TRes_Updata_Form::fillTable() {
    const std::vector<tl::ResourceRow> rows = catalog_->rows();
    StringGrid->clearContents();
    // An empty catalog still shows one blank row. The address lists stay empty then, so
    // selectedResource rejects that row.
    StringGrid->setRowCount(std::max<int>(1, static_cast<int>(rows.size())));
    Res_Browse_Links.clear();
    Res_Download_Links.clear();
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const tl::ResourceRow& row = rows[static_cast<std::size_t>(r)];
        if (row.separator) {
            StringGrid->setItem(r, 0, cell(" "));
            // Separators get empty addresses to keep the numbering in step: for resource,
            // separator, resource the third row still finds its address at index 2.
            Res_Browse_Links << QString();
            Res_Download_Links << QString();
            continue;
        }
        StringGrid->setItem(r, 0, cell(row.description));
        StringGrid->setItem(r, 1, cell(row.version));
        StringGrid->setItem(r, 2, cell(row.updated));
        StringGrid->setItem(r, 3, cell(row.sizeMb));
        Res_Browse_Links << QString::fromStdString(row.browseAddress);
        Res_Download_Links << QString::fromStdString(row.downloadAddress);
    }
}

namespace {

// The words are filled in by position, so their order must match the fields of
// ResourceHeaderWords. They are fetched anew on each call, which lets setFlipHeader pick up a
// language change.
tl::ResourceHeaderWords headerWords() {
    const auto word = [](tl::Phrase p) { return p.text().toStdString(); };
    return {word(TL_PHRASE("TRes_Updata_Form", "获取最新资源成功...   共计：")),
            word(TL_PHRASE("TRes_Updata_Form", "条...     ")),
            word(TL_PHRASE("TRes_Updata_Form", "当前版本: ")),
            word(TL_PHRASE("TRes_Updata_Form", " , 最新版本: ")),
            word(TL_PHRASE("TRes_Updata_Form", "--> 单击隐藏 <--")),
            word(TL_PHRASE("TRes_Updata_Form", "--> 单击显示 <--"))};
}

} // namespace

// Without a catalog the header is built from a count of 0 and the versions 1.0 and 0.0. The
// panel's expanded state is passed in too, so the text has to be rebuilt whenever the panel opens
// or closes.
void TRes_Updata_Form::setFlipHeader() {
    const int count = catalog_ ? catalog_->Res_Count : 0;
    const float current = catalog_ ? catalog_->Res_Current_Version : 1.0f;
    const float latest = catalog_ ? catalog_->Res_Latest_Version : 0.0f;
    FlipPanel1->setHeaderText(
        QString::fromStdString(tl::resourceHeaderText(count, current, latest, FlipPanel1->expanded(), headerWords())));
}

void TRes_Updata_Form::FlipPanel1Change() {
    setFlipHeader();
}

// Each tick reads the catalog's two flags. Ready means success, loading without ready means wait
// for the next tick, and neither means the fetch failed. Both outcomes stop the timer.
void TRes_Updata_Form::Timer1Timer() {
    if (!catalog_)
        return;
    if (catalog_->Res_List_Ready) {
        Timer1->stop();
        tl::bindText(Get_Web_Button, TL_PHRASE("TRes_Updata_Form", "资源更新成功..."));
        // Fills the table through the same path as a new showing.
        FormShow();
    } else if (!catalog_->Res_List_Loading) {
        Timer1->stop();
        tl::bindText(Get_Web_Button, TL_PHRASE("TRes_Updata_Form", "资源更新失败..."));
        showGuide();
    }
}

// A click during a running fetch is ignored, so two fetches from this button do not overlap. While
// the ready flag is cleared, selectedResource returns -1, and the old rows still on screen cannot
// be opened.
void TRes_Updata_Form::Get_Web_ButtonClick() {
    if (!catalog_ || catalog_->Res_List_Loading)
        return;
    // A new fetch replaces the list: the poll waits for this one, not an earlier success.
    catalog_->Res_List_Ready = false;
    catalog_->setListAddress(QUrl(links_.resourceList));
    // Puts the normal caption back over the success or failure text of the previous fetch.
    tl::bindText(Get_Web_Button, TL_PHRASE("TRes_Updata_Form", "检查更新资源"));
    catalog_->fetch();
    // Started after fetch(), because a tick that finds neither flag set counts as a failure.
    Timer1->start();
}

int TRes_Updata_Form::selectedResource() const {
    if (!catalog_ || !catalog_->Res_List_Ready)
        return -1;
    // The current row can outlast its selection, so the item must also be selected. The range and
    // null checks come first because the blank row of an empty list has neither an address nor an
    // item.
    const int row = StringGrid->currentRow();
    if (row < 0 || row >= Res_Browse_Links.size() || !StringGrid->item(row, 0) ||
        !StringGrid->item(row, 0)->isSelected())
        return -1;
    if (Res_Browse_Links[row].isEmpty() && Res_Download_Links[row].isEmpty())
        return -1; // a separator row
    return row;
}

// Loads what the field holds after the change, so the address shown and the address requested
// agree.
void TRes_Updata_Form::openInEdit(const QString& address) {
    URLEdit1->setText(address);
    B_Get_Website(URLEdit1->text());
}

// Goes by the selection rather than the clicked cell, so separators and a list that is not ready
// are turned away by selectedResource.
void TRes_Updata_Form::StringGridDblClick() {
    const int row = selectedResource();
    if (row < 0)
        return;
    Web_Mode = 3;
    openInEdit(Res_Browse_Links[row]);
}

void TRes_Updata_Form::DownLoad_ButtonClick() {
    const int row = selectedResource();
    if (row < 0)
        return;
    openInEdit(Res_Download_Links[row]);
}

// The mode is set before the navigation, so the right-click filter already follows the new page
// when it loads. The busy indicator goes on at the click and is turned off by
// WebBrowserxDocumentComplete.
void TRes_Updata_Form::linkButton(int mode, const QString& address, bool showInEdit) {
    Web_Mode = mode;
    ProgressBar1->setEnabled(true);
    if (showInEdit)
        openInEdit(address);
    else
        B_Get_Website(address);
}

// Mode 1 is the one in which the filter swallows right clicks in the pane. The address is not put
// in the field, which keeps its earlier text.
void TRes_Updata_Form::MSG_ButtonClick() {
    linkButton(1, links_.messageBoard, false);
}
void TRes_Updata_Form::Res_Cloud_ButtonClick() {
    linkButton(2, links_.resourceCloud, true);
}
void TRes_Updata_Form::TB_ButtonClick() {
    linkButton(4, links_.webShop, true);
}
void TRes_Updata_Form::Tie_Button1Click() {
    linkButton(5, links_.forum, true);
}
void TRes_Updata_Form::HM_ButtonClick() {
    linkButton(6, links_.homePage, true);
}

// The pane is missing before the first showing and when there is no browser module.
void TRes_Updata_Form::Refresh_ButtonClick() {
    if (WebBrowserx)
        tl::browserModule()->reload(WebBrowserx);
}

// Sends the pane back to the resource cloud page on hiding, so the next showing does not start on
// the page left behind.
void TRes_Updata_Form::FormClose() {
    B_Get_Website(links_.resourceCloud);
}

// The address is copied into the call because the caller's string may be gone when it runs. With
// this window as context, Qt drops the call if the window is destroyed first. Queued requests run
// in the order they were made.
void TRes_Updata_Form::B_Get_Website(const QString& address) {
    QMetaObject::invokeMethod(
        this, [this, address] { navigateNow(address); }, Qt::QueuedConnection);
}

void TRes_Updata_Form::navigateNow(const QString& address) {
    if (!WebBrowserx) {
        // Only the latest address is kept; an earlier one still waiting is overwritten.
        pendingAddress_ = address;
        return;
    }
    // Accepts addresses as a user would type them, for instance without a scheme.
    tl::browserModule()->navigate(WebBrowserx, QUrl::fromUserInput(address));
}

// Does its work once and returns early at later showings. If there was no browser module, the next
// showing tries again.
void TRes_Updata_Form::ensurePane() {
    if (WebBrowserx)
        return;
    const tl::BrowserModuleApi* browser = tl::browserModule();
    if (!browser)
        return; // no module: the window keeps its buttons and shows no pages
    browser->prepare();
    // The callbacks hold a plain pointer to this window and lead load start, load end and
    // new-window requests to its handlers.
    WebBrowserx = browser->create(this, {[this] { WebBrowserxDownloadBegin(); },
                                         [this](bool ok) { WebBrowserxDocumentComplete(ok); },
                                         [this] { WebBrowserxNewWindow2(); }});
    QWidget* pane = browser->widget(WebBrowserx);
    paneHost_->addWidget(pane);
    rightClicks_ = new tl::RightClickFilter(
        pane, [this] { return Web_Mode == 1; }, this);
    // Installed on the application because mouse events may go to widgets inside the pane, which a
    // filter on the pane alone would not see.
    qApp->installEventFilter(rightClicks_);
    // Loads the address kept by navigateNow, then clears it so that pendingAddress() is empty once
    // the pane exists.
    if (!pendingAddress_.isEmpty()) {
        browser->navigate(WebBrowserx, QUrl::fromUserInput(pendingAddress_));
        pendingAddress_.clear();
    }
}

void TRes_Updata_Form::WebBrowserxDownloadBegin() {
    ProgressBar1->setEnabled(true);
}

// Any finished load turns the indicator off, failed or not. A failed load brings up the guide
// unless the pane's address is a local file.
void TRes_Updata_Form::WebBrowserxDocumentComplete(bool ok) {
    ProgressBar1->setEnabled(false);
    // Offline the pane would show the engine's error page: the guide inside the program is more use.
    // The guide goes in after the engine has finished with the failed load, not inside its signal.
    if (!ok && !tl::browserModule()->url(WebBrowserx).isLocalFile())
        QMetaObject::invokeMethod(this, &TRes_Updata_Form::showGuide, Qt::QueuedConnection);
}

// Does nothing without a pane, so the failure branch of Timer1Timer can call it at any time.
void TRes_Updata_Form::showGuide() {
    if (WebBrowserx)
        tl::browserModule()->showOwnPage(WebBrowserx, tl::userGuideHtml());
}

// Only turns the busy indicator on; this handler starts no navigation itself.
void TRes_Updata_Form::WebBrowserxNewWindow2() {
    ProgressBar1->setEnabled(true);
}
