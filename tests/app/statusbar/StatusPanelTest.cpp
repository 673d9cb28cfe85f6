#include "StatusPanel.h"
#include "Language.h"
#include "MainStatusBar.h"
#include "StatusPanelCount.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

using tl::MainStatusBar;
using tl::StatusPanel;

/// The panel as it looked when it drew its text over the status bar's background each time: the
/// look the panel must keep.
class LookOfThePanel : public QWidget {
public:
    using QWidget::QWidget;
    QString text;
    QColor colour = Qt::black;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(rect().topRight(), rect().bottomRight());
        p.setPen(colour);
        p.drawText(rect().adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    }
};

/// A status bar in a host styled as the main window is (a style sheet on the window).
struct Bar {
    Bar() {
        host.setObjectName(QStringLiteral("host"));
        host.setStyleSheet(QStringLiteral("#host{background:#1c2a38;}"));
        host.resize(1200, 40);
        bar =
            new MainStatusBar(QStringLiteral("https://example.org/a"), QStringLiteral("https://example.org/b"), &host);
        bar->setGeometry(0, 10, 1200, MainStatusBar::kHeight);
    }
    QWidget host;
    MainStatusBar* bar = nullptr;
};

struct PanelCase {
    const char* name;
    StatusPanel* MainStatusBar::*panel;
    std::optional<qint64> count; ///< shows prefix + count, else text
    QString prefix;
    QString text;
};

class StatusPanelLook : public ::testing::TestWithParam<PanelCase> {};

// Whatever the panel keeps to paint faster, a picture of the status bar shows the panel as it was
// drawn before: background, separator line and text in place, pixel for pixel.
TEST_P(StatusPanelLook, LooksAsTheTextDrawnOverTheBar) {
    const PanelCase c = GetParam();
    Bar now, before;
    StatusPanel* panel = now.bar->*c.panel;
    if (c.count)
        panel->setCount(c.prefix, *c.count);
    else
        panel->setText(c.text);
    StatusPanel* old = before.bar->*c.panel;
    QSizePolicy keep = old->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    old->setSizePolicy(keep);
    old->hide();
    auto* look = new LookOfThePanel(before.bar);
    look->text = panel->text();
    look->colour = panel->textColor();
    now.host.show();
    before.host.show();
    QCoreApplication::processEvents();
    look->setGeometry(old->geometry());
    look->show();
    ASSERT_EQ(panel->geometry(), old->geometry());
    const QImage a = now.host.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage b = before.host.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(a.copy(now.bar->geometry()), b.copy(before.bar->geometry())) << panel->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Table, StatusPanelLook,
    ::testing::Values(
        PanelCase{"countZero", &MainStatusBar::Rcv_Count_Label, 0, QStringLiteral(" R："), {}},
        PanelCase{"countEveryDigit", &MainStatusBar::Rcv_Count_Label, 1234567890, QStringLiteral(" R："), {}},
        PanelCase{"countAsWideAsThePanel", &MainStatusBar::Rcv_Count_Label, 88888888, QStringLiteral(" R："), {}},
        PanelCase{
            "countWiderThanThePanel", &MainStatusBar::Rcv_Count_Label, 4000000000000LL, QStringLiteral(" R："), {}},
        PanelCase{"negativeCount", &MainStatusBar::Rcv_Count_Label, -17, QStringLiteral(" R："), {}},
        PanelCase{"frameRate", &MainStatusBar::Fps_Count_Label, 997, QStringLiteral(" FPS："), {}},
        PanelCase{"redText", &MainStatusBar::Port_Status_Label, std::nullopt, {}, QStringLiteral(" 端口未开启 ")},
        PanelCase{"textAfterCount", &MainStatusBar::Rcv_Count_Label, std::nullopt, {}, QStringLiteral(" R：0")},
        PanelCase{"readout", &MainStatusBar::Current_X_data_Show, std::nullopt, {}, QStringLiteral(" X：-1234.56")}),
    [](const ::testing::TestParamInfo<PanelCase>& p) { return std::string(p.param.name); });

