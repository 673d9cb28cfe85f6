// The oscilloscope windows in the real main window: menu items, key, status bar and the aligned chart.
#include "../form/FormFixture.h"

#include "FourierWindow.h"
#include "ScopeAnalysis.h"
#include "TriggerPanel.h"
#include "XyWindow.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <cmath>
#include <numbers>

namespace {

class ScopeAnalysisTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        analysis = new tl::ScopeAnalysis(*form);
    }
    /// `count` frames of a sine with `period` samples on channel 1, continuing the phase.
    void feedSine(int count, double period) {
        for (int i = 0; i < count; ++i, ++sent) {
            const float v = static_cast<float>(std::sin(2 * std::numbers::pi * sent / period));
            feed(makeFrame({v, 0.5f * v}));
        }
    }
    QAction* menuItem(QMenu* menu, const char* name) {
        for (QAction* a : menu->actions())
            if (a->objectName() == QLatin1String(name))
                return a;
        return nullptr;
    }
    tl::ScopeAnalysis* analysis = nullptr;
    int sent = 0;
};

TEST_F(ScopeAnalysisTest, WindowsOpenFromBothMenusAndTheKey) {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    for (auto [item, window] : {std::pair{"Trigger_Item", static_cast<QWidget*>(analysis->triggerPanel())},
                                std::pair{"Spectrum_Item", static_cast<QWidget*>(analysis->spectrumWindow())},
                                std::pair{"XY_Item", static_cast<QWidget*>(analysis->xyWindow())}}) {
        QAction* main = menuItem(form->mainMenus()->Extensions_Menu, item);
        QAction* chart = menuItem(form->mainMenus()->Chart_Menu, (std::string(item) + "_Chart").c_str());
        ASSERT_TRUE(main && chart) << item;
        main->trigger();
        EXPECT_TRUE(window->isVisible()) << item;
        window->hide();
        chart->trigger();
        EXPECT_TRUE(window->isVisible()) << item;
        window->hide();
    }
    form->activateWindow();
    QTest::keyClick(form.get(), Qt::Key_F6);
    EXPECT_TRUE(analysis->triggerPanel()->isVisible()) << "F6 opens the trigger panel";
    EXPECT_EQ(menuItem(form->mainMenus()->Extensions_Menu, "Trigger_Item")->shortcut(), QKeySequence(Qt::Key_F6));
}

TEST_F(ScopeAnalysisTest, StatusBarShowsTheStateAndTheChartShowsTheTriggeredWindow) {
    EXPECT_TRUE(analysis->triggerStatus()->isHidden()) << "no room taken while the trigger is off";
    tl::TriggerSettings s;
    s.level = 0.3f;
    s.hysteresis = 0.1f;
    s.windowLength = 100;
    s.preTriggerPercent = 25;
    s.mode = tl::TriggerMode::Normal;
    analysis->triggerPanel()->setSettings(s);
    analysis->triggerPanel()->setTriggerOn(true);
    form->refreshDisplays();
    EXPECT_FALSE(analysis->triggerStatus()->isHidden());
    EXPECT_EQ(analysis->triggerStatus()->text(), " Trigger: armed");

    feedSine(400, 40.0);
    form->refreshDisplays(); // the trigger reads the new samples and moves the chart
    form->refreshDisplays(); // the chart paints it
    EXPECT_EQ(analysis->triggerStatus()->text(), " Trigger: triggered");
    const auto w = analysis->triggerPanel()->window();
    ASSERT_TRUE(w);
    EXPECT_FALSE(form->chart()->bottomAutomatic());
    EXPECT_DOUBLE_EQ(form->chart()->xAxis->range().lower, double(w->start));
    EXPECT_DOUBLE_EQ(form->chart()->xAxis->range().upper, double(w->end() - 1));
    // Every trigger point of a 40-sample sine lies at the same phase: 25 samples into the window.
    EXPECT_EQ(w->triggerPoint - w->start, 25);
    EXPECT_EQ(w->triggerPoint % 40, 2) << "sin(2 pi i / 40) first reaches 0.3 at i = 2";

    feedSine(333, 40.0);
    form->refreshDisplays();
    const auto later = analysis->triggerPanel()->window();
    EXPECT_GT(later->triggerPoint, w->triggerPoint);
    EXPECT_EQ(later->triggerPoint % 40, 2);

    // Capture never stopped: every frame is in the traces.
    EXPECT_EQ(points(1), 733u);

    // A new level re-arms; until its first window the chart keeps the last one.
    const QCPRange shown = form->chart()->xAxis->range();
    s.level = 0.9f;
    analysis->triggerPanel()->setSettings(s);
    form->refreshDisplays();
    EXPECT_FALSE(analysis->triggerPanel()->window());
    EXPECT_EQ(form->chart()->xAxis->range(), shown);
    EXPECT_FALSE(form->chart()->bottomAutomatic());

    analysis->triggerPanel()->setTriggerOn(false);
    form->refreshDisplays();
    EXPECT_TRUE(analysis->triggerStatus()->isHidden());
    EXPECT_TRUE(form->chart()->bottomAutomatic()) << "the automatic axis is back";
}

} // namespace
