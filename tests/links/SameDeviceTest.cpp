// Which present device is the lost one: renumbered nodes, stable by-id names, serial numbers, and
// devices that sit at the old path but are something else.
#include "SameDevice.h"

#include <gtest/gtest.h>

#include <vector>

namespace tl {
namespace {

// The two links differ only in their serial part, A1B2 against ZZ99, so a match on maker and model
// alone would take one device for the other.
const char* const kById = "/dev/serial/by-id/usb-Orb_Scope_A1B2-if00";
const char* const kOtherById = "/dev/serial/by-id/usb-Orb_Scope_ZZ99-if00";

// Fills the path and the node behind it with the same value, as for a device opened by its plain
// node. Cases that need the two to differ change the path afterwards or spell the entry out.
SerialDeviceId usb(const char* node, const char* byId, const char* serial, std::uint16_t vid = 0x0483,
                   std::uint16_t pid = 0x5740) {
    return {node, node, byId, serial, vid, pid};
}

// One row of the table: the device that went away, what is plugged in now, and the path that
// should be opened again.
struct Case {
    const char* name;
    SerialDeviceId lost;
    std::vector<SerialDeviceId> present;
    const char* expected; ///< "" when the device is not back
};

TEST(SameDevice, Table) {
    // Most rows lose this device. The copy below changes only its path, so the row that uses it
    // shows that the answer follows the way the port was opened: the by-id link and not the new
    // node ttyACM3.
    const SerialDeviceId acm0 = usb("/dev/ttyACM0", kById, "A1B2");
    SerialDeviceId openedById = acm0;
    openedById.path = kById;
    // Nothing but the link path can identify this one. The pts number changes when the terminal is
    // made again (4 becomes 9 in the table), so matching on the old node could pick up somebody
    // else's terminal.
    const SerialDeviceId pty{"/tmp/ports/sim", "/dev/pts/4", "", "", 0, 0};
    const Case cases[] = {
        {"nothing present", acm0, {}, ""},
        {"same node back", acm0, {usb("/dev/ttyACM0", kById, "A1B2")}, "/dev/ttyACM0"},
        {"renumbered, found by by-id", acm0, {usb("/dev/ttyACM1", kById, "A1B2")}, "/dev/ttyACM1"},
        {"renumbered, by-id missing, found by serial", acm0, {usb("/dev/ttyACM1", "", "A1B2")}, "/dev/ttyACM1"},
        {"opened by its by-id link: reopened by that link", openedById, {usb("/dev/ttyACM3", kById, "A1B2")}, kById},
        {"another device took the old node", acm0, {usb("/dev/ttyACM0", kOtherById, "ZZ99")}, ""},
        {"another device on the old node, ours renumbered",
         acm0,
         {usb("/dev/ttyACM0", kOtherById, "ZZ99"), usb("/dev/ttyACM1", kById, "A1B2")},
         "/dev/ttyACM1"},
        {"same serial number on another kind of device", acm0, {usb("/dev/ttyUSB0", "", "A1B2", 0x0403, 0x6001)}, ""},
        {"old node back before its names: not yet", acm0, {{"/dev/ttyACM0", "/dev/ttyACM0", "", "", 0, 0}}, ""},
        {"old node back with the same serial, by-id not made yet",
         acm0,
         {usb("/dev/ttyACM0", "", "A1B2")},
         "/dev/ttyACM0"},
        {"pseudo-terminal link back (new pts node)",
         pty,
         {{"/tmp/ports/sim", "/dev/pts/9", "", "", 0, 0}},
         "/tmp/ports/sim"},
        {"pseudo-terminal: a stranger on its old pts node is not it",
         pty,
         {{"/dev/pts/4", "/dev/pts/4", "", "", 0, 0}},
         ""},
        {"on-board UART without identity",
         usb("/dev/ttyS0", "", "", 0, 0),
         {usb("/dev/ttyS0", "", "", 0, 0)},
         "/dev/ttyS0"},
        {"unidentified device elsewhere is not it",
         usb("/dev/ttyS0", "", "", 0, 0),
         {usb("/dev/ttyS1", "", "", 0, 0)},
         ""},
    };
    for (const Case& c : cases) {
        // EXPECT_EQ lets the loop go on after a mismatch, so every failing row is reported, and
        // this trace is what tells which row it was.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(findSameDevice(c.lost, c.present), c.expected);
    }
}

} // namespace
} // namespace tl
