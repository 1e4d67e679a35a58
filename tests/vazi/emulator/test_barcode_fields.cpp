// Barcode fields: the header checks, the pool, the identifier lengths, where the bands of bars
// and the guard bars go, and the pieces and places of the human-readable line.
#include "BarcodeCanvas.h"
#include "EmulatorRunning.h"

#include "vazi/emulator/fields/BarcodeField.h"
#include "vazi/emulator/fields/BarcodeLinear.h"
#include "vazi/emulator/fields/Gs1Ai.h"
#include "vazi/emulator/interp/FieldReaders.h"
#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/preview/Canvas.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

namespace emu = vazi::emu;

// A linear header: type, x, y, height, rotation, module, ratio, human-readable, check, reserved.
emu::BarcodeFieldRecord linearRecord(int type, int rotation, int module, int ratio, int hr, int check,
                                     int reserved) {
    emu::BarcodeFieldRecord r;
    r.type = static_cast<std::int8_t>(type);
    r.x = 100;
    r.y = 100;
    r.height = 40;
    r.rotation = static_cast<std::uint8_t>(rotation);
    r.module = static_cast<std::uint8_t>(module);
    r.ratio = static_cast<std::uint8_t>(ratio);
    r.humanReadable = static_cast<std::uint8_t>(hr);
    r.checkDigit = static_cast<std::uint8_t>(check);
    r.reserved = static_cast<std::uint8_t>(reserved);
    return r;
}

struct HeaderCase {
    int type, rotation, module, ratio, hr, check, reserved;
    std::int32_t error;
};

