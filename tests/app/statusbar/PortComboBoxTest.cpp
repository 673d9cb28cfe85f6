// The port box of the status bar: a long port path keeps its end in view and shows whole as tooltip.
#include "PortComboBox.h"
#include "MainStatusBar.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

TEST(PortComboBox, ALongPathIsCutAtItsStartAndShownWholeAsTooltip) {
    QWidget host;
    auto* bar =
        new tl::MainStatusBar(QStringLiteral("https://example.org/a"), QStringLiteral("https://example.org/b"), &host);
    auto* box = qobject_cast<tl::PortComboBox*>(bar->Chose_COM_Port_BOX);
    ASSERT_NE(box, nullptr);
    const QString longPath = QStringLiteral("/dev/serial/by-id/usb-Silicon_Labs_CP2102_UART_Bridge_0001-if00-port0");
    const QString otherLong = QStringLiteral("/dev/serial/by-id/usb-Silicon_Labs_CP2102_UART_Bridge_0001-if00-port1");
    box->addItems({QStringLiteral("/dev/ttyS0"), longPath, otherLong});
    host.resize(1200, 40);
    host.show();

    struct Case {
        int index;
        QString tooltip;
        bool cut;
    };
    for (const Case& c :
         {Case{1, longPath, true}, Case{2, otherLong, true}, Case{0, QStringLiteral("/dev/ttyS0"), false}}) {
        SCOPED_TRACE(c.tooltip.toStdString());
        box->setCurrentIndex(c.index);
        EXPECT_EQ(box->toolTip(), c.tooltip);
        const QString shown = box->shownText();
        if (c.cut) {
            EXPECT_TRUE(shown.startsWith(QChar(0x2026))) << shown.toStdString();
            // The two ports differ in their last character only: the box must tell them apart.
            EXPECT_TRUE(shown.endsWith(c.tooltip.right(5))) << shown.toStdString();
            EXPECT_LT(box->fontMetrics().horizontalAdvance(shown), box->width());
        } else {
            EXPECT_EQ(shown, c.tooltip);
        }
    }
    // What is painted is the cut text: two boxes showing the two long ports differ in their pictures.
    box->setCurrentIndex(1);
    const QImage first = box->grab().toImage();
    box->setCurrentIndex(2);
    EXPECT_NE(box->grab().toImage(), first);
}

} // namespace
