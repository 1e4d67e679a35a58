// The display side of the emulated printer's system variables: type and version texts, users,
// relays, the daylight-saving rule, the value editor and the selected name.
#include "EmulatorRunning.h"

#include "vazi/emulator/interp/Interpreter.h"
#include "vazi/emulator/interp/MachineStubs.h"
#include "vazi/emulator/vars/DisplayAccessors.h"
#include "vazi/emulator/vars/DisplayOperations.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"

#include <string>

namespace {

using namespace emutest;
namespace emu = vazi::emu;

class Display : public RunningPrinter {
  protected:
    void TearDown() override {
        emu::SetEmulatedPrinterDefaultsFile("");
        RunningPrinter::TearDown();
    }
};

TEST_F(Display, TypeAndVersionTexts) {
    EXPECT_EQ(emu::PrinterTypeText(), "107 ");
    EXPECT_EQ(emu::PrinterVersionText(), "207-297 ID");
    emu::SystemVariableSetInt("SYSHS", 1);
    emu::SystemVariableSetInt("SYSKXRNON", 1);
    EXPECT_EQ(emu::PrinterTypeText(), "107 _H");
    EXPECT_EQ(emu::PrinterVersionText(), "207-297PID");
    EXPECT_EQ(emu::CanvasWidthGet(), 1280);
    EXPECT_EQ(emu::CanvasHeightGet(), 2000);
}

TEST_F(Display, UsersFromTheDefaultsFile) {
    emu::SetEmulatedPrinterDefaultsFile(std::string(TEST_SOURCE_ROOT) + "/resources/Brevik_defaults.ini");
    emu::SystemVariablesReset(1);
    EXPECT_EQ(emu::SystemVariableText("SYSPASS1"), "1,OPERATOR,4826");
    EXPECT_EQ(emu::SupervisorUnlock("0"), 1);
    EXPECT_FALSE(emu::CommandLockMark());
    EXPECT_EQ(emu::SupervisorUnlock("4826"), 0);
    EXPECT_EQ(emu::UserCodeCheck("0", 0), 1);
    // Users 1 to 9 read only through the keypad's confirmation, which nobody gives.
    int enabled = -1;
    std::string name, code;
    EXPECT_EQ(emu::UserEntry(1, enabled, name, code), 0);
    EXPECT_EQ(emu::UserEnabled(0), 1);
    EXPECT_EQ(emu::UserEnabled(1), 0);
    EXPECT_EQ(emu::DisplayUserLine(1), "1 --");
    EXPECT_EQ(emu::UserEntry(0, enabled, name, code), 1);
    EXPECT_EQ(code, "0");
    EXPECT_EQ(emu::DisplayUserLine(0), ",0");
}

TEST_F(Display, NoDefaultsFileMeansNoCodeUnlocks) {
    emu::SetEmulatedPrinterDefaultsFile("/nonexistent/Brevik_defaults.ini");
    emu::SystemVariablesReset(1);
    EXPECT_EQ(emu::SystemVariableText("SYSPASS0"), "");
    EXPECT_EQ(emu::SupervisorUnlock(""), 0);
    EXPECT_EQ(emu::UserCodeCheck("", 0), 0);
    EXPECT_EQ(emu::UserCodeCheck("", 1), 0);
}

TEST_F(Display, UserEntryStore) {
    const std::string before = emu::SystemVariableText("SYSPASS9");
    EXPECT_EQ(emu::UserEntryStore(10, 1, "X", "1"), 0);
    EXPECT_EQ(emu::SystemVariableText("SYSPASS9"), before);
    EXPECT_EQ(emu::UserEntryStore(3, 1, "NAME", "1234"), 1);
    EXPECT_EQ(emu::SystemVariableText("SYSPASS3"), "1,NAME,1234");
    EXPECT_EQ(emu::UserEntryStore(0, 0, "ignored", "77"), 1);
    EXPECT_EQ(emu::SystemVariableText("SYSPASS0"), "77");
    EXPECT_EQ(emu::SupervisorUnlock("77"), 1);
}

TEST_F(Display, RelayModes) {
    std::string out = "x";
    EXPECT_EQ(emu::RelayModeText(2, 3, "%s", out), 3);
    EXPECT_EQ(out, "") << "display texts load nothing";
    EXPECT_EQ(emu::RelayModeText(1, 3, "%s", out), 4);
    EXPECT_EQ(emu::RelayModeText(3, 2, "%s", out), 4);
    emu::SystemVariableSetNumber("SYSREL1", 3);
    EXPECT_EQ(emu::RelayModeText(1, -1, "%s", out), 0);
    emu::SystemVariableSetNumber("SYSREL2", 9);
    EXPECT_EQ(emu::RelayModeText(2, -1, "%s", out), 1);
    emu::SystemVariableSetNumber("SYSREL3", 4);
    EXPECT_EQ(emu::RelayModeText(3, -1, "%s", out), 4);
}

TEST_F(Display, DaylightSavingRule) {
    emu::DaylightSavingStore(25, 3, 28, 10, '+');
    EXPECT_EQ(emu::SystemVariableText("SYSDSAVE"), "0325,1028,0");
    EXPECT_EQ(emu::DaylightSavingDirection(), '+');
    // The date separator comes from a display text, which this library leaves empty.
    EXPECT_EQ(emu::DaylightSavingStartText(), std::string("25") + '\0' + "03");
    EXPECT_EQ(emu::DaylightSavingEndText(), std::string("28") + '\0' + "10");
    emu::DaylightSavingStore(25, 3, 28, 10, '-');
    EXPECT_EQ(emu::SystemVariableText("SYSDSAVE"), "0325,1028,1");
    EXPECT_EQ(emu::DaylightSavingDirection(), '-');
}

TEST_F(Display, ValueEditStep) {
    struct Case {
        std::string text;
        int low, high;
        const char* format;
        std::uint32_t kind;
        int step;
        std::string after;
        int result;
    };
    const Case cases[] = {
        {"100", 0, 100, "%d", 1u << 5, +1, "100", 0},
        {"50", 0, 100, "%d", 1u << 20, -1, "49", 1},
        {"0", 0, 100, "%03d", 1u << 5, -1, "000", 0},
        {"9.9", 0, 100, "%.1f", 1u << 6, +1, "10.0", 1},
        {"10.0", 0, 100, "%.1f", 1u << 11, +1, "10.0", 0},
        {"B", 'A', 'C', "", 1u << 15, +1, "C", 1},
        {"C", 'A', 'C', "", 1u << 15, +1, "A", 0},
        {"A", 'A', 'Z', "", 1u << 16, +1, "Z", 1},
        {"Q", 'A', 'Z', "", 1u << 16, +1, "A", 1},
        {"7", 0, 9, "%d", (1u << 5) | (1u << 8), +1, "7", 1},
        {"7", 0, 9, "%d", 0, +1, "7", 1},
        {"12", 0, 99, "%s%n", 1u << 5, +1, "13", 1},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(emu::ValueEditStep(text, c.low, c.high, c.format, c.kind, c.step), c.result) << c.text;
        EXPECT_EQ(text, c.after) << c.text << " kind " << c.kind;
    }
}

TEST_F(Display, SelectedFormatNameAndOnlineState) {
    emu::SelectFormatName("ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(emu::SelectedFormatName(), "ABCDEFGHIJKLMNO");
    EXPECT_TRUE(emu::CounterSavePending());
    emu::SelectFormatName("   ");
    EXPECT_EQ(emu::SelectedFormatName(), "");
    EXPECT_EQ(emu::OnlineStateSet(1001), 1001);
    EXPECT_TRUE(emu::OnlineState());
    EXPECT_EQ(emu::OnlineStateSet(0), 0);
    EXPECT_FALSE(emu::OnlineState());
    EXPECT_EQ(emu::OnlineStateSet(7), 7);
    EXPECT_FALSE(emu::OnlineState());
}

TEST_F(Display, SmallTexts) {
    EXPECT_EQ(emu::ScaledMachineNumber(), 55);
    EXPECT_EQ(emu::AutoPrintCheck("Auto Print"), 0);
    EXPECT_NE(emu::AutoPrintCheck("Manual"), 0);
    EXPECT_EQ(emu::CountText(), "0");
    EXPECT_EQ(emu::CountText2(), "0");
    std::int32_t letter = 0;
    EXPECT_EQ(emu::LanguageLetterGet(0, letter), 'E');
    EXPECT_EQ(letter, 'E');
    EXPECT_EQ(emu::DisplayDateTimeText(0), "");
    EXPECT_EQ(emu::DisplayDateTimeText(1 << 13).size(), 8u);
    EXPECT_EQ(emu::DisplayStatusLine(0), " 0");
    EXPECT_EQ(emu::DisplayStatusLine(6), "");
}

} // namespace
