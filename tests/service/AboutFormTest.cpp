// The about window: texts, launch count, link and a layout that clips nothing.
#include "TAbout_Form.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Receives the addresses that QDesktopServices would hand to the browser.
class UrlRecorder : public QObject {
    Q_OBJECT

public:
    // Filled in call order, so comparing it with a one-element list checks both the address and
    // that the slot ran exactly once.
    QList<QUrl> opened;

public slots:
    // This has to be a slot because setUrlHandler looks the method up by its name in the
    // meta-object, which also makes Q_OBJECT and the moc include at the end of the file necessary.
    void open(const QUrl& url) { opened.append(url); }
};

} // namespace

TEST(AboutFormTest, LaunchCountInShortestForm) {
    // The value 123456 has six digits, the most that a default %g or stream format keeps before it
    // turns to an exponent: 1234567 would come out as 1.23457e+06.
    const std::pair<double, const char*> cases[] = {{1.0, "1"},     {12.0, "12"},         {1.5, "1.5"},
                                                    {100.0, "100"}, {123456.0, "123456"}, {0.1, "0.1"}};
    for (const auto& [count, text] : cases)
        EXPECT_EQ(tl::launchCountText(count), text) << count;
}

TEST(AboutFormTest, TimesLabelShowsTheCountAtCreation) {
    for (const auto& [count, text] : {std::pair{1.0, "启动次数： 1"}, std::pair{12.0, "启动次数： 12"}}) {
        TAbout_Form about(count);
        EXPECT_EQ(about.Times_Label->text(), text);
    }
}

TEST(AboutFormTest, DesignTexts) {
    // The ampersand in the address is the point of interest: shopUrl() must give it back raw,
    // while the href inside the rich text must hold it in escaped form.
    TAbout_Form about(1.0, "https://example.org/shop?a=1&b=2");
    EXPECT_EQ(about.windowTitle(), "...关于...");
    EXPECT_EQ(about.size(), QSize(301, 134));
    // Equal minimum and maximum sizes are what keeps the user from resizing the window.
    EXPECT_EQ(about.minimumSize(), about.maximumSize());
    EXPECT_EQ(about.Just_Label->text(), "Quillmarsh \n串口虚拟示波器");
    EXPECT_EQ(about.Just_Label->font().pixelSize(), 26);
    EXPECT_EQ(about.Just_Label->palette().color(QPalette::WindowText), QColor(32, 143, 255));
    EXPECT_EQ(about.Version_Label->text(), "软件版本： v3.5");
    EXPECT_EQ(about.Close_Button->text(), "确定");
    EXPECT_EQ(about.ImageView->size(), QSize(64, 64));
    EXPECT_EQ(about.ImageView->pixmap().size(), QSize(64, 64));
    EXPECT_EQ(about.shopUrl(), "https://example.org/shop?a=1&b=2");
    EXPECT_TRUE(about.URL_Label->text().contains("href=\"https://example.org/shop?a=1&amp;b=2\""));
    EXPECT_FALSE(about.windowFlags() & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint));
}

TEST(AboutFormTest, NothingIsClippedOrOverlapping) {
    // A count of six digits makes the text of Times_Label longer than the usual one or two digits
    // do.
    TAbout_Form about(123456.0);
    const QList<QWidget*> controls{about.ImageView,   about.Just_Label, about.Version_Label,
                                   about.Times_Label, about.URL_Label,  about.Close_Button};
    for (QWidget* control : controls) {
        const QRect box = control->geometry();
        EXPECT_TRUE(about.rect().contains(box)) << control->metaObject()->className();
        // The size hint is the room the control needs for its current text, so a smaller box would
        // cut the text off.
        EXPECT_GE(box.width(), control->sizeHint().width()) << qPrintable(control->objectName());
        EXPECT_GE(box.height(), control->sizeHint().height()) << qPrintable(control->objectName());
        for (QWidget* other : controls) {
            if (other != control) {
                EXPECT_FALSE(box.intersects(other->geometry()));
            }
        }
    }
}

TEST(AboutFormTest, CloseButtonEndsTheModalRun) {
    QWidget mainWindow;
    mainWindow.setGeometry(50, 60, 800, 500);
    mainWindow.show();
    TAbout_Form about(3.0, tl::kDefaultShopUrl, &mainWindow);
    bool sawIt = false;
    // Armed before exec(), which blocks. The zero timer fires inside the dialog's own event loop,
    // once the window is up, and without the click in it exec() would not return.
    QTimer::singleShot(0, &about, [&] {
        sawIt = QApplication::activeModalWidget() == &about;
        // The length is the x distance plus the y distance, so 2 allows one pixel of rounding on
        // each axis.
        EXPECT_LE((about.frameGeometry().center() - mainWindow.frameGeometry().center()).manhattanLength(), 2);
        about.Close_Button->click();
    });
    EXPECT_EQ(about.exec(), QDialog::Accepted);
    EXPECT_TRUE(sawIt);
    EXPECT_EQ(about.Times_Label->text(), "启动次数： 3");
}

TEST(AboutFormTest, ClickingTheLinkOpensTheShopAddress) {
    UrlRecorder browser;
    QDesktopServices::setUrlHandler("https", &browser, "open");
    TAbout_Form about(1.0, "https://example.org/shop");
    about.show();
    QTest::mouseClick(about.URL_Label, Qt::LeftButton, {}, QPoint(12, about.URL_Label->height() / 2));
    // The handler table is global and refers to the local recorder, so the entry has to go before
    // the recorder does.
    QDesktopServices::unsetUrlHandler("https");
    EXPECT_EQ(browser.opened, QList<QUrl>{QUrl("https://example.org/shop")});
}

#include "AboutFormTest.moc"
