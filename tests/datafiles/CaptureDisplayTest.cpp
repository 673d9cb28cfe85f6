// Quick capture on a real X display: the picture is what the screen shows over the main window.
#include "DataFormFixture.h"

#include <QImage>
#include <QPalette>
#include <QTest>

namespace tl::test {
namespace {

TEST_F(DataFormTest, QuickCaptureCopiesTheScreenAreaIncludingAWindowOverIt) {
    for (int i = 0; i < 200; ++i)
        feed({static_cast<float>(i % 20), 1.0f});
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->refreshDisplays();

    // A red window lying over part of the main window.
    QWidget cover(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    QPalette red = cover.palette();
    red.setColor(QPalette::Window, QColor(255, 0, 0));
    cover.setPalette(red);
    cover.setAutoFillBackground(true);
    const QRect frame = form->frameGeometry();
    cover.setGeometry(QRect(frame.topLeft() + QPoint(120, 140), QSize(80, 60)));
    cover.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
    QTest::qWait(300);
    const QImage window = form->grab().toImage();

    form->Quick_Screen_Capture();
    const QStringList shots = QDir(dataFolder()).entryList({QStringLiteral("*.bmp")}, QDir::Files);
    ASSERT_EQ(shots.size(), 1);
    QImage shot;
    ASSERT_TRUE(shot.load(dataFolder() + shots[0], "BMP"));
    ASSERT_EQ(shot.size(), frame.size());
    EXPECT_EQ(shot.pixelColor(120 + 40, 140 + 30), QColor(255, 0, 0)) << "the window over it is in the picture";

    // Elsewhere the picture holds the main window's own pixels.
    const QPoint client = form->geometry().topLeft() - frame.topLeft();
    int same = 0, compared = 0;
    for (int y = 0; y < window.height(); y += 23)
        for (int x = 0; x < window.width(); x += 31) {
            const QPoint at = client + QPoint(x, y);
            if (cover.geometry().contains(frame.topLeft() + at))
                continue;
            ++compared;
            same += shot.pixel(at) == window.pixel(x, y);
        }
    EXPECT_GT(same, compared * 9 / 10) << same << " of " << compared;
    EXPECT_FALSE(form->dataFiles()->captureGuard());
}

} // namespace
} // namespace tl::test
