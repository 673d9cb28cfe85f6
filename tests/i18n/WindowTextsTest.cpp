// Every window and menu of the program in both languages: English shows no Chinese anywhere (captions,
// items, tooltips, accessible names, chart texts), the Chinese interface keeps its designed captions,
// and English texts fit the windows' sizes.
#include "ChannelPlot.h"
#include "ConfigTitleStore.h"
#include "ConsoleControl.h"
#include "ConsolePane.h"
#include "DeviceLinkControl.h"
#include "FourierWindow.h"
#include "FrameBytes.h"
#include "Language.h"
#include "MainStatusBar.h"
#include "MeasurementTools.h"
#include "Phrase.h"
#include "ProgramWindows.h"
#include "ScopeAnalysis.h"
#include "SendPanel.h"
#include "ShownTexts.h"
#include "StatusPanel.h"
#include "TAbout_Form.h"
#include "TAir_Form.h"
#include "TChart_Alone_Form.h"
#include "TData_In_Form.h"
#include "TData_Info_Form.h"
#include "TDel_Me_Form.h"
#include "TForm1.h"
#include "TManual_Set_Display_Range_Form.h"
#include "TMy_Showmessage_Form.h"
#include "TRes_Updata_Form.h"
#include "TSet_Sub_Chart_Labels_Form.h"
#include "TView_3D_Form.h"
#include "T_3D_Chart_Form.h"
#include "TimeAxisControl.h"
#include "TriggerPanel.h"
#include "VariablesPanel.h"
#include "XyWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <set>
#include <tuple>

namespace tl::test {
namespace {

/// The program's windows as the program builds them, owned by the main window.
struct Windows {
    std::unique_ptr<ConfigTitleStore> titles = std::make_unique<ConfigTitleStore>();
    std::unique_ptr<TForm1> form = std::make_unique<TForm1>();
    ProgramWindows built = buildProgramWindows(*form, *titles);
    TAbout_Form* about = form->findChild<TAbout_Form*>();
    TData_Info_Form* dataInfo = form->findChild<TData_Info_Form*>();
    TManual_Set_Display_Range_Form* rangeDialog = form->findChild<TManual_Set_Display_Range_Form*>();
    TData_In_Form* dataIn = form->findChild<TData_In_Form*>();
    TDel_Me_Form* delMe = form->findChild<TDel_Me_Form*>();
    TView_3D_Form* cube = form->findChild<TView_3D_Form*>();
    TRes_Updata_Form* resources = form->findChild<TRes_Updata_Form*>();
    TMy_Showmessage_Form* messageBox = form->findChild<TMy_Showmessage_Form*>();
    TSet_Sub_Chart_Labels_Form* titlesDialog = form->findChild<TSet_Sub_Chart_Labels_Form*>();
    TChart_Alone_Form* channelView = built.channelView;
    T_3D_Chart_Form* chart3D = form->findChild<T_3D_Chart_Form*>();
    TAir_Form* airForm = form->findChild<TAir_Form*>();
    ScopeAnalysis* analysis = built.analysis;
    ConsolePane* console = built.console->pane();

    /// Frames counted, a pause that drops, both measurement bands and the cross-hair on: the texts that
    /// only appear in use.
    void putInUse() {
        for (int i = 0; i < 5; ++i) {
            const std::vector<std::uint8_t> frame = makeFrame({1.5f, -2.0f, 3.25f});
            form->CommReceiveData(frame.data(), static_cast<std::uint16_t>(frame.size()));
        }
        form->refreshDisplays();
        form->TimerxTimer1();
        form->measurementTools()->toggleHorizontalBand();
        form->measurementTools()->toggleVerticalBand();
        form->Pause_All_ItemClick();
        const std::vector<std::uint8_t> frame = makeFrame({1.0f});
        form->CommReceiveData(frame.data(), static_cast<std::uint16_t>(frame.size()));
        form->refreshDisplays();
    }

    std::vector<ShownText> texts() const {
        std::vector<ShownText> all = shownTexts(form.get());
        // Qt's own context menu of an edit, from Qt's translations.
        QLineEdit edit;
        edit.setObjectName(QStringLiteral("StandardMenuEdit"));
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        menu->setObjectName(QStringLiteral("StandardContextMenu"));
        for (const ShownText& t : shownTexts(menu.get()))
            all.push_back(t);
        return all;
    }

