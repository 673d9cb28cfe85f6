/*
 * Builds the bar of port controls, counters, coordinate readings and links along the main window,
 * and drops the less important panels when the bar is too narrow. The constructor creates the
 * widgets, ties captions and widths to the interface language, and puts them all in one row. After
 * that, event() runs fitRow() on each layout request or resize; fitRow() hides the groups in
 * givingWay_ in order and remembers them in yielded_, so it can bring them back without showing a
 * panel that its owner hid.
 */
#include "MainStatusBar.h"

#include "PortComboBox.h"
#include "Retranslation.h"
#include "StatusPanel.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace tl {

namespace {

void pointLink(QLabel* l, const QString& text, const QString& url) {
    // The two-string arg() fills both places in one pass, so a percent sequence in the address is
    // not taken for a placeholder. Escaping comes before the spaces are replaced, or the & of
    // &nbsp; would be escaped as well; &nbsp; keeps leading spaces, which rich text would drop.
    l->setText(QStringLiteral("<a style=\"color:#1a5fb4;text-decoration:none\" href=\"%1\">%2</a>")
                   .arg(url.toHtmlEscaped(), text.toHtmlEscaped().replace(QLatin1Char(' '), QStringLiteral("&nbsp;"))));
    // The tooltip is also where the address is kept: the language change handler in the
    // constructor reads it back from there.
    l->setToolTip(url);
}

QLabel* linkLabel(const char* name, const QString& text, const QString& url, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    pointLink(l, text, url);
    l->setOpenExternalLinks(true); // opens the address in the default browser
    return l;
}

// Kept as a phrase and turned into text at each use, so it follows the language; the maker's text
// is the same in every language.
const Phrase kShopLinkText = TL_PHRASE("tl::MainStatusBar", "    官方淘宝店铺");
const QString kMakerLinkText = QStringLiteral("    Orbvex");

template <typename W> W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

/// The width a panel takes in the row: its fixed width, else what its content asks for.
int rowWidth(const QWidget* w) {
    // setFixedWidth() makes both limits equal, so the baud box counts as 76 whatever its size hint
    // says.
    if (w->minimumWidth() == w->maximumWidth())
        return w->minimumWidth();
    return std::max({w->sizeHint().width(), w->minimumSizeHint().width(), w->minimumWidth()});
}

/// A panel as wide as `widthText` in the language shown; its text is set by its owner.
StatusPanel* sizedPanel(Phrase text, Phrase widthText, const char* name, QWidget* parent) {
    // The width comes from a sample text rather than the current one: " R：00000000" leaves room
    // for eight digits, so the row does not shift as the counter grows.
    auto* panel = named(new StatusPanel(text.text(), widthText.text(), parent), name);
    Retranslation::instance().onChange(
        panel, [panel, widthText] { panel->setWidthText(widthText.text()); }, "width");
    return panel;
}

/// A panel whose text and width follow the language.
StatusPanel* captionPanel(Phrase text, const char* name, QWidget* parent) {
    StatusPanel* panel = sizedPanel(text, text, name, parent);
    Retranslation::instance().bind(
        panel, text, [panel](const QString& t) { panel->setText(t); }, "text");
    return panel;
}

} // namespace

