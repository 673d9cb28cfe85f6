// Loading the HDF5 and column CSV layouts into the real main window: preview, feeding and refusals.
#include "DataFormFixture.h"

#include "ChannelSource.h"
#include "CsvTableModel.h"
#include "FileReasonText.h"
#include "Hdf5Capture.h"
#include "Language.h"
#include "SampleModel.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include <bit>
#include <cmath>

namespace tl::test {
namespace {

class LoadLayoutsTest : public DataFormTest {
protected:
    /// Loads `path`, noting the preview's sample count and first grid row as it opened.
    void loadNoting(const QString& path) {
        answerFileDialog(path);
        whenModal<TData_In_Form>([this](TData_In_Form* p) {
            shownCount = p->Label2->text();
            const QAbstractItemModel* grid = p->Grid1->model();
            shownRows = grid->rowCount();
            shownColumns = grid->columnCount();
            shownCell = grid->index(1, 0).data().toString() + QLatin1Char(' ') + grid->index(1, 1).data().toString();
            p->Load_Button->click();
        });
        form->Normal_Load_ItemClick();
        waitForFeeding();
    }
    QString shownCount, shownCell;
    int shownRows = 0, shownColumns = 0;
};

// Saved through the dialog's HDF5 filter and loaded again: every value's bits, NaN payloads included.
TEST_F(LoadLayoutsTest, AnHdf5CaptureSavedByTheWindowLoadsBackBitForBit) {
    std::vector<std::vector<float>> sent;
    for (int i = 0; i < 1500; ++i) {
        const float a = std::bit_cast<float>(0x3f800000u + static_cast<std::uint32_t>(i) * 7919u);
        sent.push_back({a, -0.0f, i == 7 ? std::bit_cast<float>(0x7fc00abcu) : float(i) * 0.1f});
        feed(sent.back());
    }
    answerFileDialog(home.filePath(QStringLiteral("capture")), 6);
    form->Menu_Save_ItemClick();
    ASSERT_EQ(messages, QStringList{QStringLiteral("数据保存完毕！")});
    messages.clear();

    loadNoting(home.filePath(QStringLiteral("capture.h5")));
    EXPECT_EQ(messages, QStringList{QStringLiteral("数据载入完毕！")});
    EXPECT_EQ(shownCount, QStringLiteral("1500")) << "the whole capture's count, not the preview's";
    EXPECT_EQ(shownRows, 4) << "header and three channels";
    EXPECT_EQ(shownColumns, 1001) << "labels and the first thousand samples";
    EXPECT_EQ(shownCell, QStringLiteral("CH1: 1"));
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(points(k + 1), 1500u);
        for (std::size_t i = 0; i < 1500; ++i)
            ASSERT_EQ(std::bit_cast<std::uint32_t>(form->model().trace(k).value(i)),
                      std::bit_cast<std::uint32_t>(sent[i][static_cast<std::size_t>(k)]))
                << "channel " << k + 1 << " sample " << i;
    }
    EXPECT_TRUE(form->channelShown(3));
    EXPECT_FALSE(form->channelShown(4));
}

// HDF5 names its channels: a file without CH2 leaves channel 2 empty (NaN) instead of shifting CH3.
TEST_F(LoadLayoutsTest, AnHdf5FileWithoutChannelTwoKeepsChannelThreeInItsPlace) {
    VectorChannelSource s;
    s.channels[0] = {1, 2, 3, 4};
    s.channels[2] = {30, 31, 32, 33, 34}; // one longer: the feeding ends with the shortest channel
    const QString path = home.filePath(QStringLiteral("gap.h5"));
    ASSERT_EQ(hdf5::write(s, {}, QFile::encodeName(path).toStdString()), "");
    loadNoting(path);
    EXPECT_EQ(messages, QStringList{QStringLiteral("数据载入完毕！")});
    EXPECT_EQ(shownCount, QStringLiteral("4"));
    ASSERT_EQ(points(3), 4u);
    EXPECT_EQ(form->model().trace(2).value(3), 33.0f);
    EXPECT_TRUE(std::isnan(form->model().trace(1).value(0)));
    EXPECT_EQ(form->model().trace(0).value(1), 2.0f);
}

// What an HDF5 file says of its capture comes back with the samples: titles, units, period, gap marks.
TEST_F(LoadLayoutsTest, AnHdf5FilesTitlesUnitsPeriodAndGapsComeBackInTheWindow) {
    SampleModel written;
    for (int i = 0; i < 60; ++i) {
        if (i == 20 || i == 45)
            written.markGap();
        written.trace(0).append(float(i), i);
        written.trace(1).append(float(-i), i);
    }
    written.setTitle(0, "temp");
    written.setUnit(0, "degC");
    written.setTitle(1, "rpm");
    written.setSamplePeriod(0.002);
    const QString path = home.filePath(QStringLiteral("described.h5"));
    ASSERT_EQ(hdf5::write(written, std::string(), QFile::encodeName(path).toStdString()), "");
    form->model().markGap(); // a mark of the capture before the load must not survive it

    loadNoting(path);
    EXPECT_EQ(messages, QStringList{QStringLiteral("数据载入完毕！")});
    const SampleModel& m = form->model();
    ASSERT_EQ(points(2), 60u);
    EXPECT_EQ(m.title(0), "temp");
    EXPECT_EQ(m.unit(0), "degC");
    EXPECT_EQ(m.title(1), "rpm");
    EXPECT_DOUBLE_EQ(m.samplePeriod(), 0.002);
    EXPECT_EQ(m.gaps(), (std::vector<std::size_t>{20, 45}));
}

// A column CSV's header names the channels.
TEST_F(LoadLayoutsTest, AColumnCsvsHeaderTitlesTheChannels) {
    loadNoting(writeFile(QStringLiteral("named.csv"), "index,speed,\"temp in\"\r\n1,10,-1.5\r\n2,11,-2\r\n"));
    EXPECT_EQ(form->model().title(0), "speed");
    EXPECT_EQ(form->model().title(1), "temp in");
}

TEST_F(LoadLayoutsTest, AColumnCsvLoadsLikeTheRowLayout) {
    loadNoting(
        writeFile(QStringLiteral("sheet.csv"), "index,speed,\"temp in\"\r\n1,10,-1.5\r\n2,11,-2\r\n3,12,-2.5\r\n"));
    EXPECT_EQ(messages, QStringList{QStringLiteral("数据载入完毕！")});
    EXPECT_EQ(shownCount, QStringLiteral("3"));
    EXPECT_EQ(shownCell, QStringLiteral("CH1: 10"));
    ASSERT_EQ(points(2), 3u);
    EXPECT_EQ(form->model().trace(0).value(2), 12.0f);
    EXPECT_EQ(form->model().trace(1).value(2), -2.5f);
    EXPECT_TRUE(form->channelShown(2));
    EXPECT_FALSE(form->channelShown(3));
}

TEST_F(LoadLayoutsTest, AColumnCsvStopsAtACellThatIsNotANumberAndSaysWhere) {
    load(writeFile(QStringLiteral("bad.csv"), "index,a,b\r\n1,1,2\r\n2,3,4\r\n3,5,x\r\n4,7,8\r\n"));
    EXPECT_EQ(points(1), 2u);
    EXPECT_EQ(messages, QStringList{QStringLiteral("数据载入完毕！\r\n通道 2 的第 3 个数据不是数字，载入停在此处。")});
}

TEST_F(LoadLayoutsTest, FilesOfTheseLayoutsThatAreNotCapturesAreRefusedWithTheReason) {
    LanguageSwitch languages; // the readers' English reasons in the designed Chinese interface
    ASSERT_TRUE(languages.apply(Language::Chinese));
    feed({5, 6});
    struct Case {
        const char* name;
        QByteArray bytes;
        QString reason; ///< in the designed Chinese interface
    };
    const Case cases[] = {
        {"broken.h5", QByteArray("\x89HDF\r\n\x1a\n", 8) + QByteArray(200, 'x'), QStringLiteral("不是 HDF5 文件。")},
        {"header.csv", "index\r\n1\r\n2\r\n", QStringLiteral("标题行没有列出任何通道。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        load(writeFile(QString::fromLatin1(c.name), c.bytes), false);
        EXPECT_EQ(messages, QStringList{QStringLiteral("载入失败！\r\n") + c.reason});
        EXPECT_EQ(points(1), 1u) << "the capture stays";
        EXPECT_FALSE(preview->isVisible());
    }
    // In English the readers' own words; a reason no table knows passes unchanged.
    ASSERT_TRUE(languages.apply(Language::English));
    EXPECT_EQ(fileReasonText("not an HDF5 file"), QStringLiteral("not an HDF5 file"));
    ASSERT_TRUE(languages.apply(Language::Chinese));
    EXPECT_EQ(fileReasonText("needs about 900 MB of memory, 512 MB available"),
              QStringLiteral("约需 900 MB 内存，现可用 512 MB。"));
    EXPECT_EQ(fileReasonText("cannot read CH7"), QStringLiteral("无法读取 CH7。"));
    EXPECT_EQ(fileReasonText("something else"), QStringLiteral("something else"));
}

} // namespace
} // namespace tl::test
