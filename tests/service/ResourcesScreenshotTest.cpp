// Grabs the online resources window with a filled table and a page served on 127.0.0.1; with
// TL_SCREENSHOT_DIR set, saves the pictures there.
#include "BrowserPane.h"
#include "BusyIndicator.h"
#include "FlipPanel.h"
#include "LocalHttpServer.h"
#include "ResourceCatalog.h"
#include "TRes_Updata_Form.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Does nothing when the variable is unset or empty, so a normal run leaves no pictures behind.
void save(const QImage& image, const QString& name) {
    if (const QString dir = qEnvironmentVariable("TL_SCREENSHOT_DIR"); !dir.isEmpty())
        image.save(QDir(dir).filePath(name));
}

} // namespace

TEST(ResourcesScreens, FilledTableAndServedPage) {
    LocalHttpServer server;
    server.serve("/cloud", "<!doctype html><html><head><meta charset=utf-8><title>资源云</title></head>"
                           "<body style='font-family:sans-serif;background:#f4f8fb'><h2>Orbvex 资源云</h2>"
                           "<p>本页由测试用的本地服务器 127.0.0.1 提供。</p><ul><li>示波器固件 1.2</li>"
                           "<li>上位机 3.6</li></ul><a href='/cloud' target='_blank'>在新窗口打开</a></body></html>");
    // Builds the list in the format the parser reads: a star, four fields ended by ";", then two
    // addresses that each follow an "@". Every fourth resource is followed by a line of one blank,
    // so 12 resources and 3 separators make 15 rows. Row 12, for example, has version 2.2, date
    // 2026-12-22 and size 18.
    QByteArray list = "$$$\n";
    for (int i = 1; i <= 12; ++i)
        list += "*资源 " + QByteArray::number(i) + " <i>说明</i>;" + QByteArray::number(1.0 + i / 10.0) + ";2026-12-" +
                QByteArray::number(10 + i) + ";" + QByteArray::number(i * 1.5) + ";@" +
                server.url("/cloud").toEncoded() + "@" + server.url("/cloud").toEncoded() + "\n" +
                (i % 4 == 0 ? " \n" : "");
    list += "###\n";
    server.serve("/list.txt", list, "text/plain; charset=utf-8");
    tl::ResourceLinks links;
    links.resourceCloud = server.url("/cloud").toString();
    links.resourceList = server.url("/list.txt").toString();
    // Declared before the form, which gets a pointer to it, so that it is destroyed after the
    // form.
    tl::ResourceCatalog catalog;
    TRes_Updata_Form form(&catalog, links);
    form.show();
    form.Get_Web_ButtonClick();
    // Timer1 runs for as long as the fetch does, so its stop marks the end of the fetch, whether
    // it succeeded or not.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Timer1->isActive(); }, 20000));
    // The pointer is tested before the title because the form has no pane until it is shown.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.WebBrowserx && form.WebBrowserx->title() == "资源云"; }, 20000));
    QTest::qWait(500); // let the pane paint its first frame; only the picture depends on it
    form.StringGrid->selectRow(1);
    const QImage image = form.grab().toImage();
    save(image, "tracelynx-resources.png");
    // The grabbed picture is measured in device pixels: at a ratio of 2 it is twice as wide and
    // high as the form.
    EXPECT_EQ(image.size(), form.size() * image.devicePixelRatio());
    form.FlipPanel1->setExpanded(false);
    QTest::qWait(200);
    save(form.grab().toImage(), "tracelynx-resources-collapsed.png");
}