// A counter that keeps changing repaints only part of the panel at times; what the window then shows
// must be what a repaint of the whole panel shows.
TEST(StatusPanelScreen, CountRepaintsLeaveTheWholePaintsPicture) {
    Bar b;
    b.host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b.host));
    StatusPanel* panel = b.bar->Rcv_Count_Label;
    const std::vector<qint64> counts{0, 1, 9, 10, 11, 99, 100, 1999, 2000, 1234567, 1234568, 99999999, 100000000, 7, 0};
    for (qint64 n : counts) {
        panel->setCount(QStringLiteral(" R："), n);
        QCoreApplication::processEvents();
        const QImage screen = b.host.screen()->grabWindow(b.host.winId()).toImage();
        const QRect at(panel->mapTo(&b.host, QPoint()), panel->size());
        EXPECT_EQ(screen.copy(at).convertToFormat(QImage::Format_RGB32),
                  panel->grab().toImage().convertToFormat(QImage::Format_RGB32))
            << n;
    }
    // Another colour, another font, a bar of another colour: the window keeps showing what a whole paint shows.
    QFont bold = panel->font();
    bold.setBold(true);
    QPalette brown = b.bar->palette();
    brown.setColor(QPalette::Window, QColor(0x5b, 0x3a, 0x29));
    const std::vector<std::function<void()>> changes{[&] { panel->setTextColor(QColor(0xc0, 0x10, 0x40)); },
                                                     [&] { panel->setFont(bold); },
                                                     [&] { // slanted digits may share pixel columns
                                                         QFont slanted = bold;
                                                         slanted.setItalic(true);
                                                         slanted.setPointSizeF(bold.pointSizeF() * 1.4);
                                                         panel->setFont(slanted);
                                                     },
                                                     [&] { b.bar->setPalette(brown); }};
    qint64 n = 4711;
    for (const auto& change : changes) {
        change();
        for (int k = 0; k < 3; ++k, n += 9) {
            panel->setCount(QStringLiteral(" R："), n);
            QCoreApplication::processEvents();
            const QImage screen = b.host.screen()->grabWindow(b.host.winId()).toImage();
            const QRect at(panel->mapTo(&b.host, QPoint()), panel->size());
            EXPECT_EQ(screen.copy(at).convertToFormat(QImage::Format_RGB32),
                      panel->grab().toImage().convertToFormat(QImage::Format_RGB32))
                << n;
        }
    }
    panel->setText(QStringLiteral(" 暂停 "));
    QCoreApplication::processEvents();
    const QImage screen = b.host.screen()->grabWindow(b.host.winId()).toImage();
    EXPECT_EQ(screen.copy(QRect(panel->mapTo(&b.host, QPoint()), panel->size())).convertToFormat(QImage::Format_RGB32),
              panel->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

// The count's glyphs, laid out once, land where drawText puts them, clipped to the box as it clips:
// for several prefixes and fonts, counts from one digit to wider than the box.
TEST(StatusPanelCount, DrawsWhatDrawTextDraws) {
    QWidget device;
    QFont bold = device.font();
    bold.setBold(true);
    QFont large = device.font();
    large.setPointSizeF(large.pointSizeF() * 1.7);
    const QRect box(2, 0, 90, 21);
    for (const QFont& font : {device.font(), bold, large})
        for (const QString& prefix :
             {QStringLiteral(" R："), QStringLiteral(" FPS："), QString(), QStringLiteral("n = ")}) {
            tl::StatusPanelCount count;
            ASSERT_TRUE(count.prepare(prefix, font, &device)) << prefix.toStdString();
            EXPECT_TRUE(count.preparedFor(prefix, font, &device));
            EXPECT_FALSE(count.preparedFor(prefix + QLatin1Char(' '), font, &device));
            for (qint64 n : {0LL, 7LL, 10LL, 4711LL, 12345678LL, 9876543210LL, 1234567890123LL}) {
                QImage text(94, 21, QImage::Format_RGB32), glyphs(94, 21, QImage::Format_RGB32);
                text.fill(Qt::white);
                glyphs.fill(Qt::white);
                {
                    QPainter p(&text);
                    p.setFont(font);
                    p.drawText(box, Qt::AlignVCenter | Qt::AlignLeft, prefix + QString::number(n));
                }
                {
                    QPainter p(&glyphs);
                    p.setClipRect(box);
                    count.draw(p, box, n);
                }
                EXPECT_EQ(glyphs, text) << (prefix + QString::number(n)).toStdString() << " in "
                                        << font.toString().toStdString();
            }
        }
}

} // namespace

