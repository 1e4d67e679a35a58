// System variables read and print their numbers with a point, whatever locale the Qt program
// took from a technician's environment: the German one writes decimal commas.
#include "EmulatorRunning.h"
#include "support/GermanLocale.h"

#include "vazi/emulator/vars/DisplayAccessors.h"
#include "vazi/emulator/vars/DisplayOperations.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace {

using namespace emutest;
namespace emu = vazi::emu;

using testsupport::GermanLocale;

class SystemVariablesGerman : public RunningPrinter {
  protected:
    static std::string text(const char* name) {
        return emu::SystemVariableValueText(0, name, false).value_or("<none>");
    }
};

TEST_F(SystemVariablesGerman, NumbersAreReadAndPrintedWithAPoint) {
    GermanLocale german;
    ASSERT_TRUE(german.Active()) << "the de_DE.UTF-8 locale is missing (scripts/setup.sh generates it)";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    const struct {
        const char* name;
        const char* value;
        std::int32_t error;
        const char* shown;
    } cases[] = {
        {"SYSRIBGAP", "0.7", 0, "0.70"},   {"SYSRIBGAP", "0,7", 0, "0.00"}, // the comma ends the number
        {"SYSWARN", "2.0", 0, "2"},        {"SYSENCADJ", "-9.25", 0, "-9.25"},
        {"SYSROLLER", "30.5", 0, "30.50"}, {"SYSWARN", "101", 1084, "15"},
    };
    for (const auto& c : cases) {
        emu::SystemVariablesReset(1);
        emu::PrinterErrorNumber = 0;
        emu::SystemVariableSet(c.name, c.value, 0);
        EXPECT_EQ(emu::PrinterErrorNumber, c.error) << c.name << " " << c.value;
        EXPECT_EQ(text(c.name), c.shown) << c.name << " " << c.value;
    }

    // The stored line and the display's value use the point too.
    emu::SystemVariablesReset(1);
    emu::SystemVariableSetFloat("SYSRIBGAP", 0.5);
    EXPECT_EQ(readWhole("SYS", 5), "SYSRIBGAP 0.50\n");
    EXPECT_EQ(emu::DisplayValueGet("SYSHEIGHT", "%.2f"), "1.00");
    emu::DisplayValueSet("SYSHEIGHT", "2.5");
    EXPECT_DOUBLE_EQ(emu::SystemVariableReal("SYSHEIGHT"), 2.5);
    std::string edited = "9.9";
    EXPECT_EQ(emu::ValueEditStep(edited, 0, 100, "%.1f", 1u << 6, +1), 1);
    EXPECT_EQ(edited, "10.0");
    EXPECT_EQ(std::localeconv()->decimal_point, std::string(",")) << "the program's locale is left as it was";
}

} // namespace
