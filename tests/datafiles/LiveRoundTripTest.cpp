// The simulator streams into the main window over a pseudo-terminal; quick save writes the traces and
// loading that file gives back every trace bit for bit.
#include "DataFormFixture.h"
#include "LiveFixture.h"

#include <QDir>

#include <bit>

namespace tl::test {
namespace {

using namespace std::chrono_literals;

TEST_F(LiveFormTest, QuickSaveOfALiveStreamLoadsBackBitExactly) {
    constexpr int kFrames = 400;
    auto* preview = new TData_In_Form(form.get());
    form->attachDataInForm(preview);
    const QString folder = QString::fromStdString(root_) + QStringLiteral("/data/");
    form->dataFiles->setDataFolder(folder);

    const std::string port =
        startSimulator({"--waves", "sine", "--channels", "10", "--rate", "1000", "--count", std::to_string(kFrames)});
    holdSimulator();
    selectAndOpen(port);
    ASSERT_TRUE(form->portOpen());
    releaseSimulator();
    ASSERT_TRUE(waitUntil([&] { return !form->portOpen(); }, 30s)) << "frames so far: " << form->sampleIndex();
    ASSERT_EQ(form->sampleIndex(), kFrames) << messages.join(" | ").toStdString();
    messages.clear();

    std::array<std::vector<std::uint32_t>, 10> live;
    for (int k = 0; k < 10; ++k)
        for (std::size_t i = 0; i < form->Chart1->trace(k).size(); ++i)
            live[k].push_back(std::bit_cast<std::uint32_t>(form->Chart1->trace(k).value(i)));

    form->Quick_Save_Data();
    const QStringList saved = QDir(folder).entryList({QStringLiteral("*.csv")}, QDir::Files);
    ASSERT_EQ(saved.size(), 1);

    answerFileDialog(folder + saved[0]);
    whenModal<TData_In_Form>([](TData_In_Form* p) { p->Load_Button->click(); });
    form->Normal_Load_ItemClick();
    // The feeding starts once the preview has closed and the command has returned.
    ASSERT_TRUE(waitUntil([&] { return !messages.isEmpty(); }, 60s));
    EXPECT_FALSE(form->loading());
    EXPECT_EQ(messages, QStringList{QStringLiteral("数据载入完毕！")});
    for (int k = 0; k < 10; ++k) {
        const TraceStore& t = form->Chart1->trace(k);
        ASSERT_EQ(t.size(), live[k].size()) << "channel " << k + 1;
        for (std::size_t i = 0; i < t.size(); ++i)
            ASSERT_EQ(std::bit_cast<std::uint32_t>(t.value(i)), live[k][i]) << "channel " << k + 1 << " sample " << i;
    }
}

} // namespace
} // namespace tl::test