MainStatusBar::MainStatusBar(const QString& shopUrl, const QString& makerUrl, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("StatusBar"));
    setFixedHeight(kHeight);
    setAutoFillBackground(true);
    auto* row = new QHBoxLayout(this);
    // Margins and spacing must stay zero: fitRow() adds up panel widths alone and would otherwise
    // find room that is not there.
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    Port_Status_Label = captionPanel(TL_PHRASE("tl::MainStatusBar", " 端口未开启 "), "Port_Status_Label", this);
    Port_Status_Label->setTextColor(Qt::red);
    spSkinStatusPanel1 = captionPanel(TL_PHRASE("tl::MainStatusBar", " 选择波特率："), "spSkinStatusPanel1", this);
    Baud_ComboBox = named(new QComboBox(this), "Baud_ComboBox");
    Baud_ComboBox->addItems({QStringLiteral("4800"), QStringLiteral("9600"), QStringLiteral("19200"),
                             QStringLiteral("38400"), QStringLiteral("57600"), QStringLiteral("115200"),
                             QStringLiteral("128000"), QStringLiteral("256000")});
    // Counting from 0, index 6 is 128000; inserting a rate before it changes the default.
    Baud_ComboBox->setCurrentIndex(6);
    Baud_ComboBox->setFixedWidth(76);
    spSkinStatusPanel3 = captionPanel(TL_PHRASE("tl::MainStatusBar", " 选择端口号："), "spSkinStatusPanel3", this);
    auto* ports = named(new PortComboBox(this), "Chose_COM_Port_BOX");
    ports->setFixedWidth(140);
    ports->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Passed on as the bar's own signal, so a listener can renew the port list just before it
    // opens.
    connect(ports, &PortComboBox::aboutToShowPopup, this, &MainStatusBar::portListAboutToOpen);
    Chose_COM_Port_BOX = ports;
    Link_Address_Edit = named(new QLineEdit(this), "Link_Address_Edit");
    Link_Address_Edit->setFixedWidth(220);
    Retranslation::instance().bind(
        Link_Address_Edit, TL_PHRASE("tl::MainStatusBar", "地址"),
        [edit = Link_Address_Edit](const QString& t) { edit->setAccessibleName(t); }, "accessibleName");
    // Starts hidden and then takes no room in the row; its place after the port box is kept for
    // when it is shown.
    Link_Address_Edit->hide();
    Format_ComboBox = named(new QComboBox(this), "Format_ComboBox");
    Format_ComboBox->setFixedWidth(70);
    // No caption beside it in the designed bar: the tooltip and a screen reader say what "Auto" chooses.
    Retranslation::instance().bind(
        Format_ComboBox, TL_PHRASE("tl::MainStatusBar", "数据格式"),
        [box = Format_ComboBox](const QString& t) {
            box->setAccessibleName(t);
            box->setToolTip(t);
        },
        "accessibleName");
    Open_Port_Button = named(new QPushButton(this), "Open_Port_Button");
    bindText(Open_Port_Button, TL_PHRASE("tl::PortControls", "打开端口"));
    Open_Port_Button->setFixedWidth(72);
    Rcv_Count_Label = sizedPanel(TL_PHRASE("tl::MainStatusBar", " R：0"),
                                 TL_PHRASE("tl::MainStatusBar", " R：00000000"), "Rcv_Count_Label", this);
    Fps_Count_Label = sizedPanel(TL_PHRASE("tl::MainStatusBar", " FPS：0"),
                                 TL_PHRASE("tl::MainStatusBar", " FPS：00000"), "Fps_Count_Label", this);
    Fps_Count_Label->setGrowsToFit(true); // a load counts frames by the hundred thousand
    spSkinStatusPanel4 = named(new QWidget(this), "spSkinStatusPanel4");
    spSkinStatusPanel4->setFixedWidth(1);
    spSkinStatusPanel4->setStyleSheet(QStringLiteral("background:#808080;"));
    spSkinStatusPanel4->setAttribute(Qt::WA_StyledBackground);

    // A latching button: a click presses it, a click never releases it (the group may not be left
    // with every button up); only the pause command releases it.
    Pause_All_Button = named(new QToolButton(this), "Pause_All_Button");
    bindText(Pause_All_Button, TL_PHRASE("tl::MainStatusBar", "暂停更新"));
    Pause_All_Button->setCheckable(true);
    Pause_All_Button->setAutoRaise(true);
    Paused_Drop_Label = sizedPanel(TL_PHRASE("tl::MainStatusBar", " 暂停丢弃：0"),
                                   TL_PHRASE("tl::MainStatusBar", " 暂停丢弃：0000000"), "Paused_Drop_Label", this);
    Paused_Drop_Label->setVisible(false);
    // An exclusive group with one member is what latches the button.
    // FormDataHost::setPauseButton() has to lift the exclusivity to release it.
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    group->addButton(Pause_All_Button, 1);

    Current_X_data_Show = sizedPanel(TL_PHRASE("tl::MainStatusBar", " X：0.0"),
                                     TL_PHRASE("tl::MainStatusBar", " X：-0000.00"), "Current_X_data_Show", this);
    Current_Y_data_Show = sizedPanel(TL_PHRASE("tl::MainStatusBar", " Y：0.0"),
                                     TL_PHRASE("tl::MainStatusBar", " Y：-0000.00"), "Current_Y_data_Show", this);
    // Unlike the counters, these two also have their text bound. A language change therefore puts
    // the reading back to 0.0 in the new wording until the next value is set.
    for (auto [panel, text] : {std::pair{Current_X_data_Show, TL_PHRASE("tl::MainStatusBar", " X：0.0")},
                               std::pair{Current_Y_data_Show, TL_PHRASE("tl::MainStatusBar", " Y：0.0")}})
        Retranslation::instance().bind(
            panel, text, [panel](const QString& t) { panel->setText(t); }, "text");
    // Not in the group above, so a click both presses and releases it.
    OnTop_Button = named(new QToolButton(this), "OnTop_Button");
    bindText(OnTop_Button, TL_PHRASE("tl::MainStatusBar", " 窗口置顶"));
    OnTop_Button->setCheckable(true);
    OnTop_Button->setAutoRaise(true);
    URLLabel2 = linkLabel("URLLabel2", kMakerLinkText, makerUrl, this);
    spSkinStatusPanel7 = named(new StatusPanel(QStringLiteral(" "), QStringLiteral(" "), this), "spSkinStatusPanel7");
    URLLabel1 = linkLabel("URLLabel1", kShopLinkText.text(), shopUrl, this);
    // Rebuilds the whole link, since the caption is embedded in its HTML, and takes the address
    // from the tooltip, so one set later by setLinks() is kept.
    Retranslation::instance().onChange(
        URLLabel1, [label = URLLabel1] { pointLink(label, kShopLinkText.text(), label->toolTip()); }, "text");

    // The list gives the order from left to right. fitRow() counts only widgets that are in this
    // layout, so a panel left out of it would not be measured.
    for (QWidget* w : std::initializer_list<QWidget*>{
             Port_Status_Label, spSkinStatusPanel1, Baud_ComboBox, spSkinStatusPanel3, Chose_COM_Port_BOX,
             Link_Address_Edit, Format_ComboBox, Open_Port_Button, Rcv_Count_Label, Fps_Count_Label, spSkinStatusPanel4,
             Pause_All_Button, Paused_Drop_Label, Current_X_data_Show, Current_Y_data_Show, OnTop_Button, URLLabel2,
             spSkinStatusPanel7, URLLabel1})
        row->addWidget(w);
    row->addStretch(1);
    for (QWidget* w : {static_cast<QWidget*>(Baud_ComboBox), static_cast<QWidget*>(Chose_COM_Port_BOX),
                       static_cast<QWidget*>(Link_Address_Edit), static_cast<QWidget*>(Format_ComboBox),
                       static_cast<QWidget*>(Open_Port_Button)})
        w->setFixedHeight(kHeight);
    // The format box goes last, and only when the temporary panels need its room too (trigger on and paused).
    givingWay_ = {{URLLabel2, spSkinStatusPanel7}, {spSkinStatusPanel1}, {spSkinStatusPanel3}, {Format_ComboBox}};
}

