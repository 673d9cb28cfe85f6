// The simulator streams into the main window over a pseudo-terminal; F11 (through the window's key
// handler) writes the traces into the data folder under the documents folder while the stream goes on,
// and loading that file gives back every trace bit for bit.
#include "DataFormFixture.h"
#include "LiveFixture.h"

#include <QDir>
#include <QTest>

#include <bit>
#include <fstream>

namespace tl::test {
namespace {

using namespace std::chrono_literals;

TEST_F(LiveFormTest, FElevenDuringALiveStreamWritesACsvThatLoadsBackBitExactly) {
    // The documents folder of this test, named in the user's folder list; the data folder follows its rule.
    const QString docs = QString::fromStdString(root_) + QStringLiteral("/Documents");
    {
        std::ofstream dirs(root_ + "/config/user-dirs.dirs");
        dirs << "XDG_DOCUMENTS_DIR=\"" << docs.toStdString() << "\"\n";
    }
    form->dataFiles()->setUpDataFolder();
    const QString folder = docs + QStringLiteral("/Orbvex/Tracelynx/");
    ASSERT_EQ(form->dataFiles()->dataFolder(), folder);
    auto* preview = new TData_In_Form(form.get());
    form->attachWindows({.loadPreview = preview});

    const std::string port = startSimulator({"--waves", "sine", "--channels", "10", "--rate", "1000"});
    holdSimulator();
    selectAndOpen(port);
    ASSERT_TRUE(form->portOpen());
    releaseSimulator();
    ASSERT_TRUE(waitUntil([&] { return form->sampleIndex() >= 300; }, 30s)) << "frames: " << form->sampleIndex();

    // Stopped for a moment so that the traces stand still while they are copied and saved.
    holdSimulator();
    std::int32_t seen = -1;
    ASSERT_TRUE(waitUntil(
        [&] {
            const std::int32_t now = form->sampleIndex();
            const bool still = now == seen;
            seen = now;
            pumpEvents(200);
            return still;
        },
        30s));
    ASSERT_TRUE(form->portOpen());
    std::array<std::vector<std::uint32_t>, 10> live;
    for (int k = 0; k < 10; ++k) {
        ASSERT_EQ(form->model().trace(k).size(), static_cast<std::size_t>(form->sampleIndex()));
        for (std::size_t i = 0; i < form->model().trace(k).size(); ++i)
            live[k].push_back(std::bit_cast<std::uint32_t>(form->model().trace(k).value(i)));
    }

    QTest::keyClick(form->windowHandle(), Qt::Key_F11);
    const QStringList saved = QDir(folder).entryList({QStringLiteral("*.csv")}, QDir::Files);
    ASSERT_EQ(saved.size(), 1) << "nothing written into " << folder.toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();

    // The stream goes on after the quick save, which leaves the pause alone.
    releaseSimulator();
    const std::size_t atSave = live[0].size();
    ASSERT_TRUE(waitUntil([&] { return form->model().trace(0).size() > atSave + 50; }, 30s));

    // The load command pauses, closes the port and clears the chart before feeding the file.
    answerFileDialog(folder + saved[0]);
    whenModal<TData_In_Form>([](TData_In_Form* p) {
        p->Message_Button->setChecked(false);
        p->Load_Button->click();
    });
    form->Normal_Load_ItemClick();
    EXPECT_FALSE(form->portOpen());
    // The feeding starts once the preview has closed and the command has returned.
    ASSERT_TRUE(waitUntil([&] { return !messages.isEmpty(); }, 60s));
    EXPECT_FALSE(form->dataFiles()->loader()->feeding());
    EXPECT_EQ(messages, QStringList{QStringLiteral("数据载入完毕！")});
    EXPECT_EQ(form->sampleIndex(), static_cast<std::int32_t>(atSave));
    for (int k = 0; k < 10; ++k) {
        const TraceStore& t = form->model().trace(k);
        ASSERT_EQ(t.size(), live[k].size()) << "channel " << k + 1;
        for (std::size_t i = 0; i < t.size(); ++i)
            ASSERT_EQ(std::bit_cast<std::uint32_t>(t.value(i)), live[k][i]) << "channel " << k + 1 << " sample " << i;
    }
}

} // namespace
} // namespace tl::test
