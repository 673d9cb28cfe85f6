// A capture with a sample period saved by the program and loaded back keeps its period.
#include "DataFormFixture.h"

namespace tl::test {
namespace {

class PeriodRoundTripTest : public DataFormTest {
protected:
    // Gives the path only if the folder holds exactly one CSV file. With none or several it
    // returns an empty string, on which the test stops and lists the folder.
    QString onlyCsv() const {
        const QStringList csv = QDir(dataFolder()).entryList({QStringLiteral("*.csv")}, QDir::Files);
        return csv.size() == 1 ? dataFolder() + csv.front() : QString();
    }
};

TEST_F(PeriodRoundTripTest, QuickSavedCsvLoadsBackWithItsPeriod) {
    feed({1.5f, 0.0f});
    feed({2.0f, 0.1f});
    feed({-0.25f, 3.0f});
    form->model().setSamplePeriod(0.0025);
    form->Quick_Save_Data();
    const QString path = onlyCsv();
    ASSERT_FALSE(path.isEmpty()) << filesIn(dataFolder()).join(' ').toStdString();
    EXPECT_TRUE(readAll(path).startsWith("Tracelynx;period=0.0025s,1,2,3\r\n"));

    // With the period back at zero, the 0.0025 expected after the load can only come from the
    // file.
    form->model().setSamplePeriod(0); // another capture since, without a period
    load(path);
    EXPECT_EQ(form->model().samplePeriod(), 0.0025);
    ASSERT_EQ(points(1), 3u);
    EXPECT_EQ(form->model().trace(0).value(2), -0.25f);
    EXPECT_EQ(form->model().trace(1).value(2), 3.0f);
    EXPECT_EQ(messages, QStringList{QStringLiteral("数据载入完毕！")});
}

TEST_F(PeriodRoundTripTest, AFileWithoutAPeriodLeavesTheCapturesPeriod) {
    // A missing mark does not mean a period of zero: the value set here must still stand after the
    // load, although the samples are replaced.
    form->model().setSamplePeriod(0.01);
    load(writeFile(QStringLiteral("plain.csv"), "Tracelynx,1,2\r\nCH1:,4,5\r\n"));
    EXPECT_EQ(points(1), 2u);
    EXPECT_EQ(form->model().samplePeriod(), 0.01);
}

} // namespace
} // namespace tl::test
