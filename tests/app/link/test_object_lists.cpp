// Object lists (ZH and the older ZF / ZA / ZV name lists) and variable dumps (ZX / ZY).
#include "ReplyFixtures.h"
#include "app/link/ClassTVLCommandCommon.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using namespace replies;
using Entries = std::vector<std::pair<std::string, std::string>>; // name, value

// Runs printer reply texts through the list parsers of ClassTVLCommandCommon and compares what
// they leave in cVarNames, flattened by entries() into name and value pairs in list order. Many
// cases seed the list with an old entry, so a cleared list can be told from an untouched one. Some
// parsers also rewrite the reply passed to them, so the text is checked as well.
// CollectionVariables counts from 1, and its Add takes the value before the name.
Entries entries(const CollectionVariables& list) {
    Entries out;
    for (int32_t i = 1; i <= list.Count(); ++i)
        out.emplace_back(list.Item(i).Name, list.Item(i).Value);
    return out;
}

// The last character alone decides: "FORMAT1  4" gives the name "FORMAT1  " and the value 4, while
// "F1X", "-" and empty lines are dropped without failing the call.
TEST(ObjectList, LinesEndingInATypeDigitBecomeEntries) {
    struct Case {
        const char* what;
        std::string reply;
        Entries expected;
    };
    const std::vector<Case> cases = {
        {"names, blanks kept", "FORMAT1  4\nLOGO6\nOK\n", {{"FORMAT1  ", "4"}, {"LOGO", "6"}}},
        {"CR LF lines and quotes", "\"ARIAL\"3\r\n\"F 2\"4\r\nOK\r\n", {{"ARIAL", "3"}, {"F 2", "4"}}},
        {"control bytes before the first name", "\x02\x01 \r\nA14\nOK\n", {{"A1", "4"}}},
        {"only OK", "OK\n", {}},
        {"empty lines and a line ending in a letter", "\n\nF1X\n-\nB9\n", {{"B", "9"}}},
        {"nothing at all", "", {}},
    };
    for (const Case& c : cases) {
        ClassTVLCommandCommon record;
        // This entry must vanish even when the reply lists no object, as with "" and "OK".
        record.cVarNames.Add("old", "OLD");
        std::string reply = c.reply;
        EXPECT_TRUE(record.GetCollectionAll_ZH(reply)) << c.what;
        EXPECT_EQ(entries(record.cVarNames), c.expected) << c.what;
        EXPECT_EQ(reply.find('"'), std::string::npos) << c.what;
        EXPECT_EQ(reply.find("\r\n"), std::string::npos) << c.what;
    }
}

// X4 would be a valid entry, yet with ESC DONE in the reply the earlier list stays. Quotes and CR
// LF are still removed from the text.
TEST(ObjectList, DoneReplyKeepsTheListButRewritesTheText) {
    ClassTVLCommandCommon record;
    record.cVarNames.Add("4", "KEPT");
    std::string reply = "\"X\"4\r\n" + ESC + "DONE\r\n";
    EXPECT_TRUE(record.GetCollectionAll_ZH(reply));
    EXPECT_EQ(entries(record.cVarNames), (Entries{{"KEPT", "4"}}));
    EXPECT_EQ(reply, "X4\n" + ESC + "DONE\n");
}

TEST(ObjectList, CheckALine) {
    std::string name = "stale";
    EXPECT_EQ(ClassTVLCommandCommon::CheckALine_ZH("LOGO6", name), 6);
    EXPECT_EQ(name, "LOGO");
    // Type 0 with an empty name is a valid result; -1 is what reports a line without a type.
    EXPECT_EQ(ClassTVLCommandCommon::CheckALine_ZH("0", name), 0);
    EXPECT_EQ(name, "");
    // The digit must be the very last character, so a CR left on the line hides the type.
    for (const char* line : {"", "OK", "F1 ", "F1-", "F1\r"}) {
        name = "stale";
        EXPECT_EQ(ClassTVLCommandCommon::CheckALine_ZH(line, name), -1) << line;
        EXPECT_EQ(name, "") << line;
    }
}

TEST(ObjectList, FortyKilobytesListEveryObject) {
    std::string reply = "\x02";
    Entries expected;
    for (int i = 0; reply.size() < 40 * 1024; ++i) {
        // The name ends in digits too: for i = 12 the line reads OBJECT_123 once its quotes are
        // gone, and must split into OBJECT_12 and type 3.
        const std::string name = "OBJECT_" + std::to_string(i);
        const std::string type = std::to_string(i % 3 == 0 ? 3 : i % 3 == 1 ? 4 : 6);
        reply += "\"" + name + "\"" + type + "\r\n";
        expected.emplace_back(name, type);
    }
    reply += "OK\r\n";
    ClassTVLCommandCommon record;
    ASSERT_TRUE(record.GetCollectionAll_ZH(reply));
    EXPECT_EQ(entries(record.cVarNames), expected);
    EXPECT_GT(expected.size(), 2000u);
}

