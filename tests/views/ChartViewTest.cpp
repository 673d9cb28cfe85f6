// The 3D chart window on real OpenGL: controls, view changes, pictures of known trajectories.
#include "OnOffSwitch.h"
#include "T_3D_Chart_Form.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMatrix4x4>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QVector3D>
#include <QWheelEvent>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace {

// Drives the 3D chart window through its own sliders, switches and mouse events, then judges it by
// the state it reports and by the pixels of its framebuffer. Samples go in through add, and
// picture() makes the chart draw them and hands back the image. The chart's figures for uploaded
// points, pieces and drawn vertices belong to the latest drawing, so a test takes a picture before
// reading them. Many tests compare two whole images for equality, which needs the view, the
// switches and the scales to be the same in both. Each test gets a fresh window in its design
// state.
class ChartViewTest : public ::testing::Test {
protected:
    // The window must be exposed before a test draws. Chart1 is null when the platform gives no
    // suitable context, and a failed assertion here keeps the test body from running, so the tests
    // use Chart1 without checking it.
    void SetUp() override {
        form = std::make_unique<T_3D_Chart_Form>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        ASSERT_NE(form->Chart1, nullptr) << "no rendering context under this display";
    }
    // The trajectory takes its x, y and z from the first three channels; the other seven stay
    // zero.
    void add(float x, float y, float z) {
        std::array<float, 10> v{};
        v[0] = x, v[1] = y, v[2] = z;
        form->takeSample(1, v);
    }
    // Every call starts again at t = 0, so a second helix retraces the first from (10, 0, 0) and a
    // straight segment joins the end of one to the start of the next. Height grows by 0.05 a
    // point: 400 points reach y = 19.95, while x and z stay within 10 of the axis.
    void helix(int n) {
        for (int i = 0; i < n; ++i) {
            const float t = float(i) * 0.05f;
            add(std::cos(t) * 10, t, std::sin(t) * 10);
        }
    }
    /// Laps of a 100-point ring around (0, 0, 0), one segment across to a ring around (20, 20, 20), laps there;
    /// `whole`: rings of radius 10 on whole numbers, the second around (21, 21, 21), so that no point lies on a
    /// plane of the box zoomed in by one wheel step (a point within rounding of a cutting plane may fall on
    /// either side of it, and plain and packed pieces measure that distance in different spaces).
    void joinedRings(std::size_t first, std::size_t second, bool whole = false) {
        // The position depends on j % 100 only, so further laps land on exactly the same
        // coordinates and add no new pixels. 100 steps of 0.0628 make 6.28, just under a full
        // turn. On whole rings the depth cycles through 0, 1 and 2 above the centre.
        auto ring = [&](std::size_t j, float centre) {
            const float a = float(j % 100) * 0.0628f;
            if (whole)
                add(centre + std::round(10 * std::cos(a)), centre + std::round(10 * std::sin(a)),
                    centre + float(j % 100 % 3));
            else
                add(centre + std::cos(a), centre + std::sin(a), centre);
        };
        for (std::size_t j = 0; j < first; ++j)
            ring(j, 0);
        for (std::size_t j = 0; j < second; ++j)
            ring(j, whole ? 21 : 20);
    }
    // Draws synchronously, so the image already holds everything added so far and no wait for a
    // paint event is needed.
    QImage picture() { return form->Chart1->grabFramebuffer(); }
    // Saves only when TL_SCREENSHOT_DIR names a directory, which must already exist because
    // QImage::save does not create it. A failed save does not fail the test.
    void shot(const QImage& img, const char* name) {
        const QByteArray dir = qgetenv("TL_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            img.save(QString::fromUtf8(dir) + QStringLiteral("/") + QLatin1String(name) + QStringLiteral(".png"));
    }
    // Alpha is masked off and the colour must match exactly, so pixels blended at an edge are not
    // counted. The thresholds in the tests are therefore lower bounds well below the visible area.
    static int count(const QImage& img, QRgb want) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += (img.pixel(x, y) & 0xffffff) == (want & 0xffffff);
        return n;
    }
    std::unique_ptr<T_3D_Chart_Form> form;
};

