// The time axis in the real main window: chart menu items, the bottom axis ticks, the status
// readout and the horizontal band in seconds, the period dialog and the remembered choice.
#include "../form/FormFixture.h"

#include "MeasurementTools.h"
#include "TimeAxisControl.h"

#include <QAction>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <cmath>

namespace {

// Drives the time axis through the real chart menu and checks the result on the tick labels, the
// chart title, the status bar readout and the model's sample period. The control turns the chosen
// mode and a known period into an axis in seconds, while the chart's own range stays in sample
// numbers. SetUp and restartWindow both go through start, which builds a new control and fetches
// the chart again, so a test must use these members and not pointers kept from before a restart.
class TimeAxisFormTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        start();
    }
    void start() {
        form->show();
        control = new tl::TimeAxisControl(*form);
        chart = form->chart();
    }
    void restartWindow() {
        restart();
        start();
    }
    void fixBottom(double lo, double hi) {
        // Automatic scaling goes off first so that it cannot override the range set next. The
        // replot is needed because QCustomPlot works out its tick vectors while plotting.
        chart->setBottomAutomatic(false);
        chart->setBottomRange(lo, hi);
        chart->replot();
    }
    // Returns null when the chart menu has no action with that object name.
    QAction* chartItem(const char* name) const {
        for (QAction* a : form->mainMenus()->Chart_Menu->actions())
            if (a->objectName() == QLatin1String(name))
                return a;
        return nullptr;
    }
    /// Types `text` into the period dialog when it opens and accepts it.
    void answerPeriodDialog(const QString& text) {
        // The caller's trigger() does not return until the dialog is closed, so the answer has to
        // be queued beforehand. The zero timer fires once the dialog's own event loop runs.
        QTimer::singleShot(0, [text] {
            auto* d = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(d);
            d->setTextValue(text);
            d->accept();
        });
    }

    tl::TimeAxisControl* control = nullptr;
    tl::ScopeChart* chart = nullptr;
};

TEST_F(TimeAxisFormTest, SampleNumbersByDefaultAndSecondsFromTheChartMenu) {
    QAction* index = chartItem("Sample_Index_Axis_Item");
    QAction* seconds = chartItem("Seconds_Axis_Item");
    QAction* period = chartItem("Sample_Period_Item");
    ASSERT_TRUE(index && seconds && period);
    EXPECT_EQ(index->text(), QStringLiteral("样本序号"));
    EXPECT_EQ(seconds->text(), QStringLiteral("时间 (秒)"));
    EXPECT_EQ(period->text(), QStringLiteral("采样周期…"));
    EXPECT_TRUE(index->isChecked());

    fixBottom(0, 1000);
    const QVector<double> sampleTicks = chart->xAxis->tickVector();
    const QVector<QString> sampleLabels = chart->xAxis->tickVectorLabels();
    ASSERT_FALSE(sampleTicks.isEmpty());
    for (int i = 0; i < sampleTicks.size(); ++i)
        EXPECT_DOUBLE_EQ(sampleLabels[i].toDouble(), sampleTicks[i]) << "labels are sample numbers";

    // Set before the mode, because seconds need a period to take effect. At 0.0015 s per sample
    // the range 0 to 1000 spans 1.5 s, and a round 0.25 s lies at about sample 166.67, so ticks
    // need not fall on whole samples.
    form->model().setSamplePeriod(0.0015);
    seconds->trigger();
    EXPECT_TRUE(seconds->isChecked());
    EXPECT_FALSE(index->isChecked());
    EXPECT_TRUE(control->timeAxis().inSeconds());
    chart->replot();
    const QVector<double> ticks = chart->xAxis->tickVector();
    const QVector<QString> labels = chart->xAxis->tickVectorLabels();
    ASSERT_GE(ticks.size(), 3);
    for (int i = 0; i < ticks.size(); ++i) {
        // Each label is the seconds of its tick, and a round number of seconds (0.25, 0.5, ...).
        EXPECT_NEAR(labels[i].toDouble(), ticks[i] * 0.0015, 1e-9) << labels[i].toStdString();
        // std::remainder measures to the nearest multiple of 0.05 and may be negative, so a label
        // a rounding error below a multiple still gives almost 0, where fmod would give almost
        // 0.05.
        EXPECT_NEAR(std::remainder(labels[i].toDouble(), 0.05), 0, 1e-9) << labels[i].toStdString();
    }
    EXPECT_EQ(chart->xAxis->range(), QCPRange(0, 1000)) << "the chart itself stays in sample numbers";
}