namespace {

// A load counts hundreds of thousands of frames a second: the " FPS：" panel widens to show every digit,
// and the panels after it move along instead of being painted over.
TEST(StatusPanelWidth, TheFrameRatePanelWidensForLongCountsAndNeverNarrows) {
    Bar b;
    // Wide enough for every panel at its designed width, so an overlap can only come from the growth.
    b.host.resize(1900, 40);
    b.bar->setGeometry(0, 10, 1900, MainStatusBar::kHeight);
    b.host.show();
    StatusPanel* fps = b.bar->Fps_Count_Label;
    const int designed = fps->width();
    const QString prefix = QStringLiteral(" FPS：");
    int last = designed;
    for (const qint64 count : {qint64(0), qint64(99999), qint64(123456), qint64(9876543), qint64(12), qint64(0)}) {
        SCOPED_TRACE(count);
        fps->setCount(prefix, count);
        QCoreApplication::processEvents();
        const int text = fps->fontMetrics().horizontalAdvance(fps->text());
        EXPECT_GE(fps->width(), text + 4) << "the count is clipped";
        EXPECT_GE(fps->width(), last) << "it never narrows";
        last = fps->width();
    }
    EXPECT_GT(last, designed);
    EXPECT_EQ(fps->width(), b.bar->Fps_Count_Label->geometry().width());
    // The panel's neighbours do not overlap it.
    for (QWidget* other : b.bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other != fps && other->isVisible()) {
            EXPECT_FALSE(other->geometry().intersects(fps->geometry())) << other->objectName().toStdString();
        }
    }
}

} // namespace

namespace {

// The panels that give way come back when there is room, but one its owner hid stays hidden.
TEST(StatusBarFit, APanelItsOwnerHidStaysHiddenWhenThereIsRoom) {
    Bar b;
    b.host.resize(1900, 40);
    b.bar->setGeometry(0, 10, 1900, MainStatusBar::kHeight);
    b.host.show();
    QCoreApplication::processEvents();
    ASSERT_FALSE(b.bar->URLLabel2->isHidden()) << "room for every panel";
    b.bar->Format_ComboBox->hide();
    b.bar->setGeometry(0, 10, 1100, MainStatusBar::kHeight); // too narrow: panels give way
    QCoreApplication::processEvents();
    EXPECT_TRUE(b.bar->URLLabel2->isHidden());
    b.bar->setGeometry(0, 10, 1900, MainStatusBar::kHeight);
    QCoreApplication::processEvents();
    EXPECT_FALSE(b.bar->URLLabel2->isHidden()) << "back with the room";
    EXPECT_TRUE(b.bar->Format_ComboBox->isHidden()) << "not shown by the fit";
}

} // namespace

namespace {

// The boxes without a caption beside them are named in the language shown, as a screen reader reads them.
TEST(StatusBarNames, TheFormatAndAddressBoxesAreNamedInTheLanguageShown) {
    Bar b;
    tl::LanguageSwitch languages;
    const struct {
        tl::Language language;
        const char* format;
        const char* address;
    } cases[] = {{tl::Language::English, "Data format", "Address"}, {tl::Language::Chinese, "数据格式", "地址"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(languages.apply(c.language));
        EXPECT_EQ(b.bar->Format_ComboBox->accessibleName(), QString::fromUtf8(c.format));
        EXPECT_EQ(b.bar->Format_ComboBox->toolTip(), QString::fromUtf8(c.format));
        EXPECT_EQ(b.bar->Link_Address_Edit->accessibleName(), QString::fromUtf8(c.address));
    }
}

} // namespace
