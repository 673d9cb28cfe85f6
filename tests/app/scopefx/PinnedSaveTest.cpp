// A pinned trigger window saved through the program's save dialog in each of its layouts.
#include "DataFormFixture.h"

#include "Hdf5Capture.h"
#include "SampleModel.h"
#include "ScopeAnalysis.h"
#include "TriggerPanel.h"

#include <QImage>
#include <QListWidget>
#include <QPushButton>

namespace tl::test {
namespace {

// Feeds nine two-channel frames to the form, lets a single-shot trigger hold one four-sample
// window, pins it, clears the chart and saves the pin once per layout. SetUp attaches the
// ScopeAnalysis after the base fixture has run, because it needs the form. The test then works
// through the panel's own buttons, and each round queues the answer to the file dialog before the
// click that opens it.
class PinnedSaveTest : public DataFormTest {
protected:
    void SetUp() override {
        DataFormTest::SetUp();
        analysis = new ScopeAnalysis(*form);
    }
    ScopeAnalysis* analysis = nullptr;
};

TEST_F(PinnedSaveTest, APinnedWindowSavesItsOwnPointsInEveryLayout) {
    TriggerSettings s;
    s.level = 5.0f;
    s.windowLength = 4;
    // A quarter of four samples puts one sample before the trigger point. Channel 1 first passes 5
    // with the 6 at index 3, so the window covers indices 2 to 5: 2, 6, 7, 8.
    s.preTriggerPercent = 25;
    // Single keeps the first window, so the later rise from 1 to 9 must not replace it.
    s.mode = TriggerMode::Single;
    TriggerPanel* panel = analysis->triggerPanel();
    panel->setSettings(s);
    panel->setTriggerOn(true);
    // Channel 1 rises through 5 at the fourth sample; channel 2 rides along.
    for (float v : {0.f, 1.f, 2.f, 6.f, 7.f, 8.f, 1.f, 9.f, 9.f})
        feed({v, 10 * v});
    form->refreshDisplays();
    ASSERT_EQ(panel->state(), TriggerState::Held);
    panel->findChild<QPushButton*>("Trigger_Pin")->click();
    ASSERT_EQ(panel->pinList()->count(), 1);
    form->Clear_Chart_ItemClick(); // the pin keeps its own copy

    struct Case {
        const char* name;
        int filter;
        const char* kind;
    };
    for (const Case c :
         {Case{"pin.txt", 1, "txt"}, Case{"pin.csv", 2, "csv"}, Case{"pin.bmp", 3, "BMP"}, Case{"pin.jpg", 4, "JPEG"},
          Case{"pin.png", 5, "PNG"}, Case{"pin.h5", 6, "h5"}, Case{"pins.csv", 7, "columns"}}) {
        SCOPED_TRACE(c.name);
        // Emptied each round, since the check at the end of the loop compares the whole list.
        messages.clear();
        answerFileDialog(home.filePath(QString::fromLatin1(c.name)), c.filter);
        panel->findChild<QPushButton*>("Trigger_Save")->click();
        const QByteArray bytes = readAll(home.filePath(QString::fromLatin1(c.name)));
        const QString kind = QString::fromLatin1(c.kind);
        if (kind == "csv") {
            EXPECT_EQ(bytes, "Tracelynx,1,2,3,4\r\nCH1:,2,6,7,8\r\nCH2:,20,60,70,80\r\n");
        } else if (kind == "columns") {
            EXPECT_EQ(bytes, "index,CH1,CH2\r\n1,2,20\r\n2,6,60\r\n3,7,70\r\n4,8,80\r\n");
        } else if (kind == "h5") {
            SampleModel back;
            ASSERT_EQ(hdf5::read(QFile::encodeName(home.filePath(QString::fromLatin1(c.name))).toStdString(), back),
                      "");
            ASSERT_EQ(back.trace(1).size(), 4u);
            // Traces count from 0 here, so trace 1 is CH2 and value 3 is the window's last sample,
            // 10 * 8.
            EXPECT_EQ(back.trace(1).value(3), 80.0f);
        } else if (kind == "txt") {
            EXPECT_TRUE(bytes.contains("CH1_Data_OutPut[4]={\r\n2,6,7,8};\r\n")) << bytes.toStdString();
        } else {
            QImage image;
            EXPECT_TRUE(image.loadFromData(bytes, c.kind));
            EXPECT_FALSE(image.isNull());
        }
        // The four data layouts report completion with exactly one message; the three picture
        // formats are expected to show none.
        EXPECT_EQ(messages, kind == "csv" || kind == "txt" || kind == "h5" || kind == "columns"
                                ? QStringList{QStringLiteral("数据保存完毕！")}
                                : QStringList());
    }
}

} // namespace
} // namespace tl::test
