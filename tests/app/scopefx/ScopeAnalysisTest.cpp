// The oscilloscope windows in the real main window: menu items, key, status bar and the aligned chart.
#include "../form/FormFixture.h"

#include "FourierWindow.h"
#include "ScopeAnalysis.h"
#include "TriggerPanel.h"
#include "XyWindow.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <cmath>
#include <map>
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

// At the designed width the trigger's state and the frames dropped while paused take their room from
// the panels that give way (the maker's link first), never from the pause button or the shop link:
// those show their whole text, and every panel still shown keeps its designed width.
TEST_F(ScopeAnalysisTest, TemporaryPanelsFitTheStatusBarAtTheDesignedWidth) {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    tl::MainStatusBar* bar = form->statusBar();
    ASSERT_EQ(form->width(), TForm1::kClientWidth + 2);
    const auto panels = [bar] {
        std::map<QString, int> widths; // shown panels and their widths
        for (QWidget* c : bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (c->isVisible())
                widths[c->objectName()] = c->width();
        return widths;
    };
    const auto settle = [this] {
        for (int i = 0; i < 3; ++i) {
            form->refreshDisplays();
            QCoreApplication::processEvents();
        }
    };
    const auto expectWhole = [bar](const char* when) {
        SCOPED_TRACE(when);
        QToolButton* pause = bar->Pause_All_Button;
        EXPECT_GE(pause->width(), pause->sizeHint().width()) << pause->text().toStdString();
        QLabel* shop = bar->URLLabel1;
        EXPECT_GE(shop->width(), shop->sizeHint().width());
        EXPECT_LE(shop->geometry().right(), bar->contentsRect().right()) << "inside the window";
        int right = 0;
        for (int i = 0; i < bar->layout()->count(); ++i)
            if (QWidget* c = bar->layout()->itemAt(i)->widget(); c && c->isVisible()) {
                EXPECT_GE(c->x(), right) << c->objectName().toStdString() << " overlaps the panel before it";
                right = c->geometry().right() + 1;
            }
    };
    settle();
    const std::map<QString, int> designed = panels();
    // The format box (Auto, Frames, Text) takes the room of the maker's link, the first panel to give way.
    ASSERT_TRUE(designed.count(QStringLiteral("Format_ComboBox")));
    EXPECT_FALSE(designed.count(QStringLiteral("URLLabel2")));
    ASSERT_TRUE(designed.count(QStringLiteral("spSkinStatusPanel1")) && designed.count(QStringLiteral("URLLabel1")));
    expectWhole("as designed");

    analysis->triggerPanel()->setTriggerOn(true);
    feedSine(400, 40.0);
    settle();
    ASSERT_TRUE(analysis->triggerStatus()->isVisible());
    bar->grab().save(QStringLiteral(TL_BINARY_DIR "/tests/app/scopefx/status_bar_trigger_on.png"));
    expectWhole("trigger on");
    tl::StatusPanel* state = analysis->triggerStatus();
    EXPECT_GE(state->width(), state->fontMetrics().horizontalAdvance(state->text())) << "its own text shows whole";
    std::map<QString, int> shown = panels();
    EXPECT_FALSE(shown.count(QStringLiteral("URLLabel2"))) << "the maker's link gave way";
    for (const auto& [name, width] : shown)
        if (designed.count(name)) {
            EXPECT_EQ(width, designed.at(name)) << name.toStdString();
        }

    // Paused with frames dropped as well: the captions give way too, and the format box last.
    form->Pause_All_ItemClick();
    feedSine(5, 40.0);
    settle();
    ASSERT_TRUE(bar->Paused_Drop_Label->isVisible());
    bar->grab().save(QStringLiteral(TL_BINARY_DIR "/tests/app/scopefx/status_bar_trigger_on_paused.png"));
    expectWhole("trigger on, paused");
    shown = panels();
    EXPECT_FALSE(shown.count(QStringLiteral("Format_ComboBox"))) << "the format box gave way last";
    for (const auto& [name, width] : shown)
        if (designed.count(name)) {
            EXPECT_EQ(width, designed.at(name)) << name.toStdString();
        }

    form->Pause_All_ItemClick();
    analysis->triggerPanel()->setTriggerOn(false);
    settle();
    EXPECT_EQ(panels(), designed) << "all back as designed";

    // A load's frame rate widens its panel: that room comes from the same panels.
    bar->Fps_Count_Label->setCount(QStringLiteral(" FPS："), 123456789);
    settle();
    expectWhole("a nine-digit frame rate");
    EXPECT_FALSE(bar->spSkinStatusPanel1->isVisible()) << "the caption after the maker's link gave way";
    bar->Fps_Count_Label->setCount(QStringLiteral(" FPS："), 0);
}

} // namespace
