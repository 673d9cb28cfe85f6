// The painted program icon.
#include "AppIcon.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(AppIconTest, IconHoldsEverySize) {
    const QIcon icon = tl::appIcon();
    const QList<QSize> sizes = icon.availableSizes();
    // Checks for containment and not for equality, so the icon may offer further sizes without
    // failing here.
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
}

TEST(AppIconTest, PictureIsAnOpaqueScreenWithTransparentCorners) {
    for (const int size : {16, 64, 256}) {
        const QImage image = tl::appIconImage(size);
        ASSERT_EQ(image.size(), QSize(size, size));
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << size;
        // A point in the middle of the upper half: (8, 4) at size 16 and (128, 64) at size 256.
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 4)), 255) << size;
        // Red of the trace appears somewhere.
        bool red = false;
        // Both loop conditions test the flag, so the scan ends at the first match.
        for (int y = 0; y < size && !red; ++y)
            for (int x = 0; x < size && !red; ++x) {
                const QRgb p = image.pixel(x, y);
                red = qRed(p) > 200 && qGreen(p) < 110 && qBlue(p) < 110;
            }
        EXPECT_TRUE(red) << size;
    }
}

TEST(AppIconTest, WritesA256PixelPng) {
    QTemporaryDir dir;
    const QString path = dir.filePath("tracelynx.png");
    ASSERT_TRUE(tl::writeAppIconPng(path));
    const QImage read(path, "PNG");
    EXPECT_EQ(read.size(), QSize(256, 256));
    // The folder "missing" was not created, so the file cannot be opened and the function has to
    // report that.
    EXPECT_FALSE(tl::writeAppIconPng(dir.filePath("missing/tracelynx.png")));
}