// Colour of the joined line; the tests find the trajectory in a picture by looking for it.
const QRgb kOrange = qRgb(255, 128, 0);
const QRgb kAqua = qRgb(0, 255, 255);

} // namespace

TEST_F(ChartViewTest, DesignState) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("3D图表"));
    EXPECT_EQ(form->size(), QSize(T_3D_Chart_Form::kClientWidth, T_3D_Chart_Form::kClientHeight));
    EXPECT_TRUE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(form->view().rotation, 337);
    EXPECT_EQ(form->view().elevation, 337);
    EXPECT_EQ(form->view().horizOffset, 11);
    EXPECT_EQ(form->view().vertOffset, -20);
    EXPECT_EQ(form->view().perspective, 100);
    EXPECT_EQ(form->view().zoom, 51);
    // The horizontal offset bar starts at 10 although the view starts at 11. Tests that return to
    // the design picture therefore set that bar to 11, not to its own starting value.
    struct Bar {
        QSlider* bar;
        int lo, hi, value;
        Qt::Orientation o;
    };
    const Bar bars[] = {{form->TrackBar_Rotation, 0, 360, 337, Qt::Horizontal},
                        {form->TrackBar_Elevation, 270, 360, 337, Qt::Vertical},
                        {form->TrackBar_Offset_X, -240, 260, 10, Qt::Horizontal},
                        {form->TrackBar_Offset_Y, -200, 160, -20, Qt::Vertical}};
    for (const Bar& b : bars) {
        EXPECT_EQ(b.bar->minimum(), b.lo) << b.bar->objectName().toStdString();
        EXPECT_EQ(b.bar->maximum(), b.hi) << b.bar->objectName().toStdString();
        EXPECT_EQ(b.bar->value(), b.value) << b.bar->objectName().toStdString();
        EXPECT_EQ(b.bar->orientation(), b.o);
        // inside the chart's edges
        EXPECT_TRUE(form->Chart1->geometry().contains(b.bar->geometry())) << b.bar->objectName().toStdString();
    }
    EXPECT_EQ(form->Button_UnDo_Zoom->text(), QStringLiteral("坐标重置"));
    EXPECT_EQ(form->Clearn_3D_Button->text(), QStringLiteral("清空"));
    EXPECT_TRUE(form->Slider_Line->isChecked());
    EXPECT_FALSE(form->Slider_Point->isChecked());
    EXPECT_TRUE(form->Slider_Grid->isChecked());
    EXPECT_TRUE(form->Slider_Value->isChecked());
    EXPECT_EQ(form->Series1().size(), 0u);
}

TEST_F(ChartViewTest, PictureOfAKnownTrajectory) {
    helix(400);
    QImage img = picture();
    shot(img, "chart3d_helix");
    EXPECT_GT(count(img, kOrange), 300);                     // the joined line
    EXPECT_EQ(count(img, kAqua), 0);                         // markers hidden at start
    EXPECT_EQ(img.pixel(img.width() / 2, 2) & 0xffffff, 0u); // black background
}

