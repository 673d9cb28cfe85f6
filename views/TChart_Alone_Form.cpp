/*
 * Shows ten channels as a bar chart above a panel of ten small plots. Each sample enters through
 * takeSample(), which updates the bars and then the plots unless a menu item pauses them; drawing
 * waits for refreshView(), which gives every plot the same X range. With a main chart present, a
 * plot refers to the point in that chart's model where it can and otherwise stores the value
 * itself. Samples are taken only between the show event and the close event, and closing keeps the
 * data already collected.
 */
#include "TChart_Alone_Form.h"

#include "Retranslation.h"

#include "ChannelBarChart.h"
#include "ChannelBarSeries.h"
#include "ChannelPlot.h"
#include "ChannelTitles.h"
#include "DialogPlacement.h"
#include "MessageSeam.h"
#include "RowLayout.h"
#include "SampleModel.h"
#include "ScopeChart.h"
#include "TSet_Sub_Chart_Labels_Form.h"
#include "TracePlottable.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QVBoxLayout>

#include <vector>

TChart_Alone_Form::TChart_Alone_Form(TSet_Sub_Chart_Labels_Form* titlesDialog, tl::ChannelTitleStore* store,
                                     const tl::ScopeChart* mainChart, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint),
      Set_Sub_Chart_Labels_Form(titlesDialog), mainChart_(mainChart) {
    // The order matters: the menu is attached to the charts made by buildWindow(), and
    // FormCreate() uses the plots, the bar series and the menu's window as finished objects.
    buildWindow();
    buildMenu();
    FormCreate(store);
}

TChart_Alone_Form::~TChart_Alone_Form() = default;

void TChart_Alone_Form::buildWindow() {
    setObjectName(QStringLiteral("Chart_Alone_Form"));
    tl::bindWindowTitle(this, TL_PHRASE("TChart_Alone_Form", "通道独立显示"));
    resize(kClientWidth, kClientHeight);
    setAutoFillBackground(true);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor(32, 32, 32));
    setPalette(dark);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(5);
    Splitter1->setChildrenCollapsible(false);
    column->addWidget(Splitter1);

    Chart_ST = new tl::ChannelBarChart(Splitter1);
    Chart_ST->setMinimumHeight(1);
    Series1 = Chart_ST->series();
    connect(Chart_ST, &tl::ChannelBarChart::doubleClicked, this, &TChart_Alone_Form::Chart_STDblClick);

    Chart_Panel_A = new QWidget(Splitter1);
    Chart_Panel_A->setObjectName(QStringLiteral("Chart_Panel_A"));
    Chart_Panel_A->setMinimumHeight(1);
    // The rows have no layout manager. The filter catches the panel's resize events so that
    // Chart_Panel_AResize() can place rows and plots by hand.
    Chart_Panel_A->installEventFilter(this);
    static const char* const rowNames[5] = {"Panel_B", "Panel_C", "Panel_D", "Panel_E", "Panel_A"};
    for (int r = 0; r < 5; ++r) {
        auto* row = new QWidget(Chart_Panel_A);
        row->setObjectName(QString::fromLatin1(rowNames[r]));
        rows_[std::size_t(r)] = row;
        for (int side = 0; side < 2; ++side) {
            // Channels run left to right, then down: row 0 holds 1 and 2, row 4 holds 9 and 10.
            // Chart_Panel_AResize() relies on the same numbering.
            const int channel = 2 * r + side + 1;
            plots_[std::size_t(channel - 1)] = new tl::ChannelPlot(channel, row);
        }
    }
    Splitter1->addWidget(Chart_ST);
    Splitter1->addWidget(Chart_Panel_A);
    // The plot area keeps its height when the window grows; the histogram takes the rest.
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    Splitter1->setSizes({kBarChartHeight, kPlotAreaHeight});
}

