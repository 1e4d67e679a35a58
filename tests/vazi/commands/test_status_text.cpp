// Printer status texts to message numbers.
#include "vazi/commands/StatusText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>

using vazi::StatusText::All_ZS;

namespace {

struct StatusCase {
    std::string text;
    std::uint16_t message;
};

class StatusToMessage : public ::testing::TestWithParam<StatusCase> {};

TEST_P(StatusToMessage, FirstMatchingKeywordRowWins) {
    EXPECT_EQ(All_ZS(GetParam().text), GetParam().message) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Keywords, StatusToMessage,
    ::testing::Values(
        StatusCase{"On Line", 6108}, StatusCase{"ONLINE", 6108}, StatusCase{"Printer on line", 6108},
        StatusCase{"Offline", 6117}, StatusCase{"line", 6117}, StatusCase{"Loading", 6109},
        StatusCase{"Loading image", 6109}, StatusCase{"IMAGE", 6110}, StatusCase{"Printing", 6111},
        StatusCase{"Cancel printing", 6111}, StatusCase{"Cassette open", 6112},
        StatusCase{"Ribbon BREAK", 6113}, StatusCase{"Initialisation", 6114}, StatusCase{"Measuring", 6117},
        StatusCase{"Measure", 6115}, StatusCase{"Cancelled", 6118}, StatusCase{"Count warning", 6119},
        StatusCase{"Warning", 6120}, StatusCase{"PARKED", 6121}, StatusCase{"", 6117},
        StatusCase{"Ready", 6117}, StatusCase{"Reloading", 6109}, StatusCase{"\xC9TAT online", 6108},
        // Both keywords anywhere, even inside other words.
        StatusCase{"Long line", 6108}, StatusCase{"LINE ON", 6108}, StatusCase{"ribbon: new line", 6108}));

TEST(StatusText, ErrorNumberIsTheNumberOfAnUnknownState) {
    EXPECT_EQ(vazi::StatusText::kMsgError_ZS, 6117);
    EXPECT_EQ(All_ZS("no keyword at all"), vazi::StatusText::kMsgError_ZS);
}

TEST(StatusText, NeverGivesTheUnusedNumber6116) {
    for (const char* text : {"line on", "load", "image", "printing", "cassette", "break", "init", "measure",
                             "cancel", "count", "warn", "park", "x"})
        EXPECT_NE(All_ZS(text), 6116) << text;
}

// The rows in the order they are tested: a text that holds the keywords of two rows always
// gives the earlier row, whichever comes first in the text.
TEST(StatusText, EarlierRowWinsForEveryPairOfRows) {
    const StatusCase rows[] = {
        {"line on", 6108},  {"load", 6109},  {"image", 6110}, {"printing", 6111},
        {"cassette", 6112}, {"break", 6113}, {"init", 6114},  {"measure", 6115},
        {"cancel", 6118},   {"count", 6119}, {"warn", 6120},  {"park", 6121},
    };
    for (std::size_t earlier = 0; earlier < std::size(rows); ++earlier) {
        EXPECT_EQ(All_ZS(rows[earlier].text), rows[earlier].message) << rows[earlier].text;
        for (std::size_t later = earlier + 1; later < std::size(rows); ++later) {
            const std::string text = rows[later].text + " / " + rows[earlier].text;
            EXPECT_EQ(All_ZS(text), rows[earlier].message) << text;
        }
    }
}

} // namespace
