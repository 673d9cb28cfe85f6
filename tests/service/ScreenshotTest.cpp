// Grabs the service windows as shown on a real X server; with TL_SCREENSHOT_DIR set, saves them there.
#include "SeamRecorder.h"
#include "TAbout_Form.h"
#include "TDel_Me_Form.h"
#include "TMy_Showmessage_Form.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

// The window is hidden again at the end, so a caller that needs it visible must show it once more.
QImage grabShown(QWidget& window, const QString& name) {
    window.show();
    window.activateWindow();
    window.repaint();
    const QImage image = window.grab().toImage();
    if (const QString dir = qEnvironmentVariable("TL_SCREENSHOT_DIR"); !dir.isEmpty())
        image.save(QDir(dir).filePath(name));
    window.hide();
    return image;
}

} // namespace

TEST(ServiceScreens, AboutWindow) {
    TAbout_Form about(12.0);
    const QImage image = grabShown(about, "tracelynx-about.png");
    // grab() returns device pixels, so the logical size is scaled: at a ratio of 2 the image is
    // 602 by 268.
    EXPECT_EQ(image.size(), QSize(301, 134) * image.devicePixelRatio());
}

TEST(ServiceScreens, MessageBoxes) {
    SeamRecorder seam; // keeps My_Showmessage from running modally
    TMy_Showmessage_Form box;
    box.My_Showmessage("", "数据已保存到 D:\\Tracelynx\\Data");
    EXPECT_EQ(grabShown(box, "tracelynx-message.png").width(), box.width());
    box.My_Showmessage("", "第一行\r\n第二行比较长一些的文字\r\n第三行");
    EXPECT_EQ(grabShown(box, "tracelynx-message-lines.png").height(), box.height());
}

TEST(ServiceScreens, UninstallWindow) {
    TDel_Me_Form form;
    form.show();
    form.Timer1Timer(); // "(4) ..." on a disabled button
    // The form is already visible, so the show() inside does not restart the countdown.
    const QImage counting = grabShown(form, "tracelynx-uninstall-counting.png");
    EXPECT_EQ(counting.size(), QSize(245, 79) * counting.devicePixelRatio());
    // The grab hid the form, and each new showing starts the countdown afresh. The tick spent
    // above does not count, so five more are needed to unlock the button.
    form.show();
    for (int tick = 0; tick < 5; ++tick)
        form.Timer1Timer();
    grabShown(form, "tracelynx-uninstall-ready.png");
}
