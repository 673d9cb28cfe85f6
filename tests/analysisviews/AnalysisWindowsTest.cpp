/*
 * Drives the spectrum, XY and trigger views with synthetic signals whose results can be worked out
 * by hand, then compares plots, labels and pixels with those results. Samples go into a
 * SampleModel, and the views read it through the ChannelTraces they are built from. A test appends
 * samples or changes the model first and then calls refresh() on the view, because the checks read
 * what that refresh computed. Several steps build on state left by earlier ones, such as a running
 * average or a held trigger, so their order matters. Some tests also save a picture under the
 * build directory for a person to look at.
 */
#include "FourierWindow.h"
#include "PinnedWindowView.h"
#include "SampleModel.h"
#include "TriggerPanel.h"
#include "XyCanvas.h"
#include "XyWindow.h"

#include <qcustomplot.h>

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// TL_BINARY_DIR has to be a string literal, since it is joined to the rest of the path at compile
// time.
QString shotPath(const char* name) {
    return QStringLiteral(TL_BINARY_DIR "/tests/analysisviews/%1.png").arg(QLatin1String(name));
}

/// Samples at 1 kHz of 1.0 * sin(50 Hz) + 0.5 * sin(120 Hz) on CH1 and a cosine of 7 Hz on CH2.
void appendTestSignal(tl::SampleModel& model, std::size_t points, std::size_t from = 0) {
    // Time comes from the absolute index, so a later call with from set to the current length
    // continues both waves without a jump in phase.
    for (std::size_t i = from; i < from + points; ++i) {
        const double t = static_cast<double>(i) * 0.001;
        const float v[] = {static_cast<float>(std::sin(2 * std::numbers::pi * 50 * t) +
                                              0.5 * std::sin(2 * std::numbers::pi * 120 * t)),
                           static_cast<float>(std::cos(2 * std::numbers::pi * 7 * t))};
        model.append(v, static_cast<std::int32_t>(i));
    }
}

/// The largest value of a graph between two frequencies.
double graphMax(QCPGraph* g, double from, double to, double* at = nullptr) {
    // This start value is returned when no point lies in the range, and *at then keeps what the
    // caller put there.
    double best = -1e300;
    // By default findBegin and findEnd also include one neighbouring point outside the range, so
    // the keys are checked again in the loop. Without that check a strong line just outside could
    // be taken for the maximum.
    for (auto it = g->data()->findBegin(from); it != g->data()->findEnd(to); ++it) {
        if (it->key >= from && it->key <= to && it->value > best) {
            best = it->value;
            if (at)
                *at = it->key;
        }
    }
    return best;
}

TEST(FourierWindow, FiftyAndHundredTwentyHertzPeaksAtTheirFrequencies) {
    tl::SampleModel model;
    model.setSamplePeriod(0.001);
    // 20000 samples are more than the 16384 points of the spectrum, so a full block is available.
    appendTestSignal(model, 20000);
    tl::FourierWindow w(tl::ChannelTraces::of(model));
    w.setPoints(16384);
    w.setWindowFunction(tl::WindowFunction::FlatTop);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.refresh();

    // CH2 holds a 7 Hz cosine too, but only one graph is expected as long as no second channel is
    // chosen.
    ASSERT_EQ(w.plot()->graphCount(), 1);
    QCPGraph* g = w.plot()->graph(0);
    double at50 = 0, at120 = 0;
    // Levels are decibels relative to amplitude 1.0: 20·log10(1.0) = 0 and 20·log10(0.5) = -6.02.
    // 50 Hz falls between two bins, and the flat-top window keeps the reading within 0.1 dB even
    // there.
    EXPECT_NEAR(graphMax(g, 40, 60, &at50), 0.0, 0.1) << "1.0 reads 0 dB";
    EXPECT_NEAR(graphMax(g, 110, 130, &at120), -6.02, 0.1);
    // Bins are 1000 / 16384 = 0.061 Hz apart, so the tolerance of 0.1 Hz allows for the nearest
    // bins but not for a peak two bins away.
    EXPECT_NEAR(at50, 50.0, 0.1);
    EXPECT_NEAR(at120, 120.0, 0.1);
    // 500 Hz is half the sample rate and thus the upper end of the spectrum.
    EXPECT_LT(graphMax(g, 200, 500), -60.0) << "nothing else stands out";
    EXPECT_EQ(w.plot()->xAxis->label(), "Frequency (Hz)");

    // The readout names both peaks and is what assistive technology reads.
    const QString text = w.peakReadout()->text();
    EXPECT_TRUE(text.contains("50.0")) << text.toStdString();
    EXPECT_TRUE(text.contains("120.0")) << text.toStdString();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w.peakReadout());
    ASSERT_TRUE(a);
    EXPECT_EQ(a->text(QAccessible::Name), "Peak readout");
    EXPECT_EQ(a->text(QAccessible::Description), text);
    QCoreApplication::processEvents(); // the queued replot
    w.grab().save(shotPath("spectrum_50_120"));

    // Without a period the axis speaks bins: 50 Hz of 1 kHz over 16384 points is bin 819.2.
    model.setSamplePeriod(0);
    w.refresh();
    EXPECT_EQ(w.plot()->xAxis->label(), "Frequency (bins)");
    // The graph is fetched again after the refresh instead of relying on the earlier pointer. From
    // here on at50 holds a bin number, not hertz.
    EXPECT_NEAR(graphMax(g = w.plot()->graph(0), 800, 840, &at50), 0.0, 0.1);
    EXPECT_NEAR(at50, 819.2, 1.0);
}

