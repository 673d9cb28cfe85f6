// What one received block does to counters, traces and digit displays.
#include "FormFixture.h"
#include "MainMenus.h"
#include "MainStatusBar.h"
#include "ScopeChart.h"
#include "SevenSegmentDisplay.h"
#include "StatusPanel.h"

#include <QAction>
#include <QCoreApplication>

#include <QDir>
#include <QPaintEvent>

#include <set>

// Feeds encoded frames into the main window's receive entry and checks what each block does to the
// sample index, frame rate count, traces, digit displays and status panels. Received blocks are
// decoded into frames, and each accepted frame adds one sample to the channels it carries; traces
// grow at once, while panels and chart are brought up to date by refreshDisplays(). Pausing cuts
// this path, unless receiving is kept on, in which case only the display stands still. The last
// tests use application-wide event filters to count what a refresh really paints.
TEST_F(FormTest, ThreeChannelFrameAppendsToThreeTracesAndCounts) {
    // Display 4 gets a value beforehand, so that a display left alone can be told from one that
    // was set to zero by a three-channel frame.
    form->digitDisplays()[3]->setValue(7.0);
    feed(makeFrame({1.0f, -2.5f, 3.25f}));
    EXPECT_EQ(form->sampleIndex(), 1);
    EXPECT_EQ(rcvText(), QStringLiteral(" R：1"));
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(points(c), 1u) << "channel " << c;
    for (int c = 4; c <= 10; ++c)
        EXPECT_EQ(points(c), 0u) << "channel " << c;
    EXPECT_FLOAT_EQ(form->model().trace(1).value(0), -2.5f);
    EXPECT_EQ(form->model().trace(0).label(0), 1);
    EXPECT_DOUBLE_EQ(form->digitDisplays()[2]->value(), 3.25);
    EXPECT_DOUBLE_EQ(form->digitDisplays()[3]->value(), 7.0) << "display 4 is not carried by the frame";
}

TEST_F(FormTest, PausedFramesAreNeitherCountedNorShown) {
    form->Pause_All_ItemClick();
    feed(makeFrame({1.0f}));
    EXPECT_EQ(form->sampleIndex(), 0);
    EXPECT_EQ(form->frameRateCount(), 0);
    EXPECT_EQ(points(1), 0u);
    EXPECT_EQ(rcvText(), QStringLiteral(" R：0"));
}

TEST_F(FormTest, ElevenChannelFrameHandlesTenChannels) {
    std::vector<float> v(11);
    for (int i = 0; i < 11; ++i)
        v[i] = float(i + 1);
    // The frame carries 1 to 11. Channels 1 to 10 must hold their own number, so the surplus
    // eleventh value may neither shift nor overwrite them.
    feed(makeFrame(v));
    for (int c = 1; c <= 10; ++c)
        EXPECT_FLOAT_EQ(form->channelSlot(c), float(c));
    EXPECT_EQ(points(10), 1u);
}

TEST_F(FormTest, LoadingDispatchTakesAllTenSlots) {
    std::array<float, 10> loaded{};
    for (int c = 1; c <= 10; ++c)
        loaded[std::size_t(c - 1)] = float(c) * 0.5f;
    // This enters behind the decoder with ten ready values, 0.5 to 5.0. One call is one sample, so
    // the index rises by 1 and not by 10.
    form->ingest(loaded);
    for (int c = 1; c <= 10; ++c) {
        ASSERT_EQ(points(c), 1u);
        EXPECT_FLOAT_EQ(form->model().trace(c - 1).value(0), float(c) * 0.5f);
    }
    EXPECT_EQ(form->sampleIndex(), 1);
}

TEST_F(FormTest, HiddenDigitsKeepTheirValuesWhileTracesGrow) {
    feed(makeFrame({4.0f}));
    form->Hide_Digital_Num_ItemClick();
    feed(makeFrame({9.0f}));
    // The display still holds the 4.0 from before it was hidden, while the trace has taken both
    // samples.
    EXPECT_DOUBLE_EQ(form->digitDisplays()[0]->value(), 4.0);
    EXPECT_EQ(points(1), 2u);
}

TEST_F(FormTest, MergedAndSplitFramesAreAllDispatched) {
    auto a = makeFrame({1.0f, 2.0f});
    auto b = makeFrame({3.0f, 4.0f});
    std::vector<std::uint8_t> merged(a);
    merged.insert(merged.end(), b.begin(), b.end());
    feed(merged);
    EXPECT_EQ(form->sampleIndex(), 2);
    auto c = makeFrame({5.0f, 6.0f});
    // A two-channel frame is cut after four bytes. The first block alone completes nothing, so the
    // decoder has to keep those bytes until the second block brings the rest.
    feed({c.begin(), c.begin() + 4});
    feed({c.begin() + 4, c.end()});
    EXPECT_EQ(form->sampleIndex(), 3);
    EXPECT_FLOAT_EQ(form->model().trace(1).value(2), 6.0f);
}