TEST_F(TimeAxisFormTest, ReadoutAndHorizontalBandSpeakSeconds) {
    fixBottom(0, 1000);
    form->model().setSamplePeriod(0.001);
    control->setMode(tl::TimeAxis::Mode::Seconds);
    form->mainMenus()->Horizontal_Axis_Cal_Item->trigger();
    const tl::measure::BandEdges e = form->measurementTools()->horizontalEdges();
    // The edges are in samples. A band 500 samples wide, for example, would be 0.5 s and 2 Hz at
    // this period.
    const double d = (e.end - e.start) * 0.001;
    const QString title = chart->titleText();
    EXPECT_TRUE(title.contains(QStringLiteral("ΔX：%1 s").arg(d, 0, 'g', 6))) << title.toStdString();
    EXPECT_TRUE(title.contains(QStringLiteral("1/ΔX：%1 Hz").arg(1 / d, 0, 'g', 6))) << title.toStdString();

    const QPoint at = chart->axisRect()->rect().center() + QPoint(37, 0);
    QTest::mouseMove(chart, at);
    const QString x = form->statusBar()->Current_X_data_Show->text();
    ASSERT_TRUE(x.startsWith(QStringLiteral(" X："))) << x.toStdString();
    // mid(3) skips the prefix: a space, the X and the full-width colon. The tolerance of 1e-5 s is
    // a hundredth of a sample.
    EXPECT_NEAR(x.mid(3).toDouble(), chart->xAxis->pixelToCoord(at.x()) * 0.001, 1e-5) << x.toStdString();

    // Back to sample numbers: the band's text is today's again at once.
    chartItem("Sample_Index_Axis_Item")->trigger();
    EXPECT_EQ(chart->titleText(), QString::fromStdString(tl::measure::horizontalMeasureText(e)));
    // The title follows the switch by itself, but the readout is checked after a further mouse
    // move, one pixel to the right, hence at.x() + 1 in the expected value.
    QTest::mouseMove(chart, at + QPoint(1, 0));
    EXPECT_NEAR(form->statusBar()->Current_X_data_Show->text().mid(3).toDouble(),
                chart->xAxis->pixelToCoord(at.x() + 1), 0.005);
}

TEST_F(TimeAxisFormTest, ThePeriodDialogTakesSecondsOrHertzAndBothAreRemembered) {
    // A frequency is turned into its period: 2 kHz gives 1 / 2000 = 0.0005 s.
    answerPeriodDialog(QStringLiteral("2 kHz"));
    chartItem("Sample_Period_Item")->trigger();
    EXPECT_DOUBLE_EQ(form->model().samplePeriod(), 0.0005);
    answerPeriodDialog(QStringLiteral("no number"));
    chartItem("Sample_Period_Item")->trigger();
    EXPECT_DOUBLE_EQ(form->model().samplePeriod(), 0.0005) << "a text that is no period changes nothing";
    chartItem("Seconds_Axis_Item")->trigger();

    // Both the period typed into the dialog and the axis mode have to come back in the new window.
    restartWindow();
    EXPECT_DOUBLE_EQ(form->model().samplePeriod(), 0.0005);
    EXPECT_TRUE(chartItem("Seconds_Axis_Item")->isChecked());
    EXPECT_TRUE(control->timeAxis().inSeconds());

    answerPeriodDialog(QString());
    chartItem("Sample_Period_Item")->trigger();
    EXPECT_EQ(form->model().samplePeriod(), 0) << "an empty text forgets the period";
    EXPECT_FALSE(control->timeAxis().inSeconds()) << "no period, no link: sample numbers";
    restartWindow();
    EXPECT_EQ(form->model().samplePeriod(), 0);

    // A period named by the device (or a loaded file) belongs to that capture only.
    form->model().setSamplePeriod(0.004);
    // Picking an axis item while the device's period is in force must not store that period with
    // the choice, so the restart still finds none.
    chartItem("Sample_Index_Axis_Item")->trigger();
    restartWindow();
    EXPECT_EQ(form->model().samplePeriod(), 0);
}

TEST_F(TimeAxisFormTest, APeriodFromTheDeviceIsFollowedAtTheNextRefresh) {
    control->setMode(tl::TimeAxis::Mode::Seconds);
    // The mode is only the request: without a period, inSeconds() stays false even though Seconds
    // is chosen.
    EXPECT_FALSE(control->timeAxis().inSeconds());
    form->model().setSamplePeriod(0.004); // as a device description sets it
    // The model was changed without going through the control, which has caught up with the new
    // period by the end of this refresh.
    form->refreshDisplays();
    EXPECT_TRUE(control->timeAxis().inSeconds());
    EXPECT_EQ(control->timeAxis().period(), 0.004);
}

} // namespace