// Each call starts again at phase zero. Blocks of 4096 points still join without a break, because
// they hold whole cycles of 4096 / 256 = 16 samples each.
void appendTone(tl::SampleModel& model, std::size_t points, double amplitude) {
    // 256 cycles per 4096 points: exactly bin 256 of a 4096-point spectrum.
    for (std::size_t i = 0; i < points; ++i) {
        const float v[] = {
            static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * 256.0 * static_cast<double>(i) / 4096.0))};
        model.append(v, 0);
    }
}

TEST(FourierWindow, AveragesEachNewBlockOnceAndStartsOverAfterAClear) {
    tl::SampleModel model;
    appendTone(model, 4096, 1.0);
    tl::FourierWindow w(tl::ChannelTraces::of(model));
    w.setPoints(4096);
    w.setWindowFunction(tl::WindowFunction::FlatTop);
    w.setAverages(4);
    w.show();
    w.refresh();
    w.refresh(); // nothing new: the same block must not enter the average again
    w.refresh();
    appendTone(model, 4096, 3.0);
    w.refresh();
    // The pointer is kept and read again after the clear below, so the test relies on the analysis
    // object staying in place across refreshes.
    const tl::FourierAnalysis* s = w.spectrum(0);
    ASSERT_TRUE(s);
    // The average is taken over power, not amplitude: blocks of 1 and 3 give sqrt((1 + 9) / 2) =
    // 2.24, where a plain mean would give 2. Had the two idle refreshes counted, the result would
    // be sqrt((1 + 1 + 1 + 9) / 4) = 1.73.
    EXPECT_NEAR(s->amplitudes()[256], std::sqrt((1.0 + 9.0) / 2), 0.01);

    model.clear();
    appendTone(model, 4096, 1.0);
    w.refresh();
    // Had the blocks from before the clear stayed in the average, this would read sqrt((1 + 9 + 1)
    // / 3) = 1.91.
    EXPECT_NEAR(s->amplitudes()[256], 1.0, 0.01);

    // Channel indexes start at 0 here, so 1 is CH2. Choosing it creates its spectrum even without
    // samples, while the graph has to wait for data.
    w.setChannelChosen(1, true);
    w.refresh();
    EXPECT_TRUE(w.spectrum(1));
    EXPECT_FALSE(w.spectrum(2));
    EXPECT_EQ(w.plot()->graphCount(), 1) << "CH2 holds no points yet";
}

TEST(XyWindow, ACircleFromTwoChannelsIsARingOnTheCanvas) {
    tl::SampleModel model;
    tl::XyWindow w(tl::ChannelTraces::of(model));
    w.resize(500, 560);
    w.setPersistence(1000);
    // The fixed range makes the expected pixels computable: 2.4 units span the canvas, so the unit
    // circle has a radius of width / 2.4 by height / 2.4 pixels.
    w.setFixedRange(-1.2, 1.2, -1.2, 1.2);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    for (int i = 0; i < 1000; ++i) {
        const double a = 2 * std::numbers::pi * i / 1000.0;
        const float v[] = {static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))};
        model.append(v, i);
    }
    w.refresh();
    const QImage& image = w.canvas()->image();
    ASSERT_FALSE(image.isNull());
    const double cx = image.width() / 2.0, cy = image.height() / 2.0;
    const double rx = image.width() / 2.4, ry = image.height() / 2.4;
    int lit = 0, off = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // A pixel whose three colours add up to 0 is black background and was not drawn on.
            if (qGreen(image.pixel(x, y)) + qRed(image.pixel(x, y)) + qBlue(image.pixel(x, y)) == 0)
                continue;
            ++lit;
            // The 0.5 moves from the pixel's corner to its centre. Dividing by rx and ry
            // separately keeps the distance at 1 on the ring even if the canvas is not square.
            const double d = std::hypot((x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry); // 1 on the ring
            // The tolerance is 3 % of the radius, for example 6 pixels when the radius is 200.
            off += std::abs(d - 1) > 0.03;
        }
    // Guards the next check, which an empty canvas would pass as well.
    EXPECT_GT(lit, 500);
    EXPECT_EQ(off, 0);
    w.grab().save(shotPath("xy_circle"));
}