void TChart_Alone_Form::buildMenu() {
    Sub_Chart_PopupMenu = new QMenu(this);
    Sub_Chart_PopupMenu->setObjectName(QStringLiteral("Sub_Chart_PopupMenu"));
    auto item = [this](const char* name, tl::Phrase caption, bool checkable) {
        QAction* a = Sub_Chart_PopupMenu->addAction(QString());
        tl::bindText(a, caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(checkable);
        return a;
    };
    Sub_Chart_Pause_Item = item("Sub_Chart_Pause_Item", TL_PHRASE("TChart_Alone_Form", "暂停更新"), true);
    Sub_Series_Pause_Item = item("Sub_Series_Pause_Item", TL_PHRASE("TChart_Alone_Form", "暂停各通道更新"), true);
    Bar_Pause_Item = item("Bar_Pause_Item", TL_PHRASE("TChart_Alone_Form", "暂停直方图更新"), true);
    Sub_Chart_PopupMenu->addSeparator()->setObjectName(QStringLiteral("N3"));
    Show_Sub_Chart_Set_Item = item("Show_Sub_Chart_Set_Item", TL_PHRASE("TChart_Alone_Form", "通道标题设置"), false);
    Sub_Chart_PopupMenu->addSeparator()->setObjectName(QStringLiteral("N2"));
    Clear_All_Sub_Chart_Item = item("Clear_All_Sub_Chart_Item", TL_PHRASE("TChart_Alone_Form", "清空图表"), false);
    // The plots and the bar chart keep mouse events to themselves (QCustomPlot sets
    // WA_NoMousePropagation), so a right-click over them asks for the window's menu directly.
    std::vector<QWidget*> charts(plots_.begin(), plots_.end());
    charts.push_back(Chart_ST);
    for (QWidget* chart : charts) {
        chart->setContextMenuPolicy(Qt::CustomContextMenu);
        // The signal gives the position in the chart's own coordinates, while popup() needs screen
        // coordinates.
        connect(chart, &QWidget::customContextMenuRequested, this,
                [this, chart](QPoint at) { Sub_Chart_PopupMenu->popup(chart->mapToGlobal(at)); });
    }
    connect(Show_Sub_Chart_Set_Item, &QAction::triggered, this, &TChart_Alone_Form::Show_Sub_Chart_Set_ItemClick);
    connect(Clear_All_Sub_Chart_Item, &QAction::triggered, this, &TChart_Alone_Form::Clear_All_Sub_Chart_ItemClick);
}

// Channels count from 1 here and series from 0 in the main chart. With a main chart the colour is
// that of its pen at the moment of the call; without one the static default is used.
QColor TChart_Alone_Form::traceColour(int channel) const {
    if (mainChart_)
        return mainChart_->series(channel - 1)->pen().color();
    return tl::ScopeChart::traceColor(channel - 1);
}

void TChart_Alone_Form::FormCreate(tl::ChannelTitleStore* store) {
    // 1. titles: stored ones are taken, missing ones written with the design values
    tl::ChannelTitleArray titles;
    for (int c = 1; c <= 10; ++c)
        titles[std::size_t(c - 1)] = tl::defaultTitle(c);
    titles = tl::loadTitles(store, titles);
    for (int c = 1; c <= 10; ++c)
        Plot(c)->setTitle(titles[std::size_t(c - 1)]);
    if (Set_Sub_Chart_Labels_Form) {
        // Both callbacks capture this form, so they may be called only while it exists.
        Set_Sub_Chart_Labels_Form->bindPlots([this](int c, const QString& t) { Plot(c)->setTitle(t); },
                                             [this](int c) { return Plot(c)->title(); }, store);
        for (int c = 1; c <= 10; ++c)
            Set_Sub_Chart_Labels_Form->LabeledEdit(c)->setText(titles[std::size_t(c - 1)]);
    }
    // 2. colours of the data channels, taken once
    for (int c = 1; c <= 10; ++c)
        Plot(c)->setTraceColour(traceColour(c));
    // 3., 4.
    Sub_Chart_Showing = false;
    // Also builds the first set of bars, so it must come after the series exists.
    All_Sub_Chart_Clear();
}

void TChart_Alone_Form::showView() {
    if (isHidden())
        tl::centreOnParent(*this);
    show();
    raise();
    activateWindow();
}

void TChart_Alone_Form::takeSample(std::int32_t n, const std::array<float, 10>& values) {
    Sub_Chart_Updata(n, values);
}

// The pauses are nested: the first item stops everything, the other two stop only the bars or only
// the plots. Samples skipped by a pause are not made up for later.
void TChart_Alone_Form::Sub_Chart_Updata(std::int32_t n, const std::array<float, 10>& values) {
    if (!Sub_Chart_Showing || Sub_Chart_Pause_Item->isChecked())
        return;
    if (!Bar_Pause_Item->isChecked()) {
        for (int k = 0; k < 10; ++k)
            Series1->setValue(k, double(values[std::size_t(k)]));
        Chart_ST->markDirty();
    }
    if (Sub_Series_Pause_Item->isChecked())
        return;
    // follow() comes first, then take() covers an index the window does not reach. After a reset
    // from 200 to 1, follow(1) leaves [150, 200] and take(1) widens it to [1, 200]; at 51 follow()
    // sets [1, 51].
    xAxis_.follow(n);
    xAxis_.take(n);
    // Without a model to refer to, each plot has to store its own values.
    if (!mainChart_) {
        for (int c = 1; c <= 10; ++c)
            Plot(c)->append(n, values[std::size_t(c - 1)]);
        return;
    }
    // The main window appended the sample to the model just before: a trace that grew since the last
    // sample taken and ends with label n carries it; the others repeat their slot.
    const tl::SampleModel& model = mainChart_->model();
    // Sizes remembered from another generation mean nothing now. Kept, they would stop a refilled
    // trace from counting as grown until it passed its old length.
    if (model.generation() != seenGeneration_) {
        seenGeneration_ = model.generation();
        seenSize_.fill(0);
    }
    for (int c = 1; c <= 10; ++c) {
        const tl::TraceStore& trace = model.trace(c - 1);
        const std::size_t size = trace.size();
        std::size_t& seen = seenSize_[std::size_t(c - 1)];
        // With seen = 40 and size = 41, point 40 is taken by reference if its label is n. Testing
        // for growth first also ensures that size is at least 1, so size - 1 cannot wrap. The
        // label test matters after a pause, when a trace may have grown by points that belong to
        // earlier samples.
        if (size > seen && trace.label(size - 1) == n)
            Plot(c)->take(n, trace, size - 1);
        else
            Plot(c)->append(n, values[std::size_t(c - 1)]);
        // Updated on both paths, so a point whose label did not match is not considered again for
        // a later sample.
        seen = size;
    }
}

// Sums the ten plots only; the bar chart is not counted.
std::size_t TChart_Alone_Form::memoryBytes() const {
    std::size_t bytes = 0;
    for (const tl::ChannelPlot* plot : plots_)
        bytes += plot->memoryBytes();
    return bytes;
}

// The pause items are not checked here, so a paused window still refreshes with the data it has.
void TChart_Alone_Form::refreshView() {
    if (!Sub_Chart_Showing)
        return;
    Chart_ST->refresh();
    for (tl::ChannelPlot* plot : plots_)
        plot->refresh(xAxis_.range());
}

void TChart_Alone_Form::mainChartCleared() {
    All_Sub_Chart_Clear();
}

// Rebuilds the ten bars at zero with the default titles and the current trace colours. The plots
// lose their data but not their titles. seenSize_ is left alone, since clearing this window does
// not change the model.
void TChart_Alone_Form::All_Sub_Chart_Clear() {
    Series1->clearBars();
    for (int c = 1; c <= 10; ++c)
        Series1->addBar(0.0, tl::defaultTitle(c), traceColour(c));
    Chart_ST->barsRebuilt();
    xAxis_.clear();
    for (tl::ChannelPlot* plot : plots_)
        plot->clearData();
}

// For a panel of 803 x 601 the rows are 120 high and start at 1, 121, 241, 361 and 481. Half the
// width is 401.5, so the odd plot gets 401 and the even one 402, starting at x = 401, and together
// they fill the row.
void TChart_Alone_Form::Chart_Panel_AResize() {
    const tl::RowGeometry g = tl::rowGeometry(Chart_Panel_A->width(), Chart_Panel_A->height());
    for (int r = 0; r < 5; ++r) {
        QWidget* row = rows_[std::size_t(r)];
        row->setGeometry(0, tl::rowTop(r, Chart_Panel_A->height(), g.rowHeight), Chart_Panel_A->width(), g.rowHeight);
        Plot(2 * r + 1)->setGeometry(0, 0, g.oddWidth, g.rowHeight);
        Plot(2 * r + 2)->setGeometry(row->width() - g.evenWidth, 0, g.evenWidth, g.rowHeight);
    }
}

// Refreshes at once instead of waiting for the next display tick, so the marks respond to the
// double click directly.
void TChart_Alone_Form::Chart_STDblClick() {
    Series1->setMarksVisible(!Series1->marksVisible());
    Chart_ST->markDirty();
    Chart_ST->refresh();
}

// exec() blocks until the dialog is closed; without a dialog the menu item does nothing.
void TChart_Alone_Form::Show_Sub_Chart_Set_ItemClick() {
    if (Set_Sub_Chart_Labels_Form) {
        tl::centreOnParent(*Set_Sub_Chart_Labels_Form);
        Set_Sub_Chart_Labels_Form->exec();
    }
}

void TChart_Alone_Form::Clear_All_Sub_Chart_ItemClick() {
    All_Sub_Chart_Clear();
}

void TChart_Alone_Form::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    FormShow();
}

void TChart_Alone_Form::closeEvent(QCloseEvent* e) {
    FormClose();
    e->accept();
}

void TChart_Alone_Form::contextMenuEvent(QContextMenuEvent* e) {
    Sub_Chart_PopupMenu->popup(e->globalPos());
}

// Only observes the resize: the event is passed on, so the panel still handles it itself.
bool TChart_Alone_Form::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Chart_Panel_A && e->type() == QEvent::Resize)
        Chart_Panel_AResize();
    return QWidget::eventFilter(watched, e);
}

void TChart_Alone_Form::FormShow() {
    Sub_Chart_Showing = true;
}

// Reached only through the close event; a plain hide() would leave the flag set and samples would
// still be taken.
void TChart_Alone_Form::FormClose() {
    Sub_Chart_Showing = false;
}
