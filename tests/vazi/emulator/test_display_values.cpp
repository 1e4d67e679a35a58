// The display's getters and setters of single system variables.
#include "EmulatorRunning.h"

#include "vazi/emulator/vars/DisplayAccessors.h"
#include "vazi/emulator/vars/MessageTables.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"

#include <string>

namespace {

using namespace emutest;
namespace emu = vazi::emu;

class DisplayValues : public RunningPrinter {
  protected:
    void SetUp() override {
        RunningPrinter::SetUp();
        emu::PrinterErrorNumber = 0;
    }
};

TEST_F(DisplayValues, GettersPrintWithTheCallersFormat) {
    emu::SystemVariableSetInt("SYSWARN", 42);
    EXPECT_EQ(emu::DisplayValueGet("SYSWARN", "%05d"), "00042");
    EXPECT_EQ(emu::DisplayValueGet("SYSWARN", "%s"), "42") << "a format of another kind is not used";
    EXPECT_EQ(emu::DisplayValueGet("SYSWARN", "%d %d"), "42");
    EXPECT_EQ(emu::DisplayValueGet("SYSHEIGHT", "%.2f"), "1.00");
    emu::SystemVariableSetFloat("SYSRIBGAP", 7.6);
    EXPECT_EQ(emu::DisplayValueGet("SYSRIBGAP", ""), "7");
    emu::SystemVariableSetFloat("SYSRIBGAP", 10);
    EXPECT_EQ(emu::DisplayValueGet("SYSRIBGAP", ""), "0");
    emu::SystemVariableSetFloat("SYSRELDEL", -12.7);
    EXPECT_EQ(emu::DisplayValueGet("SYSRELDEL", "%d"), "-12");
    emu::SystemVariableSetInt("SYSDEFO", 125);
    EXPECT_EQ(emu::DisplayValueGet("SYSDEFO", "%.1f"), "12.5");
    EXPECT_EQ(emu::DisplayValueGet("SYSROLLER", "%.1f", 200, 300), "30.0");
    EXPECT_EQ(emu::DisplayValueGet("SYSROLLER", "%.1f", 200, 400), "31.8");
    emu::SystemVariableSetInt("SYSLANG", 3);
    EXPECT_EQ(emu::DisplayValueGet("SYSLANG", "%d"), "3");
    EXPECT_EQ(emu::DisplayValueGet("NOSUCH", "%d"), "");
}

TEST_F(DisplayValues, SettersStoreAndKeepARefusedValueInMemory) {
    emu::DisplayValueSet("SYSWARN", "17");
    EXPECT_EQ(emu::SystemVariableGet("SYSWARN"), 17);
    emu::DisplayValueSet("SYSDEFP", "250");
    EXPECT_EQ(emu::SystemVariableGet("SYSDEFP"), 250) << "held in memory";
    EXPECT_EQ(emu::PrinterErrorNumber, 1084);
    emu::DisplayValueSet("SYSDEFBA", "300");
    EXPECT_EQ(emu::SystemVariableGet("SYSDEFBA"), 300);
    EXPECT_EQ(emu::SystemVariableGet("SYSDEFAB"), 300);
    emu::DisplayValueSet("SYSDEFS", "55.9");
    EXPECT_EQ(emu::SystemVariableGet("SYSDEFS"), 55);
    emu::DisplayValueSet("SYSDEFO", "12.5");
    EXPECT_EQ(emu::SystemVariableGet("SYSDEFO"), 125);
    emu::DisplayValueSet("SYSREL2", "3x");
    EXPECT_EQ(emu::SystemVariableGet("SYSREL2"), 3);
    emu::DisplayValueSet("SYSHEIGHT", "2.5");
    EXPECT_DOUBLE_EQ(emu::SystemVariableReal("SYSHEIGHT"), 2.5);
    emu::DisplayValueSet("SYSCORFAST", "N", 'N');
    EXPECT_EQ(emu::SystemVariableGet("SYSCORFAST"), 0);
    emu::DisplayValueSet("SYSCORFAST", "Y", 'N');
    EXPECT_EQ(emu::SystemVariableGet("SYSCORFAST"), 1);
    emu::DisplayValueSet("SYSLANG", "1");
    EXPECT_EQ(emu::SystemVariableGet("SYSLANG"), 3);
    EXPECT_EQ(emu::CurrentLanguageLetter(), 'G');
}

TEST_F(DisplayValues, RotationTextsOfTheDefaultRotation) {
    const std::pair<std::int32_t, const char*> cases[] = {
        {0, "(0)"}, {1, ""}, {2, "(180)"}, {3, ""}, {-1, ""}};
    for (const auto& [rotation, text] : cases)
        EXPECT_EQ(emu::RotationText(rotation), text) << rotation;
    emu::DisplayValueSet("SYSDEFROT", "2");
    EXPECT_EQ(emu::RotationText(emu::SystemVariableGet("SYSDEFROT")), "(180)");
    EXPECT_EQ(emu::DisplayValueGet("SYSDEFROT", "%d"), "2");
}

} // namespace