    std::vector<QWidget*> windows() const {
        return {form.get(),
                console->window(),
                about,
                dataInfo,
                rangeDialog,
                dataIn,
                delMe,
                cube,
                resources,
                titlesDialog,
                channelView,
                chart3D,
                airForm,
                analysis->triggerPanel(),
                analysis->spectrumWindow(),
                analysis->xyWindow(),
                form->findChild<device::SendPanel*>(),
                form->findChild<device::VariablesPanel*>()};
    }
};

/// The language's own name in the language menu is written in that language.
bool ownName(const ShownText& t) {
    return t.object == QLatin1String("Language_Chinese_Item") && t.text == QStringLiteral("中文");
}

std::string describe(const ShownText& t) {
    return (t.window + QLatin1Char('/') + t.object + QLatin1Char(' ') + t.property + QStringLiteral(": ") + t.text)
        .toStdString();
}

class WindowTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_STATE_HOME", home.filePath(QStringLiteral("state")).toUtf8());
    }
    void TearDown() override { languages.apply(Language::Chinese); }

    void expectNoChinese(const Windows& w) {
        int checked = 0;
        for (const ShownText& t : w.texts()) {
            ++checked;
            if (!ownName(t)) {
                EXPECT_FALSE(hasCjk(t.text)) << describe(t);
            }
        }
        EXPECT_GT(checked, 300);
    }

    QTemporaryDir home;
    LanguageSwitch languages;
};

TEST_F(WindowTextsTest, EnglishLeavesNoChineseInAnyWindowOrMenu) {
    ASSERT_TRUE(languages.apply(Language::English));
    Windows w;
    w.putInUse();
    expectNoChinese(w);
}

TEST_F(WindowTextsTest, SwitchingToEnglishTakesEffectAtOnceEverywhere) {
    ASSERT_TRUE(languages.apply(Language::Chinese));
    Windows w;
    w.putInUse();
    ASSERT_TRUE(languages.apply(Language::English));
    expectNoChinese(w);
}

// A network entry chosen in one language is chosen again at the next start in the other.
TEST_F(WindowTextsTest, ChosenNetworkEntrySurvivesALanguageChange) {
    const struct {
        Language first, second;
        const char* shownAfter;
    } cases[] = {{Language::Chinese, Language::English, "UDP listen"},
                 {Language::English, Language::Chinese, "UDP 监听"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(languages.apply(c.first));
        auto form = std::make_unique<TForm1>();
        QComboBox* ports = form->statusBar()->Chose_COM_Port_BOX;
        const int udp = ports->findText(TL_PHRASE("tl::NetworkLinks", "UDP 监听").text());
        ASSERT_GE(udp, 0);
        ports->setCurrentIndex(udp);
        form->close(); // the settings are written
        form.reset();
        ASSERT_TRUE(languages.apply(c.second));
        form = std::make_unique<TForm1>();
        EXPECT_EQ(form->statusBar()->Chose_COM_Port_BOX->currentText(), QString::fromUtf8(c.shownAfter));
        EXPECT_TRUE(form->statusBar()->Link_Address_Edit->isVisibleTo(form.get()));
    }
}

// --- the designed Chinese captions

using Row = std::tuple<QString, QString, QString, QString>; // window, object, property, text

QString escaped(QString s) {
    return s.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('\t'), QStringLiteral("\\t"))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"))
        .replace(QLatin1Char('\r'), QStringLiteral("\\r"));
}

QString unescaped(const QString& s) {
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] != QLatin1Char('\\') || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const QChar c = s[++i];
        out += c == QLatin1Char('n')   ? QChar('\n')
               : c == QLatin1Char('t') ? QChar('\t')
               : c == QLatin1Char('r') ? QChar('\r')
                                       : c;
    }
    return out;
}

/// The Chinese texts the windows show, as rows of the designed captions' table.
std::set<Row> chineseRows(const Windows& w) {
    std::set<Row> rows;
    for (const ShownText& t : w.texts())
        if (hasCjk(t.text))
            rows.insert({t.window, t.object, t.property, t.text});
    return rows;
}

