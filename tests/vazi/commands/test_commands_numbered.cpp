// The numbered command table: every number 1..45 and the one-letter fallback, each under
// every kind of network address.
#include "vazi/commands/PrinterCommandNumbers.h"
#include "vazi/CommandCases.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using vazi::PrinterCommandNumbers::GetOneCommand;

namespace {

using namespace command_cases;

// The parameters are two indexes, first into the command cases and then into the network pairs, so
// the rows themselves stay in their shared tables.
class NumberedCommand : public ::testing::TestWithParam<std::tuple<std::size_t, std::size_t>> {};

TEST_P(NumberedCommand, BuildsFrameThenTheRowOfTheNumber) {
    const NumberedCase& c = NumberedCases()[std::get<0>(GetParam())];
    const NetworkPair& pair = NetworkPairs()[std::get<1>(GetParam())];
    const std::string expected = pair.frame + c.body;
    const std::string command = GetOneCommand(pair.flag, pair.number, c.command, c.parameter);
    EXPECT_EQ(command, expected) << "command " << c.command << " parameter \"" << c.parameter << '"';
    EXPECT_EQ(command.size(), expected.size());
}

// Combine runs each case under each network pair. Both sizes are read when the tests are
// registered, so a row added to either table is picked up without a change here.
INSTANTIATE_TEST_SUITE_P(Table, NumberedCommand,
                         ::testing::Combine(::testing::Range<std::size_t>(0, NumberedCases().size()),
                                            ::testing::Range<std::size_t>(0, NetworkPairs().size())),
                         [](const ::testing::TestParamInfo<std::tuple<std::size_t, std::size_t>>& info) {
                             // Test names must be unique, and several rows may share a command
                             // number, so the row index goes into the name too.
                             const std::size_t index = std::get<0>(info.param);
                             return "cmd" + std::to_string(NumberedCases()[index].command) + "_case" +
                                    std::to_string(index) + "_" + NetworkPairs()[std::get<1>(info.param)].label;
                         });

// The set folds repeated numbers together, so a command may have several rows but must have at
// least one.
TEST(NumberedCommandTable, CasesCoverEveryNumberOfTheTable) {
    std::set<std::uint16_t> seen;
    for (const NumberedCase& c : NumberedCases())
        seen.insert(c.command);
    for (std::uint16_t n = 1; n <= 45; ++n)
        EXPECT_TRUE(seen.count(n)) << "no case for command " << n;
}

// The numbers 256 (0x0100) and 0x4600 are not zero themselves, yet their low byte is. The answer
// is wholly empty, without even the frame, whatever the network address.
TEST(NumberedCommandTable, NumberWithLowByteZeroGivesTheEmptyText) {
    for (const NetworkPair& pair : NetworkPairs())
        for (std::uint16_t command : {0, 256, 512, 0x4600, 0xFF00}) {
            EXPECT_EQ(GetOneCommand(pair.flag, pair.number, static_cast<std::uint16_t>(command), "P"), "")
                << command;
        }
}

TEST(NumberedCommandTable, ParameterOfAnyLengthIsCarriedWholeByTheCore) {
    const std::string big(5000, 'x');
    EXPECT_EQ(GetOneCommand(false, 0, 18, big), kEsc + "0DV" + big + kCrLf);
    // The parameter is split at the comma: "N" is filled up to 15 characters with 14 blanks, and
    // the 5000 characters after the comma follow the "9" uncut. The closing escape byte comes
    // after the line end.
    EXPECT_EQ(GetOneCommand(false, 0, 42, "N," + big), kEsc + "0HN" + Blanks(14) + "9" + big + kCrLf + kEsc);
}

} // namespace