// These replies carry no type, so it comes from the request name: ZF gives 4, ZA 3 and ZV 6,
// matched with case. Another request still returns true but leaves the list empty. Unlike in the
// ZH list, an empty line counts as an entry.
TEST(NameList, TypeFollowsTheRequest) {
    struct Case {
        std::string request;
        std::string reply;
        Entries expected;
    };
    const std::vector<Case> cases = {
        {"Esc_ZF.Req", "F1\nF2\nOK\n", {{"F1", "4"}, {"F2", "4"}}},
        {"Esc_ZA.Req", "ARIAL\nOK\n", {{"ARIAL", "3"}}},
        {"Esc_ZV.Req", "LOGO\n\nOK\n", {{"LOGO", "6"}, {"", "6"}}},
        {"Esc_ZX.Req", "F1\nOK\n", {}},
        {"esc_zf.req", "F1\nOK\n", {}},
        // Lines ended by CR LF: the CR is no part of the name, and "OK" CR is the closing line.
        {"Esc_ZF.Req", "F1\r\nF 2\r\nOK\r\n", {{"F1", "4"}, {"F 2", "4"}}},
        {"Esc_ZF.Req", "OK\n", {}},
    };
    for (const Case& c : cases) {
        ClassTVLCommandCommon record;
        record.cVarNames.Add("x", "OLD");
        EXPECT_TRUE(record.GetCollectionAll_OLD_ESC_Zxx(c.reply, c.request));
        EXPECT_EQ(entries(record.cVarNames), c.expected) << c.request << " " << c.reply;
    }
}

// The second argument picks the lines: -1 reads those starting with ESC 0XSYS, 0 those starting
// with ESC 0XP. The name ends at the first blank, so "TEXT A B" gives TEXT and "A B".
TEST(VariableDump, SystemAndMechanicalLines) {
    const std::string zx =
        ESC + "0XSYSSPEED 150\n" + ESC + "0XSYSLANG 2\r\n" + ESC + "0XSYSTEXT A B\r\nOK\r\n";
    ClassTVLCommandCommon record;
    std::string reply = zx;
    ASSERT_TRUE(record.GetCollectionAllVariables(reply, -1));
    EXPECT_EQ(entries(record.cVarNames), (Entries{{"SPEED", "150"}, {"LANG", "2"}, {"TEXT", "A B"}}));
    EXPECT_EQ(reply, ESC + "0XSYSSPEED 150\n" + ESC + "0XSYSLANG 2\n" + ESC + "0XSYSTEXT A B\nOK\n");

    reply = zx;
    ASSERT_TRUE(record.GetCollectionAllVariables(reply, 0));
    EXPECT_EQ(record.cVarNames.Count(), 0) << "system lines are not mechanical variables";

    // Text before an ESC is skipped, and the last line is read although no LF ends it.
    reply = "noise" + ESC + "0XPHOMOFF 12\ngarbage\n" + ESC + "0XPBURN1 -3";
    ASSERT_TRUE(record.GetCollectionAllVariables(reply, 0));
    EXPECT_EQ(entries(record.cVarNames), (Entries{{"HOMOFF", "12"}, {"BURN1", "-3"}}));

    reply = ESC + "0XPNOBLANK\n";
    ASSERT_TRUE(record.GetCollectionAllVariables(reply, 0));
    EXPECT_EQ(record.cVarNames.Count(), 0);
}

// A missing name, an empty value and a line without LF all give "", so a caller cannot tell them
// apart.
TEST(VariableDump, ValueOfOneCommandLine) {
    const std::string text = ESC + "0XSYSSPEED 150\n" + ESC + "0XSYSEMPTY \n" + ESC + "0XSYSLAST 9";
    EXPECT_EQ(ClassTVLCommandCommon::GetValueInCommandLine_ZX(text, "SPEED"), "150");
    EXPECT_EQ(ClassTVLCommandCommon::GetValueInCommandLine_ZX(text, "NONE"), "");
    EXPECT_EQ(ClassTVLCommandCommon::GetValueInCommandLine_ZX(text, "EMPTY"), "");
    EXPECT_EQ(ClassTVLCommandCommon::GetValueInCommandLine_ZX(text, "LAST"), "") << "no LF follows";

    // Storing appends to the list instead of clearing it, and a value that is empty or only blanks
    // is refused.
    ClassTVLCommandCommon record;
    record.cVarNames.Add("1", "FIRST");
    EXPECT_TRUE(record.GetValueInCommandLine_ZX_AndStore(text, "SPEED"));
    EXPECT_FALSE(record.GetValueInCommandLine_ZX_AndStore(text, "EMPTY"));
    EXPECT_FALSE(record.GetValueInCommandLine_ZX_AndStore(ESC + "0XSYSB  \n", "B"));
    EXPECT_EQ(entries(record.cVarNames), (Entries{{"FIRST", "1"}, {"SPEED", "150"}}));
}

} // namespace
