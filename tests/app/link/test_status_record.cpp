// Status record: the group information reply, the error list and the network number check.
#include "ReplyFixtures.h"
#include "app/core/CoreTestSupport.h"
#include "app/link/ClassTVLCommandCommon.h"

#include <gtest/gtest.h>

namespace {

using namespace replies;

// Builds group information replies, parses them with GetCollectionAll and checks the fields of the
// record, then the error walk, the error test and the network number comparison that rely on those
// fields. withField replaces one field, counted from 0, in its own copy of a healthy set, so each
// case differs from a good reply in a known place. Fields are read in order, and a status without
// text, a present error, a level of 1 or an empty format ends the reading early. A true result
// therefore does not mean that the whole record was filled.
std::vector<std::string> withField(std::vector<std::string> fields, std::size_t index,
                                   const std::string& value) {
    fields[index] = value;
    return fields;
}

TEST(GroupInformation, HealthyReplyFillsEveryField) {
    ClassTVLCommandCommon record;
    // The second argument is the level and the third asks for the variables to go into cVarNames;
    // -1 and 1 both ask for that, 0 does not.
    ASSERT_TRUE(record.GetCollectionAll(groupInformation("912", healthyFields()), 0, -1));
    // The first header character is skipped, so "912" is printer 12.
    EXPECT_EQ(record.iNetworkNumber, 12);
    EXPECT_EQ(record.stModel, "TX-200");
    EXPECT_EQ(record.stVersionSoftware, "5.12");
    EXPECT_EQ(record.lRibbonLeft, 120);
    EXPECT_EQ(record.lRibbonTotal, 300);
    EXPECT_EQ(record.lRibbonWarn, 20);
    EXPECT_EQ(record.iPrintsPerMinutes, 45);
    EXPECT_EQ(record.lMemoryTotal, 65536);
    EXPECT_EQ(record.lMemoryLeft, 1024);
    EXPECT_EQ(record.iTotalPrints, 123456);
    EXPECT_EQ(record.lStatusInteger, 0);
    EXPECT_EQ(record.stStatus, "Ready");
    EXPECT_EQ(record.stAllErrors, "");
    EXPECT_EQ(record.stCurrentFormat, "FORMAT1");
    // Variables come in triples of second value, name and value: "v1", "SPEED", "150" becomes the
    // item SPEED with Value 150 and Value01 v1.
    EXPECT_EQ(record.stAllVariables, items({"v1", "SPEED", "150", "", "LANG", "2"}));
    ASSERT_EQ(record.cVarNames.Count(), 2);
    EXPECT_EQ(record.cVarNames.Item(1).Name, "SPEED");
    EXPECT_EQ(record.cVarNames.Item(1).Value, "150");
    EXPECT_EQ(record.cVarNames.Item(1).Value01, "v1");
    EXPECT_EQ(record.cVarNames.Item(2).Name, "LANG");
    EXPECT_EQ(record.cVarNames.Item(2).Value01, "");
}

// Five items hold one whole triple, so just B reaches the list while the raw text keeps all five.
// The second call also drops KEPT, which shows that asking for the list clears it first.
TEST(GroupInformation, VariablesGoToTheListOnlyWhenAskedAndWholeTriplesOnly) {
    ClassTVLCommandCommon record;
    record.cVarNames.Add("keep", "KEPT");
    ASSERT_TRUE(record.GetCollectionAll(
        groupInformation("91", withField(healthyFields(), 12, items({"a", "B", "c", "d", "E"}))), 0, 0));
    EXPECT_EQ(record.stAllVariables, items({"a", "B", "c", "d", "E"}));
    ASSERT_EQ(record.cVarNames.Count(), 1) << "without the flag the list is not touched";

    ASSERT_TRUE(record.GetCollectionAll(
        groupInformation("91", withField(healthyFields(), 12, items({"a", "B", "c", "d", "E"}))), 0, 1));
    ASSERT_EQ(record.cVarNames.Count(), 1);
    EXPECT_EQ(record.cVarNames.Item(1).Name, "B");
    EXPECT_EQ(record.stAllVariables, items({"a", "B", "c", "d", "E"}))
        << "the incomplete triple stays in the text";
}

TEST(GroupInformation, NetworkNumberOfTheHeader) {
    struct Case {
        std::string header;
        bool ok;
        int16_t number;
    };
    // The first character may be anything and blanks around the number are ignored. "00" is stored
    // as 100. No digits, trailing letters or a number beyond 16 bits, such as 99999, are refused.
    for (const Case& c : std::vector<Case>{{"900", true, 100},
                                           {"912", true, 12},
                                           {"X7", true, 7},
                                           {"9 5 ", true, 5},
                                           {"9", false, 33},
                                           {"9abc", false, 33},
                                           {"", false, 33},
                                           {"999999", false, 33}}) {
        ClassTVLCommandCommon record;
        // 33 is in none of the headers, so finding it again proves that the number was not
        // touched.
        record.iNetworkNumber = 33;
        record.stModel = "old";
        EXPECT_EQ(record.GetCollectionAll(groupInformation(c.header, healthyFields()), 0, 0), c.ok)
            << c.header;
        EXPECT_EQ(record.iNetworkNumber, c.number) << c.header;
        if (!c.ok) {
            EXPECT_EQ(record.stModel, "old") << "a bad header changes nothing: " << c.header;
        }
    }
}

// A negative value or one above the total becomes the total, so -5 of 300 gives 300. Halves round
// to the even number: 12.5 gives 12 and 13.5 gives 14. The left value is read leniently, with
// "abc" as 0 and " 77mm" as 77.
TEST(GroupInformation, RibbonLeftIsClampedAndRounded) {
    struct Case {
        std::string left;
        std::string total;
        int32_t expected;
    };
    for (const Case& c : std::vector<Case>{{"-5", "300", 300},
                                           {"450", "300", 300},
                                           {"abc", "300", 0},
                                           {"12.5", "300", 12},
                                           {"13.5", "300", 14},
                                           {" 77mm", "300", 77},
                                           {"150", " 300.4 ", 150}}) {
        ClassTVLCommandCommon record;
        auto fields = withField(withField(healthyFields(), 2, c.left), 3, c.total);
        ASSERT_TRUE(record.GetCollectionAll(groupInformation("91", fields), 0, 0)) << c.left;
        EXPECT_EQ(record.lRibbonLeft, c.expected) << c.left << "/" << c.total;
    }
}

// Fields are stored as they are read, without rollback: when the ribbon total fails, the model,
// the version and the ribbon left are already in the record. A caller must not take the record for
// unchanged after false.
TEST(GroupInformation, FieldThatIsNotANumberFailsKeepingWhatWasStored) {
    ClassTVLCommandCommon record;
    EXPECT_FALSE(record.GetCollectionAll(groupInformation("91", withField(healthyFields(), 3, "abc")), 0, 0));
    EXPECT_EQ(record.stModel, "TX-200");
    EXPECT_EQ(record.stVersionSoftware, "5.12");
    EXPECT_EQ(record.lRibbonLeft, 120) << "stored before its clamping";

    // Each numeric field in turn, and a number too large for its width.
    for (std::size_t index : {3u, 4u, 5u, 6u, 7u, 8u}) {
        ClassTVLCommandCommon r;
        EXPECT_FALSE(
            r.GetCollectionAll(groupInformation("91", withField(healthyFields(), index, "x1")), 0, 0))
            << index;
    }
    // 40000 is above 32767, the limit of 16 bits, and 3000000000 is above 2147483647, the limit of
    // 32 bits.
    ClassTVLCommandCommon wide;
    EXPECT_FALSE(wide.GetCollectionAll(groupInformation("91", withField(healthyFields(), 5, "40000")), 0, 0))
        << "prints per minute is 16 bits";
    EXPECT_FALSE(
        wide.GetCollectionAll(groupInformation("91", withField(healthyFields(), 6, "3000000000")), 0, 0));
    // A status whose number is not numeric fails the call, unlike one that has no number at all,
    // which reads as 0.
    EXPECT_FALSE(
        wide.GetCollectionAll(groupInformation("91", withField(healthyFields(), 9, "Sx,Bad")), 0, 0));
}

// The call returns true here although nothing was read. ESC DONE wins even when a complete group
// information stands before it.
TEST(GroupInformation, DoneReplyOrNoHeaderChangesNothing) {
    for (const std::string& reply : {ESC + "DONE\r\n", groupInformation("91", healthyFields()) + ESC + "DONE",
                                     std::string("no header here"), std::string()}) {
        ClassTVLCommandCommon record;
        record.stModel = "old";
        record.iNetworkNumber = 3;
        EXPECT_TRUE(record.GetCollectionAll(reply, 0, 0));
        EXPECT_EQ(record.stModel, "old");
        EXPECT_EQ(record.iNetworkNumber, 3);
    }
}

// The number lies between S and the comma, the text after the comma. Without a text the reading
// stops, so "S5," gives 5 but leaves the current format empty.
TEST(GroupInformation, StatusField) {
    struct Case {
        std::string field;
        int32_t number;
        std::string text;
        bool formatRead;
    };
    for (const Case& c : std::vector<Case>{{"S6117,Paper out", 6117, "Paper out", true},
                                           {"S5,", 5, "", false},
                                           {"S5", 5, "", false},
                                           {"no letter", 0, "", false},
                                           {"S", 0, "", false},
                                           {"S 7 ,Warm up", 7, "Warm up", true}}) {
        ClassTVLCommandCommon record;
        ASSERT_TRUE(
            record.GetCollectionAll(groupInformation("91", withField(healthyFields(), 9, c.field)), 0, 0))
            << c.field;
        EXPECT_EQ(record.lStatusInteger, c.number) << c.field;
        EXPECT_EQ(record.stStatus, c.text) << c.field;
        EXPECT_EQ(record.stCurrentFormat, c.formatRead ? "FORMAT1" : "") << c.field;
    }
}

TEST(GroupInformation, ATruncatedReplyNeverShowsTheValuesOfAnOlderOne) {
    ClassTVLCommandCommon record;
    ASSERT_TRUE(record.GetCollectionAll(groupInformation("91", healthyFields()), 0, 1));
    ASSERT_EQ(record.cVarNames.Count(), 2);

    auto truncated = groupInformation("92", healthyFields());
    // Cuts the reply just before its status field, so the fields up to the total prints are still
    // there.
    truncated.resize(truncated.find("S0,Ready"));
    // The same record is used again on purpose: whatever the shorter reply does not reach must be
    // emptied, the variable list included, or old values would look current.
    ASSERT_TRUE(record.GetCollectionAll(truncated, 0, 1));
    EXPECT_EQ(record.iNetworkNumber, 2);
    EXPECT_EQ(record.stModel, "TX-200");
    EXPECT_EQ(record.iTotalPrints, 123456);
    EXPECT_EQ(record.stStatus, "");
    EXPECT_EQ(record.stCurrentFormat, "");
    EXPECT_EQ(record.stAllVariables, "");
    EXPECT_EQ(record.cVarNames.Count(), 0);

    // Errors present: the format and the variables of the earlier reply are gone as well.
    ASSERT_TRUE(record.GetCollectionAll(groupInformation("91", healthyFields()), 0, 0));
    // A nonempty error list ends the reading, so the format and variables in this reply are not
    // taken over either.
    ASSERT_TRUE(record.GetCollectionAll(
        groupInformation("91", withField(healthyFields(), 10, items({"Jam"}))), 0, 0));
    EXPECT_EQ(record.stAllErrors, items({"Jam"}));
    EXPECT_EQ(record.stCurrentFormat, "");
    EXPECT_EQ(record.stAllVariables, "");
}

// Level 1 still reads the format but leaves out the variables. An empty format has the same effect
// at level 0, even when the list is asked for.
TEST(GroupInformation, LevelOrEmptyFormatStopsBeforeTheVariables) {
    ClassTVLCommandCommon record;
    ASSERT_TRUE(record.GetCollectionAll(groupInformation("91", healthyFields()), 1, 1));
    EXPECT_EQ(record.stCurrentFormat, "FORMAT1");
    EXPECT_EQ(record.stAllVariables, "");
    ASSERT_TRUE(record.GetCollectionAll(groupInformation("91", withField(healthyFields(), 11, "")), 0, 1));
    EXPECT_EQ(record.stAllVariables, "");
    EXPECT_EQ(record.cVarNames.Count(), 0);
}

// ETX starts an item and EOT ends it. "Jam" has no EOT in the reply but is stored with one, so the
// walk can treat it like the others.
TEST(ErrorList, WalkSkipsEmptyItemsAndEndsAtTheLast) {
    ClassTVLCommandCommon record;
    ASSERT_TRUE(record.GetCollectionAll(
        groupInformation("91",
                         withField(healthyFields(), 10, items({"Ribbon out", "", "Head hot"}) + ETX + "Jam")),
        0, 0));
    EXPECT_EQ(record.stAllErrors, items({"Ribbon out", "", "Head hot", "Jam"}))
        << "an item without EOT runs to the end";
    // The walk starts at 1, and GetNextError moves the position on with each call; it has to be
    // set back before another walk.
    std::size_t position = 1;
    std::string error;
    std::vector<std::string> seen;
    while (record.GetNextError(position, error))
        seen.push_back(error);
    EXPECT_EQ(seen, (std::vector<std::string>{"Ribbon out", "Head hot", "Jam"}));

    ClassTVLCommandCommon none;
    position = 1;
    EXPECT_FALSE(none.GetNextError(position, error));
    // A list holding nothing but empty items ends at once, so the walk does not report an empty
    // error.
    none.stAllErrors = items({"", ""});
    position = 1;
    EXPECT_FALSE(none.GetNextError(position, error));
}

TEST(ErrorStatus, LibraryErrorNumberOrErrorText) {
    coretest::ProgramFolder folder;
    ClassTVLCommandCommon record;
    EXPECT_FALSE(record.IsThereError());
    record.lStatusInteger = 6117;
    EXPECT_TRUE(record.IsThereError());
    // 6116 is not an error number, so from here on the text alone decides.
    record.lStatusInteger = 6116;
    record.stStatus = "Communication error";
    EXPECT_TRUE(record.IsThereError());
    // The comparison respects case, so this spelling is not taken for an error.
    record.stStatus = "communication error";
    EXPECT_FALSE(record.IsThereError());
    EXPECT_FALSE(ErrorMng::IsFailurePending());
}

// The number that counts as an error in the test before is ignored here, and the check neither
// leaves a failure pending nor shows a remark.
TEST(ErrorStatus, WithoutTheLibraryOnlyTheTextCounts) {
    coretest::ProgramFolder folder(false);
    ClassTVLCommandCommon record;
    record.lStatusInteger = 6117;
    EXPECT_FALSE(record.IsThereError());
    EXPECT_FALSE(ErrorMng::IsFailurePending());
    EXPECT_TRUE(folder.ui().remarks.empty());
}

// The first argument tells whether the request carried an address: with -1 the numbers must agree,
// with 0 any answer will do.
TEST(NetworkNumber, AddressedRequestsMustBeAnsweredByThatPrinter) {
    ClassTVLCommandCommon record;
    ASSERT_TRUE(record.GetCollectionAll(groupInformation("907", healthyFields()), 0, 0));
    EXPECT_TRUE(record.IsNetworkNumberTheSame(-1, 7));
    EXPECT_FALSE(record.IsNetworkNumberTheSame(-1, 8));
    EXPECT_TRUE(record.IsNetworkNumberTheSame(0, 8)) << "an unaddressed request matches any printer";
    EXPECT_TRUE(record.IsNetworkNumberTheSame(-1, 0)) << "number 0 puts no address in the frame";
    // 100 is how the header reader stores "00", and it matches a record holding 7 just as 0 does.
    EXPECT_TRUE(record.IsNetworkNumberTheSame(-1, 100));

    ClassTVLCommandCommon unread;
    EXPECT_FALSE(unread.IsNetworkNumberTheSame(-1, 7)) << "no status reply, no match";
}

} // namespace