// Continues from the current length of the first trace, so repeated calls form one unbroken sine
// and a call after a clear starts again at index 0.
void appendSine(tl::SampleModel& model, std::size_t points, double period) {
    const std::size_t from = model.trace(0).size();
    for (std::size_t i = from; i < from + points; ++i) {
        const float v[] = {static_cast<float>(std::sin(2 * std::numbers::pi * static_cast<double>(i) / period))};
        model.append(v, static_cast<std::int32_t>(i));
    }
}

TEST(TriggerPanel, FollowsTheSourceAndReportsItsState) {
    tl::SampleModel model;
    tl::TriggerPanel panel(tl::ChannelTraces::of(model));
    // The spies are attached before any setting changes, so they count signals from the very
    // start.
    QSignalSpy states(&panel, &tl::TriggerPanel::stateChanged);
    QSignalSpy windows(&panel, &tl::TriggerPanel::windowChanged);
    tl::TriggerSettings s;
    s.level = 0.5f;
    s.hysteresis = 0.1f;
    s.windowLength = 200;
    s.preTriggerPercent = 10;
    s.mode = tl::TriggerMode::Normal;
    panel.setSettings(s);
    EXPECT_FALSE(panel.window()) << "off until switched on";
    panel.setTriggerOn(true);
    auto* state = panel.findChild<QLabel*>("Trigger_State");
    // No sample has arrived yet, so the trigger can only be waiting.
    EXPECT_EQ(state->text(), "armed");

    appendSine(model, 1000, 97.3);
    panel.refresh();
    ASSERT_TRUE(panel.window());
    EXPECT_TRUE(panel.window()->triggered());
    EXPECT_EQ(state->text(), "triggered");
    EXPECT_GE(windows.count(), 1);
    EXPECT_GE(states.count(), 1);
    // triggerPoint is an index into the trace, and the sample there has already reached the level
    // of 0.5.
    const float atTrigger = model.trace(0).value(static_cast<std::size_t>(panel.window()->triggerPoint));
    EXPECT_GE(atTrigger, 0.5f);
    // 10 % of a 200-sample window puts 20 samples before the trigger.
    EXPECT_EQ(panel.window()->start, panel.window()->triggerPoint - 20);

    // Single: held until re-armed by the button.
    panel.findChild<QComboBox*>("Trigger_Mode")->setCurrentIndex(2);
    appendSine(model, 1000, 97.3);
    // The first refresh in this mode still takes a window and then holds it, which is why the
    // reference copy is made only after it.
    panel.refresh();
    EXPECT_EQ(state->text(), "held");
    // A copy, so the comparison below is against the values of this moment and not against the
    // panel's live window.
    const auto held = *panel.window();
    appendSine(model, 1000, 97.3);
    panel.refresh();
    EXPECT_EQ(*panel.window(), held);
    panel.findChild<QPushButton*>("Trigger_Rearm")->click();
    appendSine(model, 1000, 97.3);
    panel.refresh();
    // Samples are only ever appended up to here, so a later trigger must have a larger index.
    EXPECT_GT(panel.window()->triggerPoint, held.triggerPoint);

    // Pinned: a copy that outlives a cleared capture and can be viewed. With a period, times read in seconds.
    model.setSamplePeriod(0.001);
    panel.refresh();
    // 200 samples of 0.001 s each make 0.2 s.
    EXPECT_EQ(panel.findChild<QLabel*>("Trigger_Window_Seconds")->text(), "= 0.2 s");
    ASSERT_TRUE(panel.pinCurrent());
    EXPECT_EQ(panel.pinList()->count(), 1);
    const QString at = QStringLiteral("trigger at %1 s").arg(double(panel.window()->triggerPoint) * 0.001);
    EXPECT_TRUE(panel.pinList()->item(0)->text().contains(at)) << panel.pinList()->item(0)->text().toStdString();
    const tl::PinnedWindow& pin = panel.pins().at(0);
    EXPECT_EQ(pin.channels[0].size(), 200u);
    model.clear();
    panel.refresh();
    // The pin still has all its samples although the model is now empty, so the view below can be
    // built from the pin alone.
    EXPECT_EQ(pin.channels[0].size(), 200u);
    tl::PinnedWindowView view(pin);
    view.show();
    ASSERT_EQ(view.plot()->graphCount(), 1);
    EXPECT_EQ(view.plot()->graph(0)->dataCount(), 200);
    view.grab().save(shotPath("pinned_window"));
    panel.show();
    panel.grab().save(shotPath("trigger_panel"));
}

} // namespace