// Checks the drawing in two independent ways: first by where the orange pixels lie in a front
// view, without using any matrix, then at the design view against the view's own mapping. The
// first part would catch a mirrored mapping that the second, sharing the same matrices, would
// accept.
TEST_F(ChartViewTest, AKnownPathLandsWhereTheViewPutsIt) {
    // An L in the plane z = 0: along +X on the floor, then up +Y on the right.
    add(0, 0, 0);
    add(10, 0, 0);
    add(10, 10, 0);
    QTest::mouseClick(form->Slider_Value, Qt::LeftButton); // no label text over the path
    // Accepts a hit within one pixel in each direction, which absorbs the rounding of line drawing
    // and the truncation to int. The rectangle test comes first because QImage::pixel must not be
    // asked for a position outside the image.
    auto orangeNear = [](const QImage& img, QPointF at) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QPoint p(int(at.x()) + dx, int(at.y()) + dy);
                if (img.rect().contains(p) && (img.pixel(p) & 0xffffff) == (kOrange & 0xffffff))
                    return true;
            }
        return false;
    };

    // The plain front view: X runs to the right and Y up, whatever the matrices say.
    form->TrackBar_Rotation->setValue(360);
    form->TrackBar_Elevation->setValue(360);
    form->TrackBar_Offset_X->setValue(0);
    form->TrackBar_Offset_Y->setValue(0);
    QImage img = picture();
    // Starts as a null rectangle, which the union ignores, and grows to the smallest box around
    // all orange pixels. right() and bottom() of a QRect are inclusive, so they name pixels that
    // can be read directly.
    QRect extent;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xffffff) == (kOrange & 0xffffff))
                extent |= QRect(x, y, 1, 1);
    ASSERT_FALSE(extent.isEmpty());
    EXPECT_GT(extent.width(), img.width() / 4);
    EXPECT_GT(extent.height(), img.height() / 4);
    EXPECT_TRUE(orangeNear(img, QPointF(extent.left() + 1, extent.bottom())));   // start: bottom left
    EXPECT_TRUE(orangeNear(img, QPointF(extent.right(), extent.top() + 1)));     // end: top right
    // The path runs along the bottom and up the right side, so the top left must be empty. A
    // picture flipped in one direction, or one with the axes swapped, would put orange there.
    EXPECT_FALSE(orangeNear(img, QPointF(extent.left() + 2, extent.top() + 2))); // the corner it never visits

    // At the design view every point of the path is drawn where the view's own mapping puts it.
    form->TrackBar_Rotation->setValue(337);
    form->TrackBar_Elevation->setValue(337);
    form->TrackBar_Offset_X->setValue(11);
    form->TrackBar_Offset_Y->setValue(-20);
    img = picture();
    const tl::Bounds3& b = form->Series1().bounds();
    // The ranges depend on the bounds of the points, so they are read after the last add;
    // otherwise the matrix would not match the scales of the picture.
    const std::array<tl::AxisRange, 3> ranges = {form->view().range(tl::ChartView3D::X, b),
                                                 form->view().range(tl::ChartView3D::Y, b),
                                                 form->view().range(tl::ChartView3D::Z, b)};
    const QMatrix4x4 m = form->view().boxToClip(img.width(), img.height()) * tl::ChartView3D::dataToBox(ranges);
    // QMatrix4x4::map divides by w, so the result is already in the range -1 to 1. Both axes are
    // then stretched to pixels, with y turned over because image rows count downwards: ndc (0, 0)
    // is the centre and y = 1 is row 0.
    auto screen = [&](float x, float y, float z) {
        const QVector3D ndc = m.map(QVector3D(x, y, z));
        return QPointF((ndc.x() + 1) / 2 * img.width(), (1 - ndc.y()) / 2 * img.height());
    };
    for (float t : {0.25f, 0.5f, 0.75f}) {
        EXPECT_TRUE(orangeNear(img, screen(10 * t, 0, 0))) << "first leg at " << t;
        EXPECT_TRUE(orangeNear(img, screen(10, 10 * t, 0))) << "second leg at " << t;
    }
    EXPECT_FALSE(orangeNear(img, screen(3, 7, 0))); // inside the L, off the path
}

TEST_F(ChartViewTest, SwitchesActOnTheStateTheyLeave) {
    struct Case {
        tl::OnOffSwitch* sw;
        bool tl::ChartShown::*part;
        bool startsOn;
    };
    const Case cases[] = {{form->Slider_Line, &tl::ChartShown::line, true},
                          {form->Slider_Point, &tl::ChartShown::points, false},
                          {form->Slider_Grid, &tl::ChartShown::grid, true},
                          {form->Slider_Value, &tl::ChartShown::labels, true}};
    for (const Case& c : cases) {
        const std::string name = c.sw->objectName().toStdString();
        ASSERT_EQ(form->shown().*c.part, c.startsOn) << name;
        // The changing event sees the old state and has already set the part when the switch flips.
        bool seenBefore = !c.startsOn;
        // Both probes start with the wrong answer, so a signal that never fires fails the test.
        // For Slider_Line, which starts on, changing must deliver true and the part must already
        // read false when toggled arrives.
        bool partAtFlip = c.startsOn;
        auto probe =
            QObject::connect(c.sw, &tl::OnOffSwitch::toggled, [&](bool) { partAtFlip = form->shown().*c.part; });
        auto probe2 = QObject::connect(c.sw, &tl::OnOffSwitch::changing, [&](bool on) { seenBefore = on; });
        QTest::mouseClick(c.sw, Qt::LeftButton);
        EXPECT_EQ(seenBefore, c.startsOn) << name;
        EXPECT_EQ(partAtFlip, !c.startsOn) << name;
        EXPECT_EQ(c.sw->isChecked(), !c.startsOn) << name;
        EXPECT_EQ(form->shown().*c.part, c.sw->isChecked()) << name;
        // The second click puts the part back, so that the next case starts from the design state.
        QTest::mouseClick(c.sw, Qt::LeftButton);
        EXPECT_EQ(form->shown().*c.part, c.startsOn) << name;
        // The lambdas hold references to variables of this loop pass, so they must be disconnected
        // before those variables go out of scope.
        QObject::disconnect(probe);
        QObject::disconnect(probe2);
    }
}

