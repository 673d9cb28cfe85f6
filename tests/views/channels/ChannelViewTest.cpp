// The independent channel view in a real main window: menu, open flag, the per-frame step and clears.
#include "ChannelViewFixture.h"

#include "MainStatusBar.h"
#include "ScopeChart.h"
#include "StatusPanel.h"

#include <QApplication>
#include <QMenu>
#include <QSplitter>
#include <QTest>

namespace {

TEST_F(ChannelViewTest, MenuItemOpensTheWindowWithItsMenu) {
    QAction* item = form->mainMenus()->Channel_Alone_Item;
    EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(item->text(), QStringLiteral("通道独立"));
    EXPECT_TRUE(form->mainMenus()->Extensions_Menu->actions().contains(item)) << "in 扩展功能";
    EXPECT_FALSE(view->viewShowing());
    item->trigger();
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->viewShowing());
    EXPECT_EQ(view->windowTitle(), QStringLiteral("通道独立显示"));
    EXPECT_EQ(view->size(), QSize(784, 482));
    EXPECT_TRUE(view->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(view->Splitter1->handleWidth(), 5);
    // The bar chart is the upper part and the plot area the lower. With the 5 px handle they fill
    // the window's height: 131 + 5 + 346 = 482.
    EXPECT_EQ(view->Splitter1->sizes(), (QList<int>{131, 346}));
    QStringList captions;
    for (QAction* a : view->Sub_Chart_PopupMenu->actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // Separators were turned into "-", so this one comparison checks captions, order and the
    // places of the separators.
    EXPECT_EQ(captions,
              (QStringList{"暂停更新", "暂停各通道更新", "暂停直方图更新", "-", "通道标题设置", "-", "清空图表"}));
    for (QAction* a : {view->Sub_Chart_Pause_Item, view->Sub_Series_Pause_Item, view->Bar_Pause_Item}) {
        EXPECT_TRUE(a->isCheckable());
        EXPECT_FALSE(a->isChecked());
    }
    view->close();
    EXPECT_FALSE(view->viewShowing());
    EXPECT_TRUE(view->isHidden());
}

// Sample indices start at 1 but the fixture's frame counter at 0, so sample n carries 100 * c + n
// - 1 on channel c. The last sample taken before the close is number 8, hence 207 on channel 2;
// the last of all is number 13, hence 312 on channel 3 and 1012 on channel 10.
TEST_F(ChannelViewTest, ClosedViewIsUntouchedAndReopeningLeavesAGap) {
    feedFrames(3);
    EXPECT_EQ(plot(1).pointCount(), 0u);
    EXPECT_EQ(bar(1), 0.0);
    view->showView();
    feedFrames(5); // samples 4 … 8
    view->close();
    feedFrames(3); // 9 … 11 not taken
    EXPECT_EQ(bar(2), 207.0) << "bars keep the last value taken";
    view->showView();
    feedFrames(2); // 12, 13
    for (int c = 1; c <= 10; ++c) {
        EXPECT_EQ(keys(c), (std::vector<double>{4, 5, 6, 7, 8, 12, 13})) << "channel " << c;
        // The jump from index 8 to 12 starts a second run, so no line is drawn across the samples
        // missed while closed.
        EXPECT_EQ(plot(c).runs().size(), 2u);
    }
    EXPECT_EQ(values(3).back(), 312.0f);
    EXPECT_EQ(bar(10), 1012.0);
}

struct WindowCase {
    int frames;
    double lo, hi;
};

class XWindow : public ChannelViewTest, public ::testing::WithParamInterface<WindowCase> {};

// The window spans 50 indices and stands at [0, 50] until the newest index n passes 50; from then
// on it is [n - 50, n]. The cases sit on both sides of that step: 50 gives [0, 50], 51 gives [1,
// 51] and 300 gives [250, 300].
TEST_P(XWindow, EveryPlotShowsTheWindowAfterARefresh) {
    view->showView();
    feedFrames(GetParam().frames);
    view->refreshView();
    for (int c = 1; c <= 10; ++c) {
        EXPECT_DOUBLE_EQ(plot(c).xAxis->range().lower, GetParam().lo) << "channel " << c;
        EXPECT_DOUBLE_EQ(plot(c).xAxis->range().upper, GetParam().hi);
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, XWindow,
                         ::testing::Values(WindowCase{0, 0, 50}, WindowCase{1, 0, 50}, WindowCase{50, 0, 50},
                                           WindowCase{51, 1, 51}, WindowCase{52, 2, 52}, WindowCase{300, 250, 300}));

// The first three flags are the items clicked, the last two the expected outcome. Plots move
// unless all or series is set, bars move unless all or bars is set, so the first item acts like
// the other two together.
struct PauseCase {
    bool all, series, bars;
    bool plotsMove, barsMove;
};

class PauseItems : public ChannelViewTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PauseItems, FreezeWhatTheyName) {
    const PauseCase& p = GetParam();
    view->showView();
    feedFrames(2);
    // the items toggle their own tick when clicked
    if (p.all)
        view->Sub_Chart_Pause_Item->trigger();
    if (p.series)
        view->Sub_Series_Pause_Item->trigger();
    if (p.bars)
        view->Bar_Pause_Item->trigger();
    EXPECT_EQ(view->Sub_Chart_Pause_Item->isChecked(), p.all);
    feedFrames(3);
    // Two samples come before the pause and three after it, so a moving plot holds 5 points and a
    // frozen one 2. On channel 5 the second sample carries 501 and the fifth 504, which are the
    // frozen and the moving bar values.
    EXPECT_EQ(plot(5).pointCount(), p.plotsMove ? 5u : 2u);
    EXPECT_EQ(bar(5), p.barsMove ? 504.0 : 501.0);
    EXPECT_EQ(form->sampleIndex(), 5) << "the main chart goes on";
}

INSTANTIATE_TEST_SUITE_P(Items, PauseItems,
                         ::testing::Values(PauseCase{false, false, false, true, true},
                                           PauseCase{false, false, true, true, false}, // bars freeze
                                           PauseCase{false, true, false, false, true}, // plots freeze
                                           PauseCase{true, false, false, false, false},
                                           PauseCase{false, true, true, false, false}));

// Samples 3 and 4 arrive during the pause and are not made up for afterwards: the plot goes on
// with sample 5 at its true index, not at 3.
TEST_F(ChannelViewTest, PausedPlotsResumeWithAGapWhileTheBarsWentOn) {
    view->showView();
    feedFrames(2);
    view->Sub_Series_Pause_Item->trigger();
    feedFrames(2);
    view->Sub_Series_Pause_Item->trigger();
    EXPECT_FALSE(view->Sub_Series_Pause_Item->isChecked());
    feedFrames(1);
    EXPECT_EQ(keys(1), (std::vector<double>{1, 2, 5}));
}

TEST_F(ChannelViewTest, AThreeChannelFrameStillFeedsAllTenPlots) {
    view->showView();
    // A full sample comes first so that channels 4 to 10 have known values to repeat when the
    // three-channel frame leaves them out.
    feedLoaded({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    feed({-1, -2, -3});
    for (int c = 1; c <= 10; ++c) {
        ASSERT_EQ(plot(c).pointCount(), 2u) << "channel " << c;
        EXPECT_EQ(keys(c), (std::vector<double>{1, 2}));
        EXPECT_EQ(values(c)[1], c <= 3 ? float(-c) : float(c)) << "channels 4 to 10 repeat their last values";
        EXPECT_EQ(bar(c), c <= 3 ? double(-c) : double(c));
    }
}

TEST_F(ChannelViewTest, ClearingTheMainChartEmptiesTheViewAndRebuildsTheBars) {
    view->showView();
    // Eighty frames push the window past its starting place, so finding [0, 50] after the clear
    // proves it was reset and had not simply stayed there.
    feedFrames(80);
    view->Chart_STDblClick(); // value marks on; a clear does not turn them off
    form->Clear_Chart_ItemClick();
    EXPECT_EQ(form->sampleIndex(), 0);
    // An assertion that ends the test, because the loop below reads bars 0 to 9 by index.
    ASSERT_EQ(view->Series1->count(), 10);
    for (int c = 1; c <= 10; ++c) {
        EXPECT_EQ(plot(c).pointCount(), 0u);
        EXPECT_TRUE(plot(c).runs().empty());
        EXPECT_EQ(plot(c).valueRange(), (tl::TrackedRange{0, 0}));
        const tl::ChannelBarSeries::Bar& b = view->Series1->bar(c - 1);
        EXPECT_EQ(b.value, 0.0);
        EXPECT_EQ(b.label, QStringLiteral("CH%1").arg(c));
        // The rebuilt bars must match the pens of the main chart's series, so a channel has the
        // same colour in both windows.
        EXPECT_EQ(b.colour, form->chart()->series(c - 1)->pen().color());
    }
    EXPECT_EQ(view->sampleAxis().range(), (tl::TrackedRange{0, 50}));
    EXPECT_TRUE(view->Series1->marksVisible());
    feedFrames(1);
    EXPECT_EQ(keys(1), (std::vector<double>{1}));
}

TEST_F(ChannelViewTest, ItsOwnClearItemEmptiesOnlyTheView) {
    view->showView();
    feedFrames(4);
    view->Clear_All_Sub_Chart_Item->trigger();
    EXPECT_EQ(plot(2).pointCount(), 0u);
    EXPECT_EQ(bar(2), 0.0);
    EXPECT_EQ(form->sampleIndex(), 4);
    // Traces in the model count from 0, so trace 0 belongs to plot 1. Its four samples must
    // outlive the view's own clear, since the plots merely read from the model.
    EXPECT_EQ(form->model().trace(0).size(), 4u);
}

// After 60 frames the window is [10, 60]. The reset keeps those points, and the next three samples
// get indices 1 to 3, so the lower end drops to 1 while the upper stays at 60. With 48 more frames
// the index reaches 3 + 48 = 51 and the window becomes [51 - 50, 51].
TEST_F(ChannelViewTest, ResettingTheIndexAloneKeepsThePlots) {
    view->showView();
    feedFrames(60);
    form->Rcv_Count_LabelDblClick();
    feedFrames(3);
    EXPECT_EQ(plot(1).pointCount(), 63u);
    ASSERT_EQ(plot(1).runs().size(), 2u);
    EXPECT_EQ(plot(1).runs()[1]->keyOffset(), 1.0) << "new points start again at X = 1";
    EXPECT_EQ(view->sampleAxis().range(), (tl::TrackedRange{1, 60})) << "the window takes in the new points";
    feedFrames(48); // index 51
    EXPECT_EQ(view->sampleAxis().range(), (tl::TrackedRange{1, 51})) << "and follows the new index past 50";
}

TEST_F(ChannelViewTest, ValueAxisTakesItsRangeFromTheData) {
    view->showView();
    feedLoaded({5, -3, 0.25f, 0, 0, 0, 0, 0, 0, 0});
    feedLoaded({7, -1, 0.5f, 0, 0, 0, 0, 0, 0, 0});
    view->refreshView();
    EXPECT_EQ(plot(1).yAxis->range(), QCPRange(0, 7)) << "the range starts at [0, 0] and widens";
    EXPECT_EQ(plot(2).yAxis->range(), QCPRange(-3, 0));
    // The ranges are compared exactly, which works because 0.25 and 0.5 have exact float values; a
    // value such as 0.1 would change slightly on its way from float to double.
    EXPECT_EQ(plot(3).yAxis->range(), QCPRange(0, 0.5));
    EXPECT_EQ(plot(4).yAxis->range(), QCPRange(-1, 1)) << "all zero: one unit either side";
    EXPECT_EQ(plot(1).xAxis->numberPrecision(), 1);
    EXPECT_EQ(plot(1).yAxis->numberPrecision(), 2);
    EXPECT_EQ(plot(1).yAxis->numberFormat(), QStringLiteral("f"));
    EXPECT_EQ(plot(1).xAxis->grid()->pen().color(), QColor(0, 64, 0));
    EXPECT_EQ(plot(1).xAxis->grid()->pen().style(), Qt::DotLine);
}

TEST_F(ChannelViewTest, RepaintsComeFromTheDisplayRefreshOnly) {
    view->showView();
    // Uses up the repaint still due from showing the view, so the counts taken next start from a
    // settled state. Without it, the single repaint expected after the 200 frames could not be
    // told from the first one.
    form->refreshDisplays();
    const int plotBefore = plot(7).replotCount(), barsBefore = view->Chart_ST->replotCount();
    feedFrames(200);
    EXPECT_EQ(plot(7).replotCount(), plotBefore) << "no repaint per frame";
    EXPECT_EQ(view->Chart_ST->replotCount(), barsBefore);
    form->refreshDisplays();
    EXPECT_EQ(plot(7).replotCount(), plotBefore + 1);
    EXPECT_EQ(view->Chart_ST->replotCount(), barsBefore + 1);
    form->refreshDisplays();
    EXPECT_EQ(plot(7).replotCount(), plotBefore + 1) << "nothing new, nothing repainted";
    view->close();
    feedFrames(5);
    form->refreshDisplays();
    EXPECT_EQ(plot(7).replotCount(), plotBefore + 1) << "a closed view does not repaint";
}

// The plots are windows onto the window's data model: a million samples later the view holds no more
// than after a thousand, and still shows every one of them with the model's values.
TEST_F(ChannelViewTest, AMillionSamplesAddNothingToWhatTheOpenViewHolds) {
    constexpr int kSamples = 1'000'000;
    view->showView();
    std::array<float, 10> sample{};
    // Feeds up to a total of n samples, not n more: it starts from the fixture's fed_ counter and
    // advances it, so the second call carries on at 1000 and the value pattern has no break.
    auto feedTo = [&](int n) {
        for (int i = fed_; i < n; ++i, ++fed_) {
            // The largest product, just under 1,000,000 * 12, fits an int, and values below 4096
            // are exact as floats, so the check further down can recompute them and compare for
            // equality.
            for (int c = 0; c < 10; ++c)
                sample[std::size_t(c)] = float((i * (c + 3)) % 4096); // ADC counts
            feedLoaded(sample);
        }
    };
    feedTo(1000);
    view->refreshView();
    // Both readings follow a refreshView(), so they compare the view in the same state and differ
    // only by the samples fed in between.
    const std::size_t viewBytes = view->memoryBytes();
    feedTo(kSamples);
    view->refreshView();
    EXPECT_EQ(view->memoryBytes(), viewBytes);
    EXPECT_EQ(form->model().trace(9).size(), std::size_t(kSamples)) << "the samples are in the model";
    for (int c : {1, 6, 10}) {
        ASSERT_EQ(plot(c).runs().size(), 1u);
        const tl::TracePlottable& run = *plot(c).runs()[0];
        ASSERT_EQ(run.pointCount(), std::size_t(kSamples));
        // Looks at the first, one inner and the last point. Here c counts from 1 while the feeding
        // loop counted from 0, so the factor c + 3 becomes c + 2.
        for (std::size_t i : {std::size_t(0), std::size_t(kSamples / 3), std::size_t(kSamples - 1)})
            EXPECT_EQ(run.pointValue(i), float((int(i) * (c + 2)) % 4096)) << c << " " << i;
    }
    EXPECT_EQ(view->sampleAxis().range(), (tl::TrackedRange{kSamples - 50, kSamples}));
}

// A short frame leaves channels 4 to 10 out of the model; those plots keep the repeated slots themselves.
TEST_F(ChannelViewTest, OnlyTheSlotsAShortFrameDidNotCarryAreKeptByThePlots) {
    view->showView();
    feedLoaded({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    const std::size_t before = view->memoryBytes(), secondBefore = plot(2).memoryBytes();
    for (int i = 0; i < 20; ++i)
        feed({-1, -2, -3});
    EXPECT_EQ(plot(2).memoryBytes(), secondBefore);
    EXPECT_EQ(plot(3).runs().size(), 1u) << "channels 1 to 3 read the model throughout";
    // Indices run on without a jump, yet a new run starts, because the points now come from
    // another place: sample 1 is read from the model, while samples 2 to 21 are held by the plot
    // itself.
    EXPECT_EQ(plot(4).runs().size(), 2u) << "the repeated slots are a run of the plot's own";
    EXPECT_GT(view->memoryBytes(), before);
    feedFrames(1);
    EXPECT_EQ(plot(4).runs().size(), 3u) << "and the next full frame reads the model again";
    // One loaded sample, 20 short frames and one full frame make 22. The value below is 400 and
    // not 421, because feedLoaded() and feed() leave the fixture's frame counter at 0.
    EXPECT_EQ(keys(4).back(), 22.0);
    EXPECT_EQ(values(4).back(), 400.0f);
}

TEST_F(ChannelViewTest, DoubleClickOnTheBarChartTogglesTheValueMarks) {
    view->showView();
    EXPECT_FALSE(view->Series1->marksVisible());
    // mouseDClick() also sends the presses and releases that belong to a double click, so the
    // marks must flip once for the whole sequence and not at each press.
    const QPoint inside = view->Chart_ST->rect().center();
    QTest::mouseDClick(view->Chart_ST, Qt::LeftButton, {}, inside);
    EXPECT_TRUE(view->Series1->marksVisible());
    QTest::mouseDClick(view->Chart_ST, Qt::LeftButton, {}, inside);
    EXPECT_FALSE(view->Series1->marksVisible());
    EXPECT_EQ(view->Chart_ST->titleElement()->text(), QStringLiteral("各通道数据直方图      (双击图表隐藏/显示标签)"));
    EXPECT_EQ(view->Series1->name(), QStringLiteral("Channel_All"));
}

// Expected geometry for one window size. The row height is a fifth of the plot area, rounded, and
// the rows are set against the bottom edge, so topRowY is what five rows leave over: 346 - 5 * 69
// = 1, or 349 - 5 * 70 = -1, where the top row sticks out by a pixel. oddWidth is half the width
// rounded down. The even plot's width is the same half with ties going to the even number, and
// evenX places it against the right edge: 787 gives 394 and starts at 393.
struct RowsCase {
    int windowWidth, plotAreaHeight; ///< the plot area height set by the splitter; 0 leaves it alone
    int rowHeight, topRowY, oddWidth, evenX;
};

class Rows : public ChannelViewTest, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(Rows, FollowThePlotAreaAtOddSizes) {
    const RowsCase& c = GetParam();
    view->showView();
    view->resize(c.windowWidth, TChart_Alone_Form::kClientHeight + 40);
    QApplication::processEvents();
    EXPECT_EQ(view->Chart_Panel_A->height(), 346) << "the plot area keeps its height, the bar chart takes the rest";
    if (c.plotAreaHeight) {
        const QList<int> sizes = view->Splitter1->sizes();
        // The new sizes add up to the old total, so QSplitter applies them as given; with another
        // sum it would spread the difference over both parts and miss the height wanted.
        view->Splitter1->setSizes({sizes[0] + sizes[1] - c.plotAreaHeight, c.plotAreaHeight});
        QApplication::processEvents();
    }
    // The row checks below make sense only if the window and splitter really took the requested
    // size, so a mismatch ends the test here.
    ASSERT_EQ(view->Chart_Panel_A->width(), c.windowWidth);
    ASSERT_EQ(view->Chart_Panel_A->height(), c.plotAreaHeight ? c.plotAreaHeight : 346);
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(view->RowPanel(r)->geometry(), QRect(0, c.topRowY + r * c.rowHeight, c.windowWidth, c.rowHeight))
            << "row " << r;
        // Plot positions are relative to their row panel, so y is 0 in each row. Row r holds plots
        // 2r + 1 and 2r + 2, for example 5 and 6 in row 2.
        EXPECT_EQ(view->Plot(2 * r + 1)->geometry(), QRect(0, 0, c.oddWidth, c.rowHeight));
        EXPECT_EQ(view->Plot(2 * r + 2)->geometry(), QRect(c.evenX, 0, c.windowWidth - c.evenX, c.rowHeight));
    }
    EXPECT_EQ(view->RowPanel(0)->objectName(), QStringLiteral("Panel_B"));
    EXPECT_EQ(view->RowPanel(4)->objectName(), QStringLiteral("Panel_A"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, Rows,
                         ::testing::Values(RowsCase{784, 0, 69, 1, 392, 392},      // 69.2: 1 px free at the top
                                           RowsCase{785, 0, 69, 1, 392, 393},      // 392.5: both 392, 1 px between
                                           RowsCase{787, 0, 69, 1, 393, 393},      // 393.5: the even plot 394 wide
                                           RowsCase{784, 345, 69, 0, 392, 392},    // exactly five rows
                                           RowsCase{784, 347, 69, 2, 392, 392},    // 69.4 rounds down
                                           RowsCase{784, 349, 70, -1, 392, 392},   // 69.8 rounds up: overhangs
                                           RowsCase{1001, 352, 70, 2, 500, 501})); // 70.4; 500.5 ties to 500

TEST_F(ChannelViewTest, PlotsDrawTheirChannelInItsTraceColour) {
    view->showView();
    feedFrames(30);
    view->refreshView();
    for (int c : {1, 4, 10}) {
        const QImage img = plot(c).toPixmap().toImage().convertToFormat(QImage::Format_RGB32);
        // Pixels are compared with the exact pen colour, so blended ones at the edge of a smoothed
        // line do not count. The image was converted to a format without transparency, which makes
        // its pixels opaque like the pen.
        const QColor colour = form->chart()->series(c - 1)->pen().color();
        int lit = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                lit += img.pixelColor(x, y) == colour;
        EXPECT_GT(lit, 20) << "channel " << c;
    }
}

} // namespace