// Hiding or showing a panel in fitRow() asks for a layout again and leads back here; this ends
// because a repeated fit finds nothing to change.
bool MainStatusBar::event(QEvent* e) {
    // A panel shown, hidden or widened asks for a new layout; so does a new width of the bar.
    if (e->type() == QEvent::LayoutRequest || e->type() == QEvent::Resize)
        fitRow();
    return QWidget::event(e);
}

// Starts from the width needed with every yielded panel back in place, so the result does not
// depend on what is hidden now and cannot flicker between two states. With 1000 available and 1090
// needed, a first group of 100 is hidden, which leaves 990, and the later groups stay. When the
// bar widens, the groups return in reverse order.
void MainStatusBar::fitRow() {
    const auto givesWay = [this](const QWidget* w) {
        for (const auto& group : givingWay_)
            if (std::find(group.begin(), group.end(), w) != group.end())
                return true;
        return false;
    };
    // A giving-way panel hidden by its owner (not by this fit) stays hidden and takes no room.
    const auto present = [this](const QWidget* w) { return !w->isHidden() || yielded_.contains(w); };
    int needed = 0;
    // isHidden() tells whether the widget itself was hidden, not whether it is on screen, so the
    // sum is also right before the window is shown. A hidden widget that retains its size still
    // takes room.
    for (const QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if ((!w->isHidden() || w->sizePolicy().retainSizeWhenHidden()) && !givesWay(w) && layout()->indexOf(w) >= 0)
            needed += rowWidth(w);
    for (const auto& group : givingWay_)
        for (const QWidget* w : group)
            if (present(w))
                needed += rowWidth(w);
    const int available = contentsRect().width();
    for (const auto& group : givingWay_) {
        // Decided once per group, so its members go together even if hiding the first alone would
        // be enough.
        const bool hide = needed > available;
        for (QWidget* w : group) {
            if (!present(w))
                continue;
            if (hide) {
                needed -= rowWidth(w);
                // Recorded before the panel is hidden, so that present() still counts it in the
                // next fit.
                yielded_.insert(w);
            } else {
                yielded_.remove(w);
            }
            // Touches the widget only on a real change, which keeps a settled row from asking for
            // further layouts.
            if (w->isHidden() != hide)
                w->setHidden(hide);
        }
    }
}

void MainStatusBar::setLinks(const QString& shopUrl, const QString& makerUrl) {
    // Renews the tooltip along with the link, so the next language change keeps the new address.
    pointLink(URLLabel1, kShopLinkText.text(), shopUrl);
    pointLink(URLLabel2, kMakerLinkText, makerUrl);
}

} // namespace tl
