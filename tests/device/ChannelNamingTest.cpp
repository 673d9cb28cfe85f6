// Device names into the model, and which title is shown when the user has set one.
#include "ChannelNaming.h"
#include "DeviceSession.h"

#include "SampleModel.h"

#include <gtest/gtest.h>

namespace {

using namespace tl::device;

TEST(ChannelNaming, DescriptionGoesIntoTheModel) {
    DeviceDescription d;
    d.apply(ChannelLine{1, "temp", "degC"});
    d.apply(ChannelLine{10, std::nullopt, "V"});
    d.apply(PeriodLine{1500});
    tl::SampleModel model;
    model.setTitle(2, "kept");
    applyToModel(d, model);
    EXPECT_EQ(model.title(0), "temp");
    EXPECT_EQ(model.unit(0), "degC");
    EXPECT_EQ(model.title(9), "");
    EXPECT_EQ(model.unit(9), "V");
    EXPECT_EQ(model.title(2), "kept"); // channels the device did not name keep theirs
    EXPECT_DOUBLE_EQ(model.samplePeriod(), 0.0015);
    const auto version = model.descriptionVersion();
    applyToModel(d, model);
    EXPECT_EQ(model.descriptionVersion(), version); // nothing new: no change reported to the views
}

TEST(ChannelNaming, UserTitlesWinOverDeviceNames) {
    const struct {
        const char* user;
        const char* device;
        const char* shown;
    } cases[] = {
        {"CH1", "temp", "temp"},    // still the default: the device names it
        {"Motor", "temp", "Motor"}, // the user's title wins
        {"CH1", "", "CH1"},         // no device name
        {"", "temp", ""},           // cleared by the user on purpose
    };
    for (const auto& c : cases)
        EXPECT_EQ(shownTitle(c.user, "CH1", c.device), c.shown) << c.user << " / " << c.device;
}

} // namespace

namespace {

// The lines the demo-like device sends, through one session: model named, assignment resolved by name.
TEST(DeviceSession, LinesNameTheModelAndAssignmentsFindTheirVariable) {
    tl::SampleModel model;
    DeviceSession session;
    const auto gain = *parseAssignment("gain=2.5");
    EXPECT_FALSE(session.commandFor(gain)); // nothing described yet
    for (const char* line :
         {"boot v1.2", "#TLX ch=4 name=sine", "#TLX period_us=5146", "#TLX var=1 name=gain value=1", "#TLX future=1"})
        session.takeLine(line, model);
    EXPECT_EQ(model.title(3), "sine");
    EXPECT_DOUBLE_EQ(model.samplePeriod(), 0.005146);
    EXPECT_EQ(session.commandFor(gain), (SetCommand{0x40, 1, 0x00, 0x00, 0x20, 0x40, 0x29}));
    EXPECT_FALSE(session.commandFor(*parseAssignment("kp=1")));
    const auto ack = session.takeLine("#TLX ack var=1 value=2.5\r\n", model);
    ASSERT_TRUE(ack && std::holds_alternative<AckLine>(*ack));
    EXPECT_EQ(session.description().variables().at(1).value, 2.5f);
    EXPECT_FALSE(session.takeLine("boot v1.2", model));
    session.reset();
    EXPECT_FALSE(session.commandFor(gain));
    EXPECT_EQ(model.title(3), "sine");
}

} // namespace
