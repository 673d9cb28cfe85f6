// OpenGL only while a GL view is on screen: contexts and GL-composed windows, counted
// in a real main window with the cube and the 3D chart attached as the program does.
#include "FormFixture.h"
#include "OnOffSwitch.h"
#include "TView_3D_Form.h"
#include "T_3D_Chart_Form.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QOpenGLContext>
#include <QScreen>
#include <QSlider>
#include <QTest>
#include <QWindow>

#include <mutex>
#include <unordered_set>

// Qt's object hooks (the ones introspection tools use): every QObject is registered while it lives,
// so contexts made anywhere, also inside the backing stores, can be counted.
extern Q_CORE_EXPORT quintptr qtHookData[];

namespace {

enum HookIndex { AddQObject = 3, RemoveQObject = 4 };

std::mutex liveMutex;
std::unordered_set<QObject*>& liveObjects() {
    static auto* objects = new std::unordered_set<QObject*>;
    return *objects;
}
void objectAdded(QObject* o) {
    const std::lock_guard lock(liveMutex);
    liveObjects().insert(o);
}
void objectRemoved(QObject* o) {
    const std::lock_guard lock(liveMutex);
    liveObjects().erase(o);
}
const bool hooksInstalled = [] {
    qtHookData[AddQObject] = reinterpret_cast<quintptr>(&objectAdded);
    qtHookData[RemoveQObject] = reinterpret_cast<quintptr>(&objectRemoved);
    return true;
}();

int liveContexts() {
    const std::lock_guard lock(liveMutex);
    int n = 0;
    for (QObject* o : liveObjects())
        n += qobject_cast<QOpenGLContext*>(o) != nullptr;
    return n;
}

/// Mesa's software rasteriser starts its worker threads with the first context on a display.
int llvmpipeThreads() {
    int n = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& id : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(id + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("llvmpipe"))
            ++n;
    }
    return n;
}

bool rasterComposed(const QWidget& w) {
    return w.windowHandle() && w.windowHandle()->surfaceType() == QSurface::RasterSurface;
}

/// The main window with both GL views attached, shown and fed like a running capture.
class GlCostTest : public FormTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(hooksInstalled);
        FormTest::SetUp();
        cube = new TView_3D_Form(form.get());
        chart = new T_3D_Chart_Form(form.get());
        form->attachWindows({.cube = cube});
        form->attachWindows({.chart3D = chart});
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        runCapture();
    }
    void runCapture() {
        for (int i = 0; i < 50; ++i)
            feed(makeFrame({1.0f * i, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        form->refreshDisplays();
        QTest::qWait(100);
    }
    void open(QAction* item, QWidget* view) {
        item->trigger();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        runCapture();
    }
    /// Closing is finished once the events posted by the close have run.
    static void settle() {
        for (int i = 0; i < 5; ++i)
            QTest::qWait(20);
    }
    TView_3D_Form* cube = nullptr;    // owned by the main window
    T_3D_Chart_Form* chart = nullptr; // owned by the main window
};

TEST_F(GlCostTest, NoContextNoGlWindowAndNoMesaThreadsWhileNoViewIsOpen) {
    EXPECT_EQ(liveContexts(), 0);
    EXPECT_EQ(llvmpipeThreads(), 0);
    EXPECT_TRUE(rasterComposed(*form));
    EXPECT_EQ(cube->glView(), nullptr);
    EXPECT_EQ(chart->Chart1, nullptr);
    for (QWidget* view : {static_cast<QWidget*>(cube), static_cast<QWidget*>(chart)})
        EXPECT_EQ(view->windowHandle(), nullptr) << "a hidden view made its native window";
}

struct ViewCase {
    const char* what;
    bool chart;         ///< the 3D chart, else the cube
    bool byWindowTitle; ///< closed through its native window, as the window manager's close button does
};

class GlViewCycle : public GlCostTest, public ::testing::WithParamInterface<ViewCase> {
protected:
    QWidget* view() const { return GetParam().chart ? static_cast<QWidget*>(chart) : cube; }
    QAction* item() const {
        return GetParam().chart ? form->mainMenus()->Show_3D_Chart_Item : form->mainMenus()->Show_3D_Item;
    }
    bool drawing() const { return GetParam().chart ? chart->Chart1 != nullptr : cube->glView() != nullptr; }
    void closeView() {
        if (GetParam().byWindowTitle)
            view()->windowHandle()->close();
        else
            view()->close();
        ASSERT_FALSE(view()->isVisible());
        settle();
    }
};

TEST_P(GlViewCycle, AContextOnlyWhileShownAndTheMainWindowNeverGlComposed) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        open(item(), view());
        ASSERT_TRUE(drawing()) << "no rendering context under this display";
        EXPECT_GT(liveContexts(), 0) << "the count must see the view's own context";
        EXPECT_FALSE(rasterComposed(*view()));
        EXPECT_TRUE(rasterComposed(*form)) << "the main window went through GL composition";

        closeView();
        EXPECT_FALSE(drawing());
        EXPECT_EQ(liveContexts(), 0);
        EXPECT_TRUE(rasterComposed(*form));
        runCapture();
        EXPECT_EQ(liveContexts(), 0);
    }
}

const ViewCase kViews[] = {
    {"cube", false, false},
    {"cubeClosedByItsWindow", false, true},
    {"chart", true, false},
    {"chartClosedByItsWindow", true, true},
};
INSTANTIATE_TEST_SUITE_P(Views, GlViewCycle, ::testing::ValuesIn(kViews),
                         [](const auto& testInfo) { return std::string(testInfo.param.what); });

TEST_F(GlCostTest, TheChartKeepsItsViewSwitchesAndPointsBetweenShowings) {
    open(form->mainMenus()->Show_3D_Chart_Item, chart);
    ASSERT_NE(chart->Chart1, nullptr);
    chart->TrackBar_Rotation->setValue(42);
    QTest::mouseClick(chart->Slider_Grid, Qt::LeftButton);
    ASSERT_FALSE(chart->shown().grid);
    const std::size_t points = chart->Series1().size();
    ASSERT_GT(points, 0u);
    chart->close();
    settle();

    open(form->mainMenus()->Show_3D_Chart_Item, chart);
    ASSERT_NE(chart->Chart1, nullptr);
    EXPECT_EQ(chart->view().rotation, 42);
    EXPECT_EQ(chart->TrackBar_Rotation->value(), 42);
    EXPECT_FALSE(chart->shown().grid);
    EXPECT_EQ(chart->Series1().size(), points + 50);
    // The new surface draws what the window holds: every point since the first showing.
    EXPECT_FALSE(chart->Chart1->grabFramebuffer().isNull());
    EXPECT_EQ(chart->Chart1->uploadedPoints(), chart->Series1().size());
}

TEST_F(GlCostTest, TheCubeIsOnScreenAgainAfterReopening) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        open(form->mainMenus()->Show_3D_Item, cube);
        // Clear of the main window, so the screen shows the cube's own picture.
        cube->move(cube->screen()->geometry().right() - TView_3D_Form::kClientWidth - 20, 0);
        feed(makeFrame({0, 0, 0})); // the yellow top faces the camera
        QTest::qWait(150);
        const QRect r = cube->geometry();
        const QImage shown = cube->screen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage();
        int yellow = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                yellow += (shown.pixel(x, y) & 0xffffff) == 0xffff00;
        EXPECT_GT(yellow, 500);
        cube->close();
        settle();
    }
}

} // namespace