std::set<Row> designedRows() {
    QFile f(QStringLiteral(TL_SOURCE_DIR "/tests/i18n/designed_captions.tsv"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    std::set<Row> rows;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList cells = line.split(QLatin1Char('\t'));
        EXPECT_EQ(cells.size(), 4) << line.toStdString();
        if (cells.size() == 4)
            rows.insert({cells[0], cells[1], cells[2], unescaped(cells[3])});
    }
    return rows;
}

/// Writes the rows to $TL_DUMP_CAPTIONS when that is set (how the table was made).
void dumpIfAsked(const std::set<Row>& rows) {
    const QByteArray path = qgetenv("TL_DUMP_CAPTIONS");
    if (path.isEmpty())
        return;
    QFile f(QString::fromLocal8Bit(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const auto& [window, object, property, text] : rows)
        f.write((window + QLatin1Char('\t') + object + QLatin1Char('\t') + property + QLatin1Char('\t') +
                 escaped(text) + QLatin1Char('\n'))
                    .toUtf8());
}

void expectDesignedCaptions(const Windows& w) {
    const std::set<Row> shown = chineseRows(w);
    dumpIfAsked(shown);
    const std::set<Row> designed = designedRows();
    EXPECT_GT(designed.size(), 200u);
    for (const Row& r : designed)
        EXPECT_TRUE(shown.count(r)) << "missing: " << std::get<0>(r).toStdString() << '/'
                                    << std::get<1>(r).toStdString() << ' ' << std::get<2>(r).toStdString() << ": "
                                    << std::get<3>(r).toStdString();
}

TEST_F(WindowTextsTest, ChineseShowsTheDesignedCaptions) {
    ASSERT_TRUE(languages.apply(Language::Chinese));
    Windows w;
    w.putInUse();
    expectDesignedCaptions(w);
}

TEST_F(WindowTextsTest, BackToChineseRestoresTheDesignedCaptions) {
    ASSERT_TRUE(languages.apply(Language::English));
    Windows w;
    w.putInUse();
    ASSERT_TRUE(languages.apply(Language::Chinese));
    expectDesignedCaptions(w);
}

// The status bar's panels take their English widths and come back to the designed ones.
TEST_F(WindowTextsTest, StatusPanelsReturnToTheirDesignedWidths) {
    ASSERT_TRUE(languages.apply(Language::Chinese));
    Windows w;
    const auto widths = [&] {
        std::vector<std::pair<QString, int>> all;
        for (const StatusPanel* p : w.form->statusBar()->findChildren<StatusPanel*>())
            all.emplace_back(p->objectName(), p->width());
        return all;
    };
    const auto designed = widths();
    const int baudCaption = w.form->statusBar()->spSkinStatusPanel1->width();
    ASSERT_TRUE(languages.apply(Language::English));
    EXPECT_NE(w.form->statusBar()->spSkinStatusPanel1->width(), baudCaption); // " Baud rate: " is narrower
    ASSERT_TRUE(languages.apply(Language::Chinese));
    EXPECT_EQ(widths(), designed);
}

// --- English at the designed sizes

/// Saves a picture into $TL_SCREENSHOT_DIR when that is set (for looking at it), otherwise nowhere.
void keep(QWidget* window, const QString& name) {
    const QByteArray dir = qgetenv("TL_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    const QRect frame = window->frameGeometry();
    window->screen()
        ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
        .save(QDir(QString::fromLocal8Bit(dir))
                  .filePath(QString(name).replace(QStringLiteral("::"), QStringLiteral("_")) + QStringLiteral(".png")));
}

TEST_F(WindowTextsTest, EnglishTextsFitEveryWindow) {
    ASSERT_TRUE(languages.apply(Language::English));
    Windows w;
    w.putInUse();
    for (QWidget* window : w.windows()) {
        window->show();
        window->move(40, 40);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window)) << window->objectName().toStdString();
        QTest::qWait(150);
        keep(window, window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                    : window->objectName());
        for (const ShownText& t : clippedTexts(window))
            ADD_FAILURE() << "clipped: " << describe(t);
        window->hide();
    }
    // The message box sizes itself to its text while it is shown modally.
    QTimer::singleShot(300, w.messageBox, [&] {
        keep(w.messageBox, QStringLiteral("MessageBox"));
        for (const ShownText& t : clippedTexts(w.messageBox))
            ADD_FAILURE() << "clipped: " << describe(t);
        w.messageBox->ButtonEClick();
    });
    w.messageBox->My_Showmessage(QStringLiteral("Tracelynx"),
                                 TL_PHRASE("tl::DataFilesControl", "没有数据可以保存！").text());
    // The main window's menus drop down at their own size.
    for (QMenu* menu : w.form->findChildren<QMenu*>()) {
        if (menu->objectName().isEmpty() || menu->actions().isEmpty())
            continue;
        menu->popup(QPoint(60, 60));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu)) << menu->objectName().toStdString();
        QTest::qWait(100);
        keep(menu, QStringLiteral("menu_") + menu->objectName());
        menu->hide();
    }
}

} // namespace
} // namespace tl::test
