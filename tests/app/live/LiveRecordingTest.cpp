// Raw recordings: the simulator streams into the window with "记录原始数据" on; the recording then
// replays into the window with every frame counted and plotted bit for bit again.
#include "LiveFixture.h"
#include "MainMenus.h"
#include "RawRecordReader.h"
#include "RawRecordingControl.h"
#include "SerialLink.h"

#include <QAction>
#include <QMenu>

#include <bit>
#include <filesystem>
#include <fstream>

namespace tl::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Streams 300 counter frames from the simulator into the window with raw recording on, then plays
// the recorded file back through a second simulator run and compares the two. Traces are turned
// into raw 32-bit patterns first, so the comparison is bit for bit and not by float equality. Each
// run holds the simulator, opens the port, releases the simulator and then takes the closing of
// the port as the end of the stream. A second test checks that capture carries on when the
// recording cannot be started.
std::vector<std::uint32_t> channelBits(const TForm1& form, int channel) {
    const TraceStore& t = form.model().trace(channel - 1);
    std::vector<std::uint32_t> bits;
    for (std::size_t i = 0; i < t.size(); ++i)
        bits.push_back(std::bit_cast<std::uint32_t>(t.value(i)));
    return bits;
}

TEST_F(LiveFormTest, ARecordingReplaysIntoTheWindowWithEveryFrame) {
    constexpr int kFrames = 300;
    const std::string folder = root_ + "/recordings";
    form->rawRecording()->setFolder(QString::fromStdString(folder));
    QAction* item = form->rawRecording()->Raw_Record_Item;
    EXPECT_EQ(form->mainMenus()->Menu_PopupMenu->actions().back(), item) << "the switch ends the main menu";
    EXPECT_EQ(item->text(), QStringLiteral("记录原始数据"));
    item->setChecked(true);
    // Checking the item only arms the recording: it begins with the open below and ends with the
    // loss of the port, while the item stays checked.
    EXPECT_FALSE(form->rawRecording()->recording()) << "nothing to record while the port is closed";

    const std::string port = startSimulator(
        {"--waves", "counter", "--rate", "1000", "--count", std::to_string(kFrames), "--merge", "7", "--split", "11"});
    // Held across the open, so that an exact count of 300 does not depend on how quickly the
    // window gets the port open.
    holdSimulator();
    selectAndOpen(port);
    ASSERT_TRUE(form->portOpen());
    EXPECT_TRUE(form->rawRecording()->recording());
    releaseSimulator();
    ASSERT_TRUE(waitUntil([&] { return !form->portOpen(); }, 30s)) << "frames so far: " << form->sampleIndex();
    ASSERT_EQ(form->sampleIndex(), kFrames);
    EXPECT_FALSE(form->rawRecording()->recording()) << "a lost port ends the recording";
    const std::vector<std::uint32_t> live = channelBits(*form, 10);

    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder))
        files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].extension(), ".tlraw");
    RawRecordReader check(files[0].string());
    EXPECT_EQ(check.header().baud, static_cast<std::uint32_t>(form->link()->lineRate()));
    EXPECT_EQ(check.header().portName, port);
    RawRecordReader::Record r;
    std::size_t bytes = 0;
    // The loop stops at the first status other than Ok, so the check after it is what tells a
    // proper end of file from a record that could not be read.
    while (check.next(r) == RawRecordReader::Status::Ok)
        bytes += r.bytes.size();
    EXPECT_EQ(check.status(), RawRecordReader::Status::End) << check.reason();
    // The payloads of all records together must make 300 * 42 = 12600 bytes, however the stream
    // was cut into records.
    EXPECT_EQ(bytes, static_cast<std::size_t>(kFrames) * 42u);

    // Switched off so that the replay is not recorded in its turn. The chart is cleared as well
    // because the count carries on over a reopen: without it the replay would end at 600, not 300.
    item->setChecked(false);
    form->Clear_Chart_ItemClick();
    const std::string replay = startSimulator({"--replay", files[0].string()});
    holdSimulator();
    selectAndOpen(replay);
    ASSERT_TRUE(form->portOpen());
    releaseSimulator();
    ASSERT_TRUE(waitUntil([&] { return !form->portOpen(); }, 30s)) << "frames so far: " << form->sampleIndex();
    EXPECT_EQ(form->sampleIndex(), kFrames);
    EXPECT_EQ(channelBits(*form, 10), live);
    EXPECT_EQ(sim->wait(deadlineIn(10s)), 0);
}

TEST_F(LiveFormTest, ARecordingThatCannotStartIsReportedAndCaptureGoesOn) {
    const std::string blocker = root_ + "/not-a-folder";
    // The temporary stream is closed at the end of this statement, leaving a regular file. No
    // folder can be created beneath a regular file, so the recording has nowhere to go.
    std::ofstream(blocker) << "x";
    form->rawRecording()->setFolder(QString::fromStdString(blocker + "/recordings"));
    form->rawRecording()->Raw_Record_Item->setChecked(true);
    const std::string port = startSimulator({"--waves", "counter", "--rate", "1000", "--count", "50"});
    holdSimulator();
    selectAndOpen(port);
    ASSERT_TRUE(form->portOpen());
    releaseSimulator();
    ASSERT_TRUE(waitUntil([&] { return !form->portOpen(); }, 30s));
    EXPECT_EQ(form->sampleIndex(), 50);
    // The recording failure has to be the first message; the end of the stream may add others
    // after it.
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.front().startsWith(QStringLiteral("原始数据记录失败"))) << messages.front().toStdString();
}

} // namespace
} // namespace tl::test
