// The 1-D barcode layer on its own: the refusals of measure and render, the check characters it
// reports, and the dot widths of its elements for every module and wide-to-narrow ratio.
#include "LinearOracle.h"
#include "vazi/emulator/linear/BarcodeKit.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace vazi::emu;
using linearoracle::Settings;

namespace {

struct Call {
    const char* what;
    int kitCode = 5;
    const char* text = "ABC";
    const char* supplementary = "";
    int slot = 0, c = 0, d = 1, e = 0, f = 1;
    int expected = 0;
};

const std::string k50(50, '7');
const std::string k51(51, '7');

TEST(BarcodeKit, RefusalsComeInTheirOrderFromMeasureAndRender) {
    const std::vector<Call> calls = {
        {"code 0", 0, "ABC", "", 0, 0, 1, 0, 1, -2},
        {"code 16", 16, "ABC", "", 0, 0, 1, 0, 1, -2},
        {"code -1", -1, "ABC", "", 0, 0, 1, 0, 1, -2},
        {"no text", 5, nullptr, "", 0, 0, 1, 0, 1, -3},
        {"51 characters", 5, k51.c_str(), "", 0, 0, 1, 0, 1, -3},
        {"no supplementary", 5, "ABC", nullptr, 0, 0, 1, 0, 1, -4},
        {"supplementary of 51", 5, "ABC", k51.c_str(), 0, 0, 1, 0, 1, -4},
        {"slot 15", 5, "ABC", "", 15, 0, 1, 0, 1, -5},
        {"slot -1", 5, "ABC", "", -1, 0, 1, 0, 1, -5},
        {"c 251", 5, "ABC", "", 0, 251, 1, 0, 1, -6},
        {"d 0", 5, "ABC", "", 0, 0, 0, 0, 1, -7},
        {"d 21", 5, "ABC", "", 0, 0, 21, 0, 1, -7},
        {"e 3", 5, "ABC", "", 0, 0, 1, 3, 1, -8},
        {"e -1", 5, "ABC", "", 0, 0, 1, -1, 1, -8},
        {"f 0", 5, "ABC", "", 0, 0, 1, 0, 0, -9},
        {"f 6", 5, "ABC", "", 0, 0, 1, 0, 6, -9},
        {"code 10 has no symbology", 10, "123", "", 0, 0, 1, 0, 1, -10},
        {"an earlier fault wins", 0, nullptr, nullptr, 15, 251, 0, 3, 0, -2},
        {"text before slot", 5, nullptr, "", 15, 0, 1, 0, 1, -3},
        // The outer values of each range pass.
        {"limits pass", 5, "ABC", k50.c_str(), 14, 250, 20, 2, 5, 0},
        {"50 characters pass", 7, k50.c_str(), "", 0, 0, 1, 0, 1, 0},
    };
    BarcodeKit() = BarcodeKitState{};
    std::vector<std::uint8_t> row(4096);
    for (const Call& call : calls) {
        const int measured = BarcodeMeasure(call.kitCode, call.text, call.supplementary, call.slot, call.c,
                                            call.d, call.e, call.f);
        const int rendered = BarcodeRender(row.data(), row.size(), call.kitCode, call.text,
                                           call.supplementary, call.slot, call.c, call.d, call.e, call.f);
        if (call.expected < 0) {
            EXPECT_EQ(measured, call.expected) << call.what;
            EXPECT_EQ(rendered, call.expected) << call.what;
        } else {
            EXPECT_GT(measured, 0) << call.what;
            EXPECT_EQ(rendered, (measured + 7) / 8) << call.what;
        }
    }
    EXPECT_EQ(BarcodeRender(nullptr, 100, 0, nullptr, nullptr, 15, 251, 0, 3, 0), -1);
}

struct BadText {
    int kitCode;
    std::string text;
    int e = 0;
    int upcENumberSystem = 0;
};

TEST(BarcodeKit, TextsASymbologyCannotHoldAreKitFailures) {
    const std::vector<BadText> texts = {
        {1, "0360002914A"},
        {1, "0360002914"},
        {1, "036000291453"},    // wrong check digit
        {1, "036000291452", 1}, // complete, yet one more asked for
        {2, "425261", 0, 2},    // number system 2 has no parities
        {2, "42526"},
        {2, "4252615"}, // wrong check digit
        {3, "5901234123458"},
        {3, "5901234123457", 1},
        {3, "59012341234"},
        {4, "96385075"},
        {4, "963850"},
        {5, "abc"},
        {5, "A*B"},
        {6, "caf\xE9"},
        {7, "12a4"},
        {8, "caf\xE9"},
        {8, "\x8F"
            "123"}, // set C cannot hold an odd digit
        {8, "\x8D"
            "abc"},
        {8, "\x8F\x80"}, // FNC2 has no place in set C
        {8, "\x90"},
        {8, "\x8E\x90"
            "a"}, // SHIFT from B takes a character of A
        {9, "A123"},
        {9, "12A3"},
        {9, "12E"},
        {11, "12X"},
        {12, "abc"},
        {13, "\xFF"},
        {14, "12A"},
        {15, "a1"},
        {3, ""},
        {5, ""},
    };
    std::vector<std::uint8_t> row(4096);
    for (const BadText& t : texts) {
        BarcodeKit() = BarcodeKitState{};
        BarcodeKit().upcENumberSystem = t.upcENumberSystem;
        BarcodeKit().checkDigit = 'x';
        EXPECT_EQ(BarcodeMeasure(t.kitCode, t.text.c_str(), "", 0, 0, 1, t.e, 1), -10)
            << t.kitCode << " " << t.text;
        EXPECT_EQ(BarcodeRender(row.data(), row.size(), t.kitCode, t.text.c_str(), "", 0, 0, 1, t.e, 1), -10)
            << t.kitCode << " " << t.text;
        EXPECT_EQ(BarcodeKit().checkDigit, 0) << "a refusal leaves no check digit of an earlier call";
    }
}

TEST(BarcodeKit, UnusableSettingsAndShortRowsFailAndHugeModulesAreTooLong) {
    std::vector<std::uint8_t> row(4096);
    const auto render = [&](int kitCode, const char* text, std::size_t bytes) {
        return BarcodeRender(row.data(), bytes, kitCode, text, "", 0, 0, 1, 0, 1);
    };
    BarcodeKit() = BarcodeKitState{};
    BarcodeKit().moduleDots = 0;
    EXPECT_EQ(BarcodeMeasure(3, "590123412345", "", 0, 0, 1, 0, 1), -10);
    EXPECT_EQ(render(3, "590123412345", row.size()), -10);
    EXPECT_EQ(BarcodeMeasure(3, "590123412345", "", 0, 0, 1, 1, 1), -10);
    EXPECT_EQ(BarcodeKit().checkDigit, 0) << "a refused call leaves no check digit";
    BarcodeKit().moduleDots = 1;
    BarcodeKit().wideSelector = 0;
    EXPECT_EQ(render(5, "ABC", row.size()), -10) << "no ratio for a narrow/wide symbology";
    EXPECT_GT(render(3, "590123412345", row.size()), 0) << "module symbologies need no ratio";

    BarcodeKit().wideSelector = 3;
    const int width = BarcodeMeasure(3, "590123412345", "", 0, 0, 1, 0, 1);
    ASSERT_EQ(width, 95);
    EXPECT_EQ(render(3, "590123412345", 12), 12);
    EXPECT_EQ(render(3, "590123412345", 11), -10) << "the row is too short for the pattern";

    // 50 characters of Code 39 at a module of 400 dots pass 7FFFh bytes.
    BarcodeKit().moduleDots = 400;
    EXPECT_EQ(BarcodeMeasure(5, k50.c_str(), "", 0, 0, 1, 0, 1), -11);
    EXPECT_EQ(render(5, k50.c_str(), row.size()), -11);
    BarcodeKit().moduleDots = 1 << 30;
    EXPECT_EQ(BarcodeMeasure(3, "590123412345", "", 0, 0, 1, 0, 1), -11);
}

struct CheckCase {
    int kitCode;
    const char* text;
    char check;
    char secondCheck = 0;
    int upcENumberSystem = 0;
};

TEST(BarcodeKit, CheckCharactersAreReportedWhenAskedForAndTwoCountsAsOne) {
    const std::vector<CheckCase> cases = {
        {1, "03600029145", '2'},
        {2, "425261", '4'},
        {2, "425261", '1', 0, 1},
        {3, "590123412345", '7'},
        {4, "9638507", '4'},
        {5, "ABC123", '$'},
        {6, "ABC123", '$'}, // upper case and digits stand for themselves
        {7, "1234", '8'},
        {8, "Hello", 0}, // the symbol's own check character is no digit to show
        {9, "A40156B", '+'},
        {11, "1234567", '4'},
        {12, "TEST93", '+', '6'},
        {13, "TEST93", '+', '6'},
        {14, "0012345678901234567", '5'},
        {15, "A123BJC5D6E71", 'G'},
    };
    for (const CheckCase& c : cases) {
        Settings s;
        s.upcENumberSystem = c.upcENumberSystem;
        for (const int e : {0, 1, 2}) {
            const auto symbol = linearoracle::make(c.kitCode, c.text, e, s);
            ASSERT_FALSE(symbol.bits.empty()) << c.kitCode << " " << c.text << " e " << e;
            EXPECT_EQ(symbol.check, e ? c.check : 0) << c.kitCode << " " << c.text << " e " << e;
            EXPECT_EQ(symbol.secondCheck, e ? c.secondCheck : 0) << c.kitCode << " " << c.text << " e " << e;
        }
        // A symbology whose check characters belong to it encodes the same bars either way; an
        // optional one changes them.
        const auto without = linearoracle::make(c.kitCode, c.text, 0, s);
        const auto with = linearoracle::make(c.kitCode, c.text, 1, s);
        const bool mandatory =
            c.kitCode <= 4 || c.kitCode == 8 || c.kitCode == 12 || c.kitCode == 13 || c.kitCode == 15;
        if (mandatory)
            EXPECT_EQ(without.bits, with.bits) << c.kitCode;
        else
            EXPECT_NE(with.bits, without.bits) << c.kitCode;
    }
}

// Kit codes whose elements are narrow or wide, and those built of 1 to 4 modules.
struct WidthCase {
    int kitCode;
    const char* text;
};
const std::vector<WidthCase> kRatioCodes = {{5, "AB12"}, {6, "Ab1"},   {7, "1234"},
                                            {9, "A12B"}, {11, "1234"}, {15, "AB12"}};
const std::vector<WidthCase> kModuleCodes = {{1, "03600029145"}, {2, "425261"},  {3, "590123412345"},
                                             {4, "9638507"},     {8, "Ab12345"}, {12, "AB12"},
                                             {13, "Ab1"},        {14, "0012345"}};

TEST(BarcodeKit, WideElementsFollowTheRatioForModulesOneToFour) {
    for (int m = 1; m <= 4; ++m)
        for (const int selector : {1, 2, 3}) {
            const int wide = selector == 1 ? 2 * m : selector == 2 ? (5 * m + 1) / 2 : 3 * m;
            for (const WidthCase& c : kRatioCodes) {
                const auto symbol = linearoracle::make(c.kitCode, c.text, 0, Settings{m, selector, 0});
                ASSERT_FALSE(symbol.bits.empty()) << c.kitCode;
                const auto runs = linearoracle::runs(symbol.bits);
                EXPECT_EQ(std::set<int>(runs.begin(), runs.end()), (std::set<int>{m, wide}))
                    << "kit code " << c.kitCode << " module " << m << " selector " << selector;
                EXPECT_EQ(symbol.bits.front(), '1');
                EXPECT_EQ(symbol.bits.back(), '1') << "no quiet zone";
                EXPECT_EQ(symbol.bytes, (symbol.width + 7) / 8);
            }
            for (const WidthCase& c : kModuleCodes) {
                const auto symbol = linearoracle::make(c.kitCode, c.text, 0, Settings{m, selector, 0});
                ASSERT_FALSE(symbol.bits.empty()) << c.kitCode;
                for (const int run : linearoracle::runs(symbol.bits)) {
                    EXPECT_EQ(run % m, 0) << "kit code " << c.kitCode << " module " << m;
                    EXPECT_LE(run, 4 * m) << "kit code " << c.kitCode;
                }
                // The ratio does not touch them.
                EXPECT_EQ(symbol.bits, linearoracle::make(c.kitCode, c.text, 0, Settings{m, 1, 0}).bits);
            }
        }
}

TEST(BarcodeKit, WidthsOfTheFixedLengthSymbolsAndTheCode39Gap) {
    const Settings m1{1, 3, 0};
    EXPECT_EQ(linearoracle::make(1, "03600029145", 0, m1).width, 95);
    EXPECT_EQ(linearoracle::make(3, "590123412345", 0, m1).width, 95);
    EXPECT_EQ(linearoracle::make(4, "9638507", 0, m1).width, 67);
    EXPECT_EQ(linearoracle::make(2, "425261", 0, m1).width, 51);
    // Code 39 at 3:1: each character 6 narrow and 3 wide elements, one narrow gap between.
    const Settings m2{2, 3, 0};
    EXPECT_EQ(linearoracle::make(5, "A", 0, m2).width, 3 * (6 * 2 + 3 * 6) + 2 * 2);
    // Interleaved 2 of 5 pads an odd digit count (check digit included) with a leading 0.
    EXPECT_EQ(linearoracle::make(7, "123", 0, m1).bits, linearoracle::make(7, "0123", 0, m1).bits);
    EXPECT_EQ(linearoracle::make(7, "12", 1, m1).bits, linearoracle::make(7, "0123", 0, m1).bits);
    // Codabar frames a bare text with A at both ends, and keeps letters found at both ends.
    EXPECT_EQ(linearoracle::make(9, "123", 0, m1).bits, linearoracle::make(9, "A123A", 0, m1).bits);
    EXPECT_NE(linearoracle::make(9, "C123D", 0, m1).bits, linearoracle::make(9, "A123A", 0, m1).bits);
}

TEST(BarcodeKit, RenderLeavesTheRowPastThePatternAlone) {
    BarcodeKit() = BarcodeKitState{};
    std::vector<std::uint8_t> row(64, 0xA5);
    const int n = BarcodeRender(row.data(), row.size(), 4, "9638507", "", 0, 0, 1, 1, 1);
    ASSERT_EQ(n, 9); // 67 dots
    EXPECT_EQ(row[8] & 0x1F, 0) << "the bits after the last bar are spaces";
    for (std::size_t i = 9; i < row.size(); ++i)
        EXPECT_EQ(row[i], 0xA5);
    BarcodeKitSetSlot(0, 180, 100, 100);
    BarcodeKitSetSlot(99, 1, 2, 3); // outside the slots: nothing happens
    EXPECT_EQ(BarcodeRender(row.data(), row.size(), 4, "9638507", "", 0, 0, 1, 1, 1), 9);
}

} // namespace
