// Versions and constants of the shared library, through its C interface.
#include "vazi/exports/Vazi_TVL.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Pins the version numbers and constants that the C interface hands out, so that a changed value
// shows up as a failing test. The string test first fills 64 bytes with 0xA5: the text and its NUL
// take bytes 0 to 7, and bytes 8 to 63 must keep the filler.
TEST(VersionExports, VersionStringWritesSevenCharactersAndItsNulOnly) {
    std::vector<char> buffer(64, static_cast<char>(0xA5));
    EXPECT_EQ(GetTheVersionString(buffer.data()), 7);
    EXPECT_EQ(std::memcmp(buffer.data(), "6.01.01", 8), 0);
    for (std::size_t i = 8; i < buffer.size(); ++i)
        ASSERT_EQ(buffer[i], static_cast<char>(0xA5)) << i;
    EXPECT_LE(8, VAZI_MAX_VERSION_STRING);
}

TEST(VersionExports, VersionStringWithoutBufferWritesNothing) {
    EXPECT_EQ(GetTheVersionString(nullptr), 0);
}

TEST(VersionExports, NumbersOfTheLibraryAndThePrinterSeries) {
    // 60101 carries the digits of the text "6.01.01", so a new version number changes both
    // expectations.
    EXPECT_EQ(GetTheVersionDword(), 60101);
    EXPECT_EQ(GetPrinterVersionOLD(), 6204);
    EXPECT_EQ(GetPrinterVersionNEW(), 64209);
}

TEST(ConstantExports, NetworkNumbersRunFromOneToNinetyNine) {
    EXPECT_EQ(TVL_CONST_FirstNetworkPrinter_0(), 1);
    EXPECT_EQ(TVL_CONST_LastNetworkPrinter_99(), 99);
}

TEST(ConstantExports, VariableKindsSkipCodeTwo) {
    struct Kind {
        int32_t (*get)();
        int32_t code;
    };
    const Kind kinds[] = {
        {TVL_CONST_VariableFixedText, 0},  {TVL_CONST_VariableUsingLimit, 1},
        {TVL_CONST_VariableTime24Hour, 3}, {TVL_CONST_VariableCounter, 4},
        {TVL_CONST_VariableDay, 5},        {TVL_CONST_VariableYear, 6},
        {TVL_CONST_VariableMonth, 7},      {TVL_CONST_VariableTime12Hour, 8},
    };
    for (const Kind& k : kinds) {
        EXPECT_EQ(k.get(), k.code);
        // States the gap on its own: code 2 must stay unused even if the table above is edited.
        EXPECT_NE(k.get(), 2);
    }
}

} // namespace