TEST_F(FormTest, GarbageBetweenSilenceFramedFramesIsDroppedSilently) {
    // Thirty good frames come first, each in a block of its own, so the stream is well established
    // before the garbage arrives.
    for (int i = 0; i < 30; ++i)
        feed(makeFrame({float(i)}));
    ASSERT_EQ(form->sampleIndex(), 30);
    feed({0x24, 0x00, 0x01});
    // This second piece of garbage comes as a separate block of seven bytes. Neither block may
    // count as a sample or hold back the good frame that follows.
    feed({0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77});
    EXPECT_EQ(form->sampleIndex(), 30);
    feed(makeFrame({1.0f}));
    EXPECT_EQ(form->sampleIndex(), 31) << "the next frame on a block of its own is taken at once";
    for (int i = 0; i < 30; ++i)
        feed(makeFrame({100.0f + float(i)}));
    ASSERT_EQ(form->sampleIndex(), 61);
    // Positions 0 to 29 hold the first frames, position 30 the single 1.0, and positions 31 to 60
    // the values 100 to 129. A lost or invented sample would shift the later ones.
    EXPECT_FLOAT_EQ(form->model().trace(0).value(30), 1.0f);
    for (int i = 0; i < 30; ++i)
        EXPECT_FLOAT_EQ(form->model().trace(0).value(31 + i), 100.0f + float(i));
}

TEST_F(FormTest, CounterResetRestartsLabelsButNotPositions) {
    feed(makeFrame({1.0f}));
    feed(makeFrame({2.0f}));
    // Only the counter starts again. The third sample is still appended at position 2 of the
    // trace, but it carries label 1.
    form->Rcv_Count_LabelDblClick();
    EXPECT_EQ(rcvText(), QStringLiteral(" R：0"));
    feed(makeFrame({3.0f}));
    EXPECT_EQ(rcvText(), QStringLiteral(" R：1"));
    ASSERT_EQ(points(1), 3u);
    EXPECT_EQ(form->model().trace(0).label(2), 1);
}

TEST_F(FormTest, RateTimerShowsAndRestartsTheCount) {
    for (int i = 0; i < 5; ++i)
        feed(makeFrame({float(i)}));
    // The timer handler is called directly, so the test needs no waiting. It shows the frames
    // counted since the last tick and sets the count back to 0.
    form->TimerxTimer1();
    EXPECT_EQ(form->statusBar()->Fps_Count_Label->text(), QStringLiteral(" FPS：5"));
    EXPECT_EQ(form->frameRateCount(), 0);
    form->Fps_Count_LabelDblClick();
    EXPECT_EQ(form->statusBar()->Fps_Count_Label->text(), QStringLiteral(" FPS：0"));
}

TEST_F(FormTest, PauseButtonLatchesAndOnlyTheCommandReleasesIt) {
    // Button and command differ on purpose in these checks: the button can only set the pause,
    // while the command toggles it and also keeps the menu's check mark in step.
    QToolButton* b = form->statusBar()->Pause_All_Button;
    b->click();
    EXPECT_TRUE(form->paused());
    b->click();
    EXPECT_TRUE(form->paused()) << "a click never releases the pause";
    EXPECT_FALSE(form->mainMenus()->Pause_All_Item->isChecked()) << "a click does not touch the check mark";
    form->Pause_All_ItemClick();
    EXPECT_FALSE(form->paused());
    EXPECT_FALSE(form->mainMenus()->Pause_All_Item->isChecked());
    form->Pause_All_ItemClick();
    EXPECT_TRUE(form->paused());
    EXPECT_TRUE(form->mainMenus()->Pause_All_Item->isChecked());
}