class BarcodeHeader : public emutest::RunningPrinter, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(BarcodeHeader, RefusesTheFirstValueOutOfRange) {
    const HeaderCase& c = GetParam();
    emu::BarcodeFieldRecord r =
        linearRecord(c.type, c.rotation, c.module, c.ratio, c.hr, c.check, c.reserved);
    emu::PrinterErrorNumber = 0;
    emu::BarcodeFieldParse("123\n", r);
    EXPECT_EQ(emu::PrinterErrorNumber, c.error);
    EXPECT_EQ(r.firstSegment, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, BarcodeHeader,
    ::testing::Values(HeaderCase{0, 4, 2, 0, 1, 1, 0, 1045}, HeaderCase{1, 0, 2, 0, 1, 1, 1, 1053},
                      HeaderCase{18, 0, 2, 0, 1, 1, 0, 1048}, HeaderCase{17, 9, 9, 9, 9, 9, 9, 1048},
                      HeaderCase{19, 0, 2, 0, 0, 0, 0, 1048}, HeaderCase{5, 0, 10, 0, 0, 0, 0, 1049},
                      HeaderCase{5, 0, 2, 3, 0, 0, 0, 1050}, HeaderCase{5, 0, 2, 0, 2, 0, 0, 1051},
                      HeaderCase{5, 0, 2, 0, 0, 2, 0, 1052}, HeaderCase{6, 3, 9, 2, 1, 1, 9, 1053},
                      HeaderCase{20, 4, 0, 0, 0, 0, 0, 1045}, HeaderCase{22, 7, 0, 0, 0, 0, 0, 1045}));

using BarcodePool = emutest::RunningPrinter;

TEST_F(BarcodePool, TwentyFirstBarcodeFieldRaises1047AndTheResetFreesThePool) {
    emu::BarcodeFieldPoolTake(true);
    emu::PrinterErrorNumber = 0;
    for (int i = 0; i < emu::kBarcodeFieldPoolSize; ++i)
        ASSERT_NE(emu::BarcodeFieldPoolTake(false), nullptr) << i;
    EXPECT_EQ(emu::PrinterErrorNumber, 0);
    EXPECT_EQ(emu::BarcodeFieldPoolTake(false), nullptr);
    EXPECT_EQ(emu::PrinterErrorNumber, 1047);
    EXPECT_EQ(emu::BarcodeFieldPoolTake(true), nullptr);
    EXPECT_NE(emu::BarcodeFieldPoolTake(false), nullptr);
    EXPECT_EQ(emu::BarcodeFieldCount(), 1);
}

TEST_F(BarcodePool, UnknownVariableEndsTheFieldBeforeAnythingIsDrawn) {
    using namespace std::string_literals;
    emu::TheCanvas.Clear();
    emu::PrinterErrorNumber = 0;
    emu::BarcodeFieldRecord r = linearRecord(5, 0, 2, 0, 1, 0, 0);
    emu::BarcodeFieldParse("AB\0NOPE\0CD\n"s, r);
    EXPECT_EQ(emu::PrinterErrorNumber, 1071);
    EXPECT_TRUE(barcodecanvas::printedBox().empty());
}

TEST(BarcodeRecord, ReadsTheFieldsOfEachLineForm) {
    struct Case {
        std::string line;
        std::vector<int> expected; // type, x, y, height, rotation, module, ratio, hr, check, reserved, e0, e1
    };
    const std::vector<Case> cases{
        {"01010002000040211010LINEAR", {1, 100, 200, 40, 2, 1, 1, 0, 1, 0, 0, 0}},
        {"2000500060"
         "13"
         "3"
         "1"
         "1"
         "0"
         "12"
         "14"
         "07"
         "05"
         "DM",
         {20, 50, 60, 14, 1, 5, 13, 3, 1, 0, 12, 7}},
        {"2100100020"
         "02"
         "2"
         "1"
         "0"
         "08"
         "03"
         "04"
         "06"
         "PDF",
         {21, 10, 20, 8, 2, 3, 2, 1, 0, 4, 6, 0}},
        {"2200300040"
         "0004"
         "H"
         "05"
         "1"
         "0"
         "n"
         "1"
         "QR",
         {22, 30, 40, 4, 1, 5, 'H', 0, 'n', 1, 0, 0}},
    };
    for (const Case& c : cases) {
        emu::FieldCursor cursor(c.line);
        emu::BarcodeFieldRecord r;
        r.reserved = 99;
        emu::ReadBarcodeRecord(cursor, r);
        const std::vector<int> got{r.type,       r.x,        r.y,        r.height,
                                   r.rotation,   r.module,   r.ratio,    r.humanReadable,
                                   r.checkDigit, r.reserved, r.extra[0], r.extra[1]};
        EXPECT_EQ(got, c.expected) << c.line;
        const std::string rest = emu::ReadRestOfLine(cursor);
        EXPECT_EQ(rest, c.line.substr(c.line.size() - rest.size())) << c.line;
        EXPECT_GE(rest.size(), 2u) << c.line;
    }
}

TEST(Gs1Identifiers, LengthsFromTheTree) {
    const std::vector<std::pair<std::string, int>> cases{
        {"00123", 2},
        {"01", 2},
        {"02x", 2},
        {"10", 2},
        {"11", 2},
        {"12", 2},
        {"13", 2},
        {"15", 2},
        {"17", 2},
        {"20", 2},
        {"21", 2},
        {"22", 2},
        {"23", 2},
        {"2401", 3},
        {"241", 3},
        {"250", 3},
        {"251", 3},
        {"30", 2},
        {"37", 2},
        {"3103", 4},
        {"3200", 4},
        {"3300", 4},
        {"3400", 4},
        {"3500", 4},
        {"3600", 4},
        {"3900", 4},
        {"400", 3},
        {"410", 3},
        {"420", 3},
        {"8000", 4},
        {"8100", 4},
        {"90", 2},
        {"95", 2},
        {"99", 2},
        {"55", 0},
        {"242", 0},
        {"24", 0},
        {"2", 0},
        {"", 0},
        {"03", 0},
        {"14", 0},
        {"16", 0},
        {"38", 0},
        {"43", 0},
        {"82", 0},
        {"5", 0},
        {"6", 0},
        {"7", 0},
        {"A0", 0},
        {"0A", 0},
        {"24A", 0},
        {"252", 0},
        {"(00)", 0},
        // A text shorter than its identifier holds none.
        {"310", 0},
        {"41", 0},
        {"80", 0},
        {"8", 0},
    };
    for (const auto& [digits, length] : cases)
        EXPECT_EQ(emu::Gs1AiLength(digits), length) << digits;
}

TEST(BarcodeBands, RunsOfSixteenRowsWithTheOffsetsOfEachRotation) {
    using Band = std::tuple<int, int, int>;
    const std::vector<std::tuple<int, int, int, int, std::vector<Band>>> cases{
        {1, 40, 0, 0, {{16, 0, 0}, {16, -16, 0}, {8, -24, 0}}},
        {0, 40, 0, 0, {{16, 0, 0}, {16, 0, 16}, {8, 0, 32}}},
        {2, 40, 0, 0, {{16, 0, 0}, {16, 0, -16}, {8, 0, -24}}},
        {3, 40, 0, 0, {{16, 0, 0}, {16, 16, 0}, {8, 32, 0}}},
        {1, 10, 6, 0, {{10, 6, 0}}},
        {2, 32, 0, 0, {{16, 0, 0}, {16, 0, -16}}},
        {0, 0, 0, 0, {}},
    };
    for (const auto& [rotation, height, dx, dy, expected] : cases) {
        std::vector<Band> got;
        emu::BarcodeBandsForEach(rotation, height, dx, dy,
                                 [&](int v, int x, int y) { got.emplace_back(v, x, y); });
        EXPECT_EQ(got, expected) << "rotation " << rotation << " height " << height;
    }
}

// The dots kept of a full row, as (first, end) runs.
std::vector<std::pair<int, int>> guardRuns(int width, int module, emu::GuardCounts guards) {
    std::vector<std::uint16_t> row(static_cast<std::size_t>((width + 15) / 16), 0xFFFF);
    emu::GuardRowBuild(row.data(), width, module, guards);
    std::vector<std::pair<int, int>> runs;
    for (int dot = 0; dot < static_cast<int>(row.size()) * 16; ++dot) {
        if (!(row[static_cast<std::size_t>(dot / 16)] & (0x8000u >> (dot % 16)))) continue;
        if (!runs.empty() && runs.back().second == dot)
            ++runs.back().second;
        else
            runs.emplace_back(dot, dot + 1);
    }
    return runs;
}

TEST(BarcodeGuards, RowKeepsOnlyTheGuardModulesOfEachType) {
    using Runs = std::vector<std::pair<int, int>>;
    // EAN-8 67 modules, EAN-13 and UPC-A 95, UPC-E 51.
    EXPECT_EQ(guardRuns(67 * 2, 2, emu::BarcodeGuards(0)), (Runs{{0, 6}, {64, 70}, {128, 134}}));
    EXPECT_EQ(guardRuns(95, 1, emu::BarcodeGuards(1)), (Runs{{0, 3}, {46, 49}, {92, 95}}));
    EXPECT_EQ(guardRuns(95 * 3, 3, emu::BarcodeGuards(3)), (Runs{{0, 30}, {138, 147}, {255, 285}}));
    EXPECT_EQ(guardRuns(51 * 2, 2, emu::BarcodeGuards(4)), (Runs{{0, 6}, {92, 102}}));
    EXPECT_EQ(guardRuns(51, 1, emu::BarcodeGuards(15)), (Runs{{0, 3}, {46, 51}}));
    EXPECT_EQ(guardRuns(51, 1, emu::BarcodeGuards(16)), (Runs{{0, 3}, {46, 51}}));
    for (int type : {2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}) {
        EXPECT_FALSE(emu::BarcodeHasGuards(type)) << type;
        EXPECT_TRUE(guardRuns(40, 1, emu::BarcodeGuards(type)).empty()) << type;
    }
}

TEST(BarcodeTypes, KitCodeOfEachType) {
    const std::vector<int> expected{4, 3, 8, 1, 2, 5, 8, 7, 6, 9, 11, 12, 13, 14, 15, 2, 2, 0, 0, 0, 0, 0, 0};
    for (int type = 0; type < static_cast<int>(expected.size()); ++type)
        EXPECT_EQ(emu::BarcodeKitCode(type), expected[static_cast<std::size_t>(type)]) << type;
    EXPECT_EQ(emu::BarcodeKitCode(-1), 0);
}

struct PiecesCase {
    int type;
    std::string text;
    bool check;
    char kitCheck, kitSecond;
    std::string main, second, third, fourth;
    bool matched;
};

TEST(BarcodeText, PiecesOfEachType) {
    const std::vector<PiecesCase> cases{
        // EAN-8 with seven digits and the check digit: "<", 4, 4, ">".
        {0, "1234567", true, '0', 0, "1234", "5670", ">", "<", true},
        {0, "12345670", false, '0', 0, "1234", "5670", ">", "<", true},
        {0, "123456", true, '5', 0, "1234565", "", "", "", false},
        {1, "590123412345", true, '7', 0, "901234", "123457", ">", "5", true},
        {1, "59012341234", true, '7', 0, "590123412347", "", "", "", false},
        {3, "03600029145", true, '2', 0, "36000", "29145", "2", "0", true},
        {4, "123456", true, '5', 0, "1234565", "", "", "", true},
        {15, "123456", true, '5', 0, "123456", "", "5", "0", true},
        {16, "12345", true, '5', 0, "12345", "", "5", "", false},
        // Code 128: the check digits go to the third piece; an identifier is bracketed and empties it.
        {2, "ABC", true, 'x', 'y', "ABC", "", "xy", "", false},
        {2, "00123456", true, 'x', 0, "(00)123456", "", "", "", false},
        {2, "9912", false, 0, 0, "(99)12", "", "", "", false},
        {2, "2419", false, 0, 0, "(241)9", "", "", "", false},
        {2, "551234", false, 0, 0, "551234", "", "", "", false},
        {2, "2421234", false, 0, 0, "2421234", "", "", "", false},
        {2, "310", true, 'x', 0, "310", "", "x", "", false},
        // Bytes of 127 and above are not shown; the check digit is added only when asked for.
        {5,
         "AB\x7f"
         "C\x90",
         false, 'Q', 0, "ABC", "", "", "", false},
        {5, "ABC", true, 'Q', 0, "ABCQ", "", "", "", false},
    };
    for (const PiecesCase& c : cases) {
        const emu::HrPieces p = emu::HrTextPieces(c.type, c.text, c.check, c.kitCheck, c.kitSecond);
        EXPECT_EQ(p.main, c.main) << c.type << " " << c.text;
        EXPECT_EQ(p.second, c.second) << c.type << " " << c.text;
        EXPECT_EQ(p.third, c.third) << c.type << " " << c.text;
        EXPECT_EQ(p.fourth, c.fourth) << c.type << " " << c.text;
        EXPECT_EQ(p.matched, c.matched) << c.type << " " << c.text;
    }
}

struct PlaceCase {
    int type, module, kitModule, width;
    bool guards;
    int mainLength, mainSize;
    int baseline;
    std::vector<int> x; // P0 to P5, -1 when absent
};

TEST(BarcodeText, PlacesOfThePiecesPerType) {
    // Field at (100, 200), bars 50 high, 300 dots an inch.
    const std::vector<PlaceCase> cases{
        {0, 3, 3, 67 * 3, true, 4, 9, 280, {109, 196, 204, 292, 75, 304}},
        {1, 3, 3, 95 * 3, true, 6, 9, 280, {110, 238, 247, 376, 67, 389}},
        {1, 2, 2, 95 * 2, true, 6, 7, 272, {106, 192, 198, 284, 78, 292}},
        {3, 3, 3, 95 * 3, true, 5, 9, 279, {131, 238, 247, 355, 73, 398}},
        {4, 3, 3, 51 * 3, true, 7, 9, 277, {109, -1, -1, 238, 73, 266}},
        {15, 3, 3, 51 * 3, true, 6, 9, 277, {109, -1, -1, 238, 73, 266}},
        {16, 3, 3, 51 * 3, true, 6, 9, 277, {109, -1, -1, 238, 73, 266}},
        // Without guards the line is centred: half = ((length + 1) / 2) x size x 2.
        {1, 3, 3, 95 * 3, false, 12, 9, 280, {134, -1, -1, 350, 67, 389}},
        {5, 3, 3, 300, false, 6, 9, 280, {196, -1, -1, 304, 196, 304}},
    };
    for (const PlaceCase& c : cases) {
        emu::HrGeometry g;
        g.type = c.type;
        g.x = 100;
        g.y = 200;
        g.height = 50;
        g.module = c.module;
        g.kitModule = c.kitModule;
        g.width = c.width;
        g.guardsDrawn = c.guards;
        g.mainLength = c.mainLength;
        g.mainSize = c.mainSize;
        const emu::HrPoints p = emu::HrTextPlace(g);
        std::vector<int> xs;
        for (const emu::HrPoint& point : p) {
            xs.push_back(point.present ? point.x : -1);
            if (point.present) {
                EXPECT_EQ(point.y, c.baseline) << c.type;
            }
        }
        EXPECT_EQ(xs, c.x) << "type " << c.type << " module " << c.module;
    }
}

TEST(BarcodeText, DoubledHeightHalvesTheVerticalPlaceAtRotationsZeroAndTwo) {
    emu::HrGeometry g;
    g.type = 5;
    g.x = 100;
    g.y = 200;
    g.height = 50;
    g.module = 3;
    g.kitModule = 3;
    g.width = 300;
    g.doubled = true;
    EXPECT_EQ(emu::HrTextPlace(g)[0].y, 100 + 25 + 30);
    g.type = 1;
    g.width = 285;
    g.guardsDrawn = true;
    // h = (300 / 25.4) / 2: 250 / 2 + trunc(5.9055 x 3 x 0.8525).
    EXPECT_EQ(emu::HrTextPlace(g)[0].y, 125 + 15);
    g.rotation = 1;
    // Sideways the horizontal scale is halved instead: P4 = trunc(100 - 5.9055 x 3 x 0.9075).
    const emu::HrPoints p = emu::HrTextPlace(g);
    EXPECT_EQ(p[0].y, 250 + 30);
    EXPECT_EQ(p[4].x, 83);
}

TEST(BarcodeText, TurnsThePointsAroundTheFieldPosition) {
    struct Case {
        int rotation;
        bool doubled;
        int x, y; // expected for the point (150, 280) of a field at (100, 200), baseline 280
    };
    const std::vector<Case> cases{
        {0, false, 150, 280}, {1, false, 20, 250}, {2, false, 50, 120},
        {3, false, 180, 150}, {2, true, 50, -80},  {1, true, 20, 150},
    };
    for (const Case& c : cases) {
        emu::HrPoints p{};
        p[0] = emu::HrPoint{150, 280, true};
        emu::HrTextRotate(p, c.rotation, 100, 200, c.doubled, 280);
        EXPECT_EQ(p[0].x, c.x) << c.rotation << c.doubled;
        EXPECT_EQ(p[0].y, c.y) << c.rotation << c.doubled;
    }
}

TEST(BarcodeText, SizesByModule) {
    const std::vector<std::tuple<int, int, int>> cases{{1, 3, 2},   {2, 7, 7},   {3, 9, 7}, {4, 12, 9},
                                                       {5, 15, 11}, {9, 28, 21}, {0, 0, 0}};
    for (const auto& [module, main, secondary] : cases) {
        EXPECT_EQ(emu::HrTextSizes(module).main, main) << module;
        EXPECT_EQ(emu::HrTextSizes(module).secondary, secondary) << module;
    }
}

using BarcodeTextSizes = emutest::RunningPrinter;

// The sizes by module are published in SYSRBARMT and SYSRBARST; SYSBARMT and SYSBARST replace
// them whatever the module; a doubled print halves the sizes across the doubled direction.
TEST_F(BarcodeTextSizes, SystemVariablesReplaceAndDoublingHalves) {
    struct Case {
        int module, rotation;
        bool doubled;
        int barMt, barSt;
        float mainX, mainY, secondX, secondY;
        int published, publishedSecond;
    };
    const std::vector<Case> cases{
        {3, 0, false, 0, 0, 9, 9, 7, 7, 9, 7},        {3, 0, false, 20, 0, 20, 20, 7, 7, 9, 7},
        {7, 2, false, 20, 0, 20, 20, 16, 16, 22, 16}, {1, 0, false, 0, 12, 3, 3, 12, 12, 3, 2},
        {3, 0, true, 0, 0, 9, 4, 7, 4, 9, 7},         {5, 1, true, 0, 0, 7, 15, 5, 11, 15, 11},
        {5, 3, true, 20, 6, 10, 20, 4, 6, 15, 11},    {2, 2, true, 0, 0, 7, 4, 7, 4, 7, 7},
    };
    for (const Case& c : cases) {
        emu::SystemVariableSetNumber("SYSBARMT", c.barMt);
        emu::SystemVariableSetNumber("SYSBARST", c.barSt);
        const emu::HrFontSizes s = emu::HrTextFontSizes(c.module, c.rotation, c.doubled);
        EXPECT_EQ(std::tie(s.mainX, s.mainY, s.secondX, s.secondY),
                  std::tie(c.mainX, c.mainY, c.secondX, c.secondY))
            << "module " << c.module << " rotation " << c.rotation << " doubled " << c.doubled;
        EXPECT_EQ(emu::SystemVariableGet("SYSRBARMT"), c.published);
        EXPECT_EQ(emu::SystemVariableGet("SYSRBARST"), c.publishedSecond);
    }
}

} // namespace