TEST_F(ChartViewTest, LineOffPointsOnShowsUnconnectedCircles) {
    // The periods 7, 5 and 3 have no common factor, so positions repeat only after 105 points and
    // these 40 are all different.
    for (int i = 0; i < 40; ++i)
        add(float(i % 7), float(i % 5), float(i % 3));
    QTest::mouseClick(form->Slider_Line, Qt::LeftButton);
    QTest::mouseClick(form->Slider_Point, Qt::LeftButton);
    const QImage img = picture();
    shot(img, "chart3d_points");
    EXPECT_EQ(count(img, kOrange), 0);
    EXPECT_GT(count(img, kAqua), 20);
}

TEST_F(ChartViewTest, GridAndLabelSwitchesClearTheirParts) {
    helix(100);
    // The switches go off one after another and a picture is taken after each, so the difference
    // between two neighbouring pictures belongs to a single part. With the line gone, its pixels
    // cannot blur the counts.
    QTest::mouseClick(form->Slider_Line, Qt::LeftButton); // line off: only axes, grid and labels remain
    auto lit = [](const QImage& img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += (img.pixel(x, y) & 0xffffff) != 0;
        return n;
    };
    auto greenGrid = [](const QImage& img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixel(x, y) == qRgb(0, 64, 0);
        return n;
    };
    const QImage all = picture();
    EXPECT_GT(greenGrid(all), 50);
    QTest::mouseClick(form->Slider_Grid, Qt::LeftButton);
    const QImage noGrid = picture();
    EXPECT_EQ(greenGrid(noGrid), 0);
    QTest::mouseClick(form->Slider_Value, Qt::LeftButton);
    const QImage bare = picture();
    EXPECT_LT(lit(bare), lit(noGrid) - 200); // the white label text is gone
    EXPECT_GT(lit(bare), 100);               // the axis lines stay
}

TEST_F(ChartViewTest, RightDragTurnsAndMovesOnlyTheTurnBars) {
    helix(100);
    // The offsets are moved away from their design values first, so a drag that wrongly reset them
    // would show as well as one that changed them.
    form->TrackBar_Offset_X->setValue(40);
    form->TrackBar_Offset_Y->setValue(-60);
    const QPoint from = form->Chart1->rect().center();
    QTest::mousePress(form->Chart1, Qt::RightButton, Qt::NoModifier, from);
    // The event is built by hand because a drag needs the right button reported as held during the
    // move, and QTest::mouseMove has no argument for that.
    QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(40, -30)),
                     form->Chart1->mapToGlobal(QPointF(from + QPoint(40, -30))), Qt::NoButton, Qt::RightButton,
                     Qt::NoModifier);
    QApplication::sendEvent(form->Chart1, &move);
    QTest::mouseRelease(form->Chart1, Qt::RightButton, Qt::NoModifier, from + QPoint(40, -30));
    // Half a degree per pixel: 40 px right turns 337 to 357, 30 px up raises 337 to 352.
    EXPECT_EQ(form->view().rotation, 357);
    EXPECT_EQ(form->view().elevation, 352);
    EXPECT_EQ(form->TrackBar_Rotation->value(), 357);
    EXPECT_EQ(form->TrackBar_Elevation->value(), 352);
    EXPECT_EQ(form->TrackBar_Offset_X->value(), 40);
    EXPECT_EQ(form->TrackBar_Offset_Y->value(), -60);
    EXPECT_EQ(form->view().horizOffset, 40);
    EXPECT_EQ(form->view().vertOffset, -60);
}