// Counts, ADC readings and set points from a frame reach the digit displays with as many decimals as fit.
TEST_F(FormTest, LargeChannelValuesShowOnTheirDigitDisplays) {
    // A display has six cells, and the decimal point shares a cell with its digit. Up to three
    // decimals are shown, fewer as the whole part grows: 4095 leaves room for two, 29290 for one.
    // A minus sign takes a cell too, so -29290 has no decimals left, and 1.0e6 would need seven
    // digits and shows dashes.
    const struct {
        float value;
        const char* text;
    } rows[] = {{1.5f, "  1.500"},     {4095.0f, "4095.00"},  {29290.0f, "29290.0"}, {292900.0f, "292900"},
                {-29290.0f, "-29290"}, {-2929.0f, "-2929.0"}, {10.2601f, " 10.260"}, {999999.0f, "999999"},
                {1.0e6f, "------"},    {-0.25f, " -0.250"}};
    // The ten rows become the values of channels 1 to 10 in order, and the check below indexes
    // rows by channel. The table must therefore keep ten rows.
    std::vector<float> values;
    for (const auto& r : rows)
        values.push_back(r.value);
    form->Turn_ON__All_Display();
    feed(makeFrame(values));
    form->refreshDisplays();
    for (int c = 1; c <= 10; ++c)
        EXPECT_EQ(form->digitDisplays()[c - 1]->shownText(), QString::fromLatin1(rows[c - 1].text)) << "CH" << c;
    // A picture is written only if the environment variable names a folder; an ordinary run skips
    // this block.
    if (const QString dir = qEnvironmentVariable("TL_SCREENSHOT_DIR"); !dir.isEmpty()) {
        form->resize(1400, 800);
        form->show();
        form->refreshDisplays();
        form->grab().save(QDir(dir).filePath(QStringLiteral("tracelynx-large-values.png")));
    }
}

namespace {

TEST_F(FormTest, FramesDroppedWhilePausedAreCountedInTheStatusBar) {
    feed(makeFrame({1.f}));
    form->Pause_All_ItemClick();
    form->refreshDisplays();
    EXPECT_FALSE(form->statusBar()->Paused_Drop_Label->isVisible()) << "nothing dropped yet";
    for (int i = 0; i < 7; ++i)
        feed(makeFrame({2.f}));
    form->refreshDisplays();
    EXPECT_EQ(points(1), 1u) << "the designed drop";
    EXPECT_EQ(form->droppedWhilePaused(), 7);
    // isHidden() is asked because the form itself is not shown in this test, and isVisible() would
    // then be false even for a label that is switched on.
    EXPECT_FALSE(form->statusBar()->Paused_Drop_Label->isHidden());
    EXPECT_EQ(form->statusBar()->Paused_Drop_Label->text(), QStringLiteral(" 暂停丢弃：7"));
    form->Pause_All_ItemClick();
    form->refreshDisplays();
    EXPECT_TRUE(form->statusBar()->Paused_Drop_Label->isHidden()) << "shown only while paused";
    // Pausing again starts a new count at 0; the seven drops of the first pause are not carried
    // over.
    form->Pause_All_ItemClick();
    EXPECT_EQ(form->droppedWhilePaused(), 0) << "each pause counts its own";
}

TEST_F(FormTest, KeepReceivingWhilePausedFillsTheTracesWhileTheDisplayStandsStill) {
    EXPECT_FALSE(form->mainMenus()->Keep_Receiving_Item->isChecked()) << "off as designed";
    form->mainMenus()->Keep_Receiving_Item->setChecked(true);
    feed(makeFrame({1.f}));
    // Refreshing before the pause puts 1.0 on the digit display, which is the value that must
    // stand still below.
    form->refreshDisplays();
    form->Pause_All_ItemClick();
    int repaints = 0;
    // The counter is connected after that first refresh, so it sees only repaints from the pause
    // on.
    QObject::connect(form->chart(), &tl::ScopeChart::refreshed, [&] { ++repaints; });
    for (int i = 0; i < 5; ++i)
        feed(makeFrame({float(10 + i)}));
    form->refreshDisplays();
    EXPECT_EQ(points(1), 6u) << "kept in the traces";
    // The trace holds 1 and then 10 to 14, so position 5 is the last sample received during the
    // pause.
    EXPECT_EQ(form->model().trace(0).value(5), 14.f);
    EXPECT_EQ(form->droppedWhilePaused(), 0);
    EXPECT_EQ(repaints, 0) << "the chart stands still";
    EXPECT_EQ(form->digitDisplays()[0]->value(), 1.0) << "and so do the digits";
    form->Pause_All_ItemClick();
    form->refreshDisplays();
    EXPECT_EQ(repaints, 1) << "the pause ends: the whole capture shows";
}

} // namespace

// The display refresh repaints only what changed: ticks that find no new sample paint no widget of the
// window (chart, digit displays, status panels); the next sample is painted at the next tick.
TEST_F(FormTest, TicksWithoutANewSamplePaintNothing) {
    form->show();
    feed(makeFrame({1.f, 2.f, 3.f}));
    for (int i = 0; i < 3; ++i) { // the status bar lays out again once the first count shows
        form->refreshDisplays();
        QCoreApplication::processEvents();
    }
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject* o, QEvent* e) override {
            // Paint events sent to objects that are not widgets are left out, and returning false
            // lets each event go on to its receiver.
            paints += e->type() == QEvent::Paint && o->isWidgetType();
            return false;
        }
    } counter;
    // The filter goes in only after the opening refreshes have settled the layout, or their paints
    // would be counted as well.
    qApp->installEventFilter(&counter);
    int repaints = 0;
    QObject::connect(form->chart(), &tl::ScopeChart::refreshed, [&] { ++repaints; });
    for (int i = 0; i < 5; ++i) {
        form->refreshDisplays();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(counter.paints, 0);
    EXPECT_EQ(repaints, 0);
    feed(makeFrame({4.f, 5.f, 6.f}));
    form->refreshDisplays();
    QCoreApplication::processEvents();
    EXPECT_GT(counter.paints, 0) << "a new sample is painted";
    EXPECT_EQ(repaints, 1);
    qApp->removeEventFilter(&counter);
}

// A tick with new samples on every channel paints in one pass of the window (one backing-store flush):
// the receive count, only the changed digit slots of the ten displays and the chart; nothing else of the
// window, and nothing more when the event loop comes round after the tick.
TEST_F(FormTest, ATickPaintsItsWidgetsInOnePass) {
    form->resize(1400, 800);
    form->show();
    for (int c = 1; c <= 10; ++c)
        form->Set_Channel_Shown(c, true);
    // Between tick 4 and tick 5 channel 1 goes from 140.25 to 150.25, so exactly one digit of each
    // display changes. The narrow paint region checked below depends on this.
    auto tick = [&](int i) {
        std::vector<float> v(10);
        for (int c = 0; c < 10; ++c)
            v[std::size_t(c)] = float(100 + i * 10 + c) + 0.25f; // one last digit changes per display
        feed(makeFrame(v));
        form->refreshDisplays();
    };
    for (int i = 0; i < 4; ++i) { // the status bar lays out again once the first count shows
        tick(i);
        QCoreApplication::processEvents();
    }
    struct PassLog : QObject {
        int passes = 0;
        std::vector<std::pair<int, QWidget*>> paints; ///< (pass, widget)
        std::vector<QRect> regions;
        bool eventFilter(QObject* o, QEvent* e) override {
            // Each update request starts a new pass number, and the paints that follow are stored
            // with it. Paints from two passes can then be told apart.
            if (e->type() == QEvent::UpdateRequest)
                ++passes;
            if (e->type() == QEvent::Paint && o->isWidgetType()) {
                paints.emplace_back(passes, static_cast<QWidget*>(o));
                regions.push_back(static_cast<QPaintEvent*>(e)->region().boundingRect());
            }
            return false;
        }
    } log;
    qApp->installEventFilter(&log);
    // The index continues from the four warm-up ticks, so the first tick measured already brings
    // values that differ from those on screen.
    for (int i = 4; i < 7; ++i) {
        log.paints.clear();
        log.regions.clear();
        tick(i);
        // The number of paints is taken before the event loop runs. A paint that was only queued
        // by the tick would raise it in processEvents() and fail the check.
        const auto afterTick = log.paints.size();
        QCoreApplication::processEvents();
        EXPECT_EQ(log.paints.size(), afterTick) << "nothing left to paint after the tick";
        std::set<QWidget*> painted;
        for (std::size_t k = 0; k < log.paints.size(); ++k) {
            EXPECT_EQ(log.paints[k].first, log.paints.front().first)
                << "one pass: " << qPrintable(log.paints[k].second->objectName());
            // insert() reports false for a widget already in the set, which catches one painted
            // twice in the same tick.
            EXPECT_TRUE(painted.insert(log.paints[k].second).second)
                << "painted once: " << qPrintable(log.paints[k].second->objectName());
            if (auto* d = qobject_cast<tl::SevenSegmentDisplay*>(log.paints[k].second)) {
                // One digit of six changed, so the painted region must be narrower than half the
                // display. A full repaint of the display would fail here.
                EXPECT_LT(log.regions[k].width(), d->width() / 2) << "only the changed slots";
            }
        }
        // The set must match exactly: the chart, the receive count and the ten displays. A missing
        // widget fails as much as an extra one.
        std::set<QWidget*> expected{form->chart(), form->statusBar()->Rcv_Count_Label};
        for (auto* d : form->digitDisplays())
            expected.insert(d);
        EXPECT_EQ(painted, expected) << "tick " << i;
    }
    qApp->removeEventFilter(&log);
}