TEST_F(ChartViewTest, TrackBarsSetTheView) {
    struct Case {
        QSlider* bar;
        int tl::ChartView3D::*field;
        int value;
    };
    // Each value lies inside its bar's range, since a slider clamps what is outside, and differs
    // from the start value, since an unchanged slider sends no signal. The bars are not put back
    // between cases, so each picture is compared with the one just before its own change.
    const Case cases[] = {{form->TrackBar_Rotation, &tl::ChartView3D::rotation, 12},
                          {form->TrackBar_Elevation, &tl::ChartView3D::elevation, 290},
                          {form->TrackBar_Offset_X, &tl::ChartView3D::horizOffset, -100},
                          {form->TrackBar_Offset_Y, &tl::ChartView3D::vertOffset, 150}};
    helix(200);
    for (const Case& c : cases) {
        const QImage before = picture();
        c.bar->setValue(c.value);
        EXPECT_EQ(form->view().*c.field, c.value) << c.bar->objectName().toStdString();
        EXPECT_NE(picture(), before) << c.bar->objectName().toStdString();
    }
}

TEST_F(ChartViewTest, ResetGivesBackTheAutomaticScalesAndKeepsTheTurn) {
    helix(200);
    const QImage automatic = picture();
    const QPoint c = form->Chart1->rect().center();
    // An angle of 240 is two wheel notches of 120 each. The left drag that follows moves the
    // zoomed picture, so the reset has both a zoom and a shift to undo.
    QWheelEvent wheel(QPointF(c), form->Chart1->mapToGlobal(QPointF(c)), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form->Chart1, &wheel);
    QTest::mousePress(form->Chart1, Qt::LeftButton, Qt::NoModifier, c);
    QMouseEvent move(QEvent::MouseMove, QPointF(c + QPoint(30, 10)),
                     form->Chart1->mapToGlobal(QPointF(c + QPoint(30, 10))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(form->Chart1, &move);
    QTest::mouseRelease(form->Chart1, Qt::LeftButton, Qt::NoModifier, c + QPoint(30, 10));
    EXPECT_FALSE(form->view().automatic());
    const tl::AxisRange zoomed = form->view().range(tl::ChartView3D::X, form->Series1().bounds());
    // 200 helix points cover more than one turn, so x spans about 20 on the automatic scale; the
    // zoom must bring it below 18.
    EXPECT_LT(zoomed.span(), 20.0 * 0.9);
    EXPECT_NE(picture(), automatic);
    form->TrackBar_Rotation->setValue(100);
    form->TrackBar_Offset_X->setValue(-30);
    const QImage turned = picture();

    QTest::mouseClick(form->Button_UnDo_Zoom, Qt::LeftButton);
    EXPECT_TRUE(form->view().automatic());
    EXPECT_EQ(form->view().rotation, 100);
    EXPECT_EQ(form->view().horizOffset, -30);
    EXPECT_EQ(form->view().elevation, 337);
    EXPECT_NE(picture(), turned);
    // The reset leaves the turn and offset alone, so they are set back by hand. Only then can the
    // picture equal the first one, which proves that the scales returned exactly.
    form->TrackBar_Rotation->setValue(337);
    form->TrackBar_Offset_X->setValue(11);
    EXPECT_EQ(picture(), automatic);
}

TEST_F(ChartViewTest, ClearRemovesEveryPointAndTheBufferStartsAgain) {
    helix(5000);
    picture();
    EXPECT_EQ(form->Chart1->uploadedPoints(), 5000u);
    QTest::mouseClick(form->Clearn_3D_Button, Qt::LeftButton);
    EXPECT_EQ(form->Series1().size(), 0u);
    // The upload count follows the drawing, so it is read after this picture and not straight
    // after the click.
    const QImage empty = picture();
    EXPECT_EQ(count(empty, kOrange), 0);
    EXPECT_EQ(form->Chart1->uploadedPoints(), 0u);
    add(1, 2, 3);
    add(4, 5, 6);
    const QImage two = picture();
    EXPECT_EQ(form->Chart1->uploadedPoints(), 2u);
    EXPECT_GT(count(two, kOrange), 10);
}

TEST_F(ChartViewTest, AppendsUploadOnlyWhatIsNewIntoPiecesOfOneSize) {
    // The first piece doubles from 4096: 100,000 points need five allocations, not one per repaint.
    for (int batch = 0; batch < 100; ++batch) {
        helix(1000);
        picture();
        ASSERT_EQ(form->Chart1->uploadedPoints(), std::size_t(1000 * (batch + 1)));
    }
    // 100,000 points do not fit in 65,536, so the piece has had the sizes 4096, 8192, 16384,
    // 32768, 65536 and 131072, which makes six allocations with the first one counted.
    EXPECT_EQ(form->Chart1->bufferCapacity(), 131072u);
    EXPECT_EQ(form->Chart1->bufferAllocations(), 6);

    // The first piece goes to its whole size at once, the next comes whole; no point already in a piece is
    // written again.
    const tl::VertexPieces& full = form->Chart1->fullResolution();
    constexpr std::size_t kPiece = tl::VertexPieces::kPieceVertices;
    struct Step {
        std::size_t add, pieces;
        int allocations;
    };
    // The first step ends ten points into the second piece: one allocation brings the first piece
    // to full size and one creates the second, so 6 becomes 8. The next two steps reach 900,010
    // points in the second piece, still below 2^20. The last passes it with 1,100,010 and needs a
    // third piece, the ninth allocation.
    const Step steps[] = {{kPiece - 100'000 + 10, 2, 8}, {400'000, 2, 8}, {500'000, 2, 8}, {200'000, 3, 9}};
    std::size_t size = 100'000;
    for (const Step& s : steps) {
        const std::size_t written = full.written();
        helix(int(s.add));
        picture();
        size += s.add;
        SCOPED_TRACE(size);
        ASSERT_EQ(form->Chart1->uploadedPoints(), size);
        EXPECT_EQ(full.pieces(), s.pieces);
        EXPECT_EQ(form->Chart1->bufferCapacity(), s.pieces * kPiece) << "no slack beyond the last piece";
        EXPECT_EQ(form->Chart1->bufferAllocations(), s.allocations);
        // The first step begins at 100,000 points, while the first piece still has to grow, so it
        // is left out. From then on the vertices written must equal the points added.
        if (size - s.add >= kPiece) {
            EXPECT_EQ(full.written() - written, s.add);
        }
    }
    // A clear keeps the first piece for what comes next and gives back the others.
    QTest::mouseClick(form->Clearn_3D_Button, Qt::LeftButton);
    helix(2);
    picture();
    EXPECT_EQ(full.pieces(), 1u);
    EXPECT_EQ(form->Chart1->bufferCapacity(), kPiece);
}

// 2^20 points of the first ring end where a vertex buffer of the chart is full: the segment across to the
// second ring and both rings look as they do when a thousand points draw the same laps. A full piece keeps
// the coordinates that sit on whole steps as 16-bit steps (the constant depth; all three on the whole ring),
// and draws the same pixels from them.
TEST_F(ChartViewTest, TwoMillionPointsDrawWhatAThousandOnTheSameRingsDraw) {
    // The long trajectory has 2,098,228 points, so the budgets are raised above that; with a
    // smaller one the chart could draw a coarse level and the comparison would not test the full
    // pieces.
    form->Chart1->setDetailBudgets(8'000'000, 8'000'000);
    const std::size_t kPiece = std::size_t{1} << 20; // 10,485 laps and 76 points
    const tl::VertexPieces& full = form->Chart1->fullResolution();
    struct Case {
        const char* name;
        bool markers, whole;
    };
    const Case cases[] = {{"line", false, false},
                          {"line, whole ring", false, true},
                          {"markers", true, false},
                          {"markers, whole ring", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A click toggles, so it is sent only when the switch differs from what the case wants.
        if (c.markers != form->Slider_Point->isChecked())
            QTest::mouseClick(form->Slider_Point, Qt::LeftButton);
        QTest::mouseClick(form->Clearn_3D_Button, Qt::LeftButton);
        // 1076 and 2^20 both leave 76 after whole laps, so the segment across starts from the same
        // ring point in the short and the long trajectory.
        joinedRings(1076, 1076, c.whole);
        const QImage few = picture();
        // From the second case on, the previous case left two packed pieces, so this also checks
        // that a clear forgets the packing.
        EXPECT_EQ(full.packedPieces(), 0u);
        QTest::mouseClick(form->Clearn_3D_Button, Qt::LeftButton);
        joinedRings(kPiece, kPiece + 1076, c.whole);
        const QImage many = picture();
        EXPECT_TRUE(form->Chart1->lastPictureDetailed());
        EXPECT_EQ(full.packedPieces(), 2u) << "the two full pieces";
        const std::string name =
            std::string("chart3d_rings_") + (c.whole ? "whole_" : "") + (c.markers ? "markers_" : "");
        shot(few, (name + "few").c_str());
        shot(many, (name + "many").c_str());
        EXPECT_GT(count(many, kOrange), 200);
        EXPECT_EQ(many, few);
    }
    // Zoomed in, the box's planes cut both rings: packed pieces are cut where plain ones are.
    auto zoomedIn = [&] {
        // Zooms in by one notch, takes the picture and then resets the scales, so the next
        // trajectory is zoomed from the same automatic scales. Markers are still on from the last
        // case.
        const QPoint c = form->Chart1->rect().center();
        QWheelEvent wheel(QPointF(c), form->Chart1->mapToGlobal(QPointF(c)), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(form->Chart1, &wheel);
        const QImage img = picture();
        QTest::mouseClick(form->Button_UnDo_Zoom, Qt::LeftButton);
        return img;
    };
    QTest::mouseClick(form->Clearn_3D_Button, Qt::LeftButton);
    joinedRings(1076, 1076, true);
    const QImage few = zoomedIn();
    QTest::mouseClick(form->Clearn_3D_Button, Qt::LeftButton);
    joinedRings(kPiece, kPiece + 1076, true);
    const QImage many = zoomedIn();
    EXPECT_EQ(full.packedPieces(), 2u);
    shot(few, "chart3d_rings_whole_zoomed_few");
    shot(many, "chart3d_rings_whole_zoomed");
    EXPECT_EQ(many, few);
}

TEST_F(ChartViewTest, NonFiniteValuesAreSkippedAndKeepTheScales) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    helix(200);
    const QImage clean = picture();
    // Each bad value sits on a different axis. All three samples count in size(), but drawable()
    // leaves them out, and the unchanged picture shows that neither the scales nor the line took
    // them in.
    add(nan, 1, 1);
    add(1, inf, 1);
    add(1, 1, -inf);
    EXPECT_EQ(form->Series1().size(), 203u);
    EXPECT_EQ(form->Series1().drawable().size(), 200u);
    EXPECT_EQ(picture(), clean);
}

TEST_F(ChartViewTest, PointsSurviveHidingAndGoOnlyByClear) {
    helix(10);
    form->close();
    EXPECT_FALSE(form->viewShowing());
    EXPECT_EQ(form->Series1().size(), 10u);
    // A clear of the main chart must leave this window's points alone, even while it is hidden.
    form->mainChartCleared();
    form->show();
    EXPECT_TRUE(form->viewShowing());
    EXPECT_EQ(form->Series1().size(), 10u);
}

// Stands outside the fixture, whose SetUp requires a chart. Every control is used once with Chart1
// null, so each handler has to cope without it, while the samples and the view state go on
// working.
TEST(ChartViewNoContext, AFormatThePlatformCannotGiveLeavesTheChartBlack) {
    QSurfaceFormat impossible = tl::PointChartGl::surfaceFormat();
    impossible.setVersion(99, 0);
    impossible.setProfile(QSurfaceFormat::CoreProfile);
    T_3D_Chart_Form form(nullptr, impossible);
    EXPECT_EQ(form.Chart1, nullptr);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    std::array<float, 10> v{1, 2, 3};
    form.takeSample(1, v);
    form.refreshView();
    QTest::mouseClick(form.Slider_Line, Qt::LeftButton);
    QTest::mouseClick(form.Button_UnDo_Zoom, Qt::LeftButton);
    QTest::mouseClick(form.Clearn_3D_Button, Qt::LeftButton);
    form.TrackBar_Rotation->setValue(5);
    EXPECT_EQ(form.view().rotation, 5);
    EXPECT_EQ(form.Series1().size(), 0u);
}

TEST_F(ChartViewTest, ALongTrajectoryIsDrawnCoarseWhileMovingAndWholeOnceAtRest) {
    // With 43,001 points against a budget of 2000, the first picture has to come from a coarse
    // level, whichever of the two budgets applies.
    form->Chart1->setDetailBudgets(2000, 2000);
    helix(40'000);
    // The helix before it reaches y = 1999.95 at most, so this point alone sets the top of the
    // path. Points follow it, so it is neither the first nor the last of the trajectory.
    add(0, 5000, 0); // an outlier far above the rest that the coarse picture must still reach
    helix(3000);
    const QImage coarse = picture();
    EXPECT_FALSE(form->Chart1->lastPictureDetailed());
    EXPECT_LE(form->Chart1->lastPictureVertices(), 2000u);
    // The chart repaints itself in full once nothing has changed for a moment.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Chart1->lastPictureDetailed(); }, 3000));
    form->Chart1->setDetailBudgets(1'000'000, 1'000'000);
    const QImage full = picture();
    EXPECT_TRUE(form->Chart1->lastPictureDetailed());
    EXPECT_EQ(form->Chart1->lastPictureVertices(), 43'001u);
    shot(coarse, "chart3d_coarse");
    shot(full, "chart3d_full");
    // The coarse levels keep every group's farthest point, so the outlier's spike reaches as high.
    auto extent = [](const QImage& img) {
        QRect r;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if ((img.pixel(x, y) & 0xffffff) == (kOrange & 0xffffff))
                    r |= QRect(x, y, 1, 1);
        return r;
    };
    const QRect a = extent(coarse), b = extent(full);
    // The tops may differ by one pixel for rounding. The second check makes sure that the spike
    // really is high in the picture, so the comparison is not met by two pictures that both miss
    // it.
    EXPECT_LE(std::abs(a.top() - b.top()), 1);
    EXPECT_LT(b.top(), full.height() / 4);
}

TEST_F(ChartViewTest, TurningDrawsWithinItsOwnBudgetAndNewPointsWithinTheirs) {
    // The first budget applies after a change of view, the second when only points were added.
    // Some 20,000 points lie between 2000 and 50,000, so the same trajectory is drawn coarse in
    // one case and whole in the other.
    form->Chart1->setDetailBudgets(2000, 50'000);
    helix(20'000);
    struct Step {
        const char* what;
        std::function<void()> act;
        bool detailed;
    };
    // New points come again after a turn to show that the larger budget returns once the view
    // stands still. The reset is expected to draw coarse although no zoom came before it.
    const Step steps[] = {
        {"new points only", [&] { helix(10); }, true},
        {"rotation bar", [&] { form->TrackBar_Rotation->setValue(100); }, false},
        {"new points after the turn", [&] { helix(10); }, true},
        {"offset bar", [&] { form->TrackBar_Offset_Y->setValue(40); }, false},
        {"reset of the scales", [&] { QTest::mouseClick(form->Button_UnDo_Zoom, Qt::LeftButton); }, false},
    };
    for (const Step& s : steps) {
        // The picture is taken straight after the act, without the wait for rest used in the test
        // above, since a chart at rest draws itself in full whatever the budget.
        s.act();
        picture();
        EXPECT_EQ(form->Chart1->lastPictureDetailed(), s.detailed) << s.what;
        if (!s.detailed) {
            EXPECT_LE(form->Chart1->lastPictureVertices(), 2000u) << s.what;
        }
    }
}
