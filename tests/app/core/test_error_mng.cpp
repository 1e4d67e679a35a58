/*
 * Checks the single pending failure of the program and the texts shown for it. Trap records a
 * number and a description; ReportError answers 0 when nothing is pending, otherwise it clears the
 * failure and answers -1, with a box unless the title is 32000. FailureScope keeps the failure of
 * a procedure apart from that of its caller. Link errors take another path: their code is turned
 * into a text, and ReportCommError shows it without leaving anything pending.
 */
#include "CoreTestSupport.h"

#include "app/core/ErrorMng.h"

#include <gtest/gtest.h>

using coretest::ProgramFolder;

TEST(ErrorMng, NothingPendingAnswersZeroAndShowsNothing) {
    ProgramFolder folder;
    // All 12 combinations are tried, since the silent title and the empty texts must not change
    // the answer.
    for (const char* title : {"309", "32000", ""})
        for (const char* context : {"ctx", ""})
            for (const char* message : {"400", ""}) EXPECT_EQ(ErrorMng::ReportError(title, context, message), 0);
    EXPECT_TRUE(folder.ui().remarks.empty());
}

TEST(ErrorMng, Title32000ClearsSilentlyAndASecondCallAnswersZero) {
    ProgramFolder folder;
    ErrorMng::Trap(53, "File not found");
    EXPECT_EQ(ErrorMng::ReportError("32000", "ctx", "400"), -1);
    EXPECT_FALSE(ErrorMng::IsFailurePending());
    EXPECT_EQ(ErrorMng::ReportError("32000", "", ""), 0);
    // The silent call has used up the failure, so an ordinary title finds nothing to report
    // either.
    EXPECT_EQ(ErrorMng::ReportError("309", "ctx", "400"), 0);
    EXPECT_TRUE(folder.ui().remarks.empty());
    // Compared as a number.
    ErrorMng::Trap(5, "x");
    // The leading zero would make a comparison of texts fail and bring up a box.
    EXPECT_EQ(ErrorMng::ReportError("032000", "", ""), -1);
    EXPECT_TRUE(folder.ui().remarks.empty());
}

TEST(ErrorMng, BoxLinesFollowWhichOfMessageAndContextAreGiven) {
    struct Case {
        const char* context;
        const char* message;
        const char* titleLine;
        const char* body;
    };
    const Case cases[] = {
        {"/tmp/a.frm", "400", "Communication error", "Cannot open:/tmp/a.frm"},
        {"", "400", "Communication error", "Cannot open"},
        {"/tmp/a.frm", "", "Error", "Communication error:/tmp/a.frm"},
        {"", "", "Error", "Communication error (Disk full)"},
        {"", "2505", "Communication error", "2505??"},
    };
    for (const auto& c : cases) {
        ProgramFolder folder;
        ErrorMng::Trap(61, "Disk full");
        EXPECT_EQ(ErrorMng::ReportError("309", c.context, c.message), -1);
        ASSERT_EQ(folder.ui().remarks.size(), 1u) << c.body;
        const RemarkRequest& box = folder.ui().remarks[0];
        EXPECT_EQ(box.line1, c.titleLine);
        EXPECT_EQ(box.line2, c.body);
        // A plain message: no YES or NO, the cancel picture button is the OK.
        EXPECT_TRUE(box.yesCaption.empty());
        EXPECT_TRUE(box.noCaption.empty());
        EXPECT_FALSE(box.cancelFlag.empty());
        EXPECT_FALSE(ErrorMng::IsFailurePending());
    }
}

// A scope starts with nothing pending, and at its end the failure trapped inside is dropped and
// the one from before comes back.
TEST(ErrorMng, FailureOfAProcedureEndsWithItAndKeepsTheCallersOwn) {
    ProgramFolder folder;
    {
        ErrorMng::FailureScope scope;
        ErrorMng::Trap(5, "x");
        EXPECT_TRUE(ErrorMng::IsFailurePending());
    }
    EXPECT_FALSE(ErrorMng::IsFailurePending());

    ErrorMng::Trap(61, "callers");
    {
        ErrorMng::FailureScope scope;
        EXPECT_FALSE(ErrorMng::IsFailurePending());
        ErrorMng::Trap(5, "inner");
    }
    ASSERT_TRUE(ErrorMng::IsFailurePending());
    EXPECT_EQ(ErrorMng::Pending().description, "callers");
    // Looking up texts for a report does not lose the failure being reported.
    EXPECT_EQ(ErrorMng::ReportError("309", "", ""), -1);
    ASSERT_EQ(folder.ui().remarks.size(), 1u);
    EXPECT_EQ(folder.ui().remarks[0].line2, "Communication error (callers)");
}

// The codes just outside the known ranges, 1049, 1064, 1199 and 1204, all give the general text,
// as does any small number such as 5.
TEST(ErrorMng, CommErrorTextsByCode) {
    ProgramFolder folder;
    const std::pair<int32_t, std::string> table[] = {
        {1050, "File error"}, {1051, "File error"}, {1059, "File error"}, {1052, "Cannot open"},
        {1053, "2506??"},     {1054, "2559??"},     {1055, "Cannot read"}, {1056, "2153??"},
        {1058, "2153??"},     {1057, "File not found"}, {1060, "File not found"}, {1061, "516??"},
        {1062, "Preview failed"}, {1063, "514??"},  {1200, "Port not available"}, {1201, "Port not available"},
        {1202, "Serial function failed:SET_DTR"}, {1203, "380??"},
        {1049, "Error"}, {1064, "Error"}, {1199, "Error"}, {1204, "Error"}, {5, "Error"},
    };
    for (const auto& [code, text] : table) {
        int32_t c = code;
        EXPECT_EQ(ErrorMng::GetCommErrorText(c), text) << code;
        // The argument is taken by reference, yet a code other than zero must come back unchanged.
        EXPECT_EQ(c, code);
    }
}

TEST(ErrorMng, CodeZeroTakesTheLinkLayersLastErrorIntoTheCallersVariable) {
    ProgramFolder folder;
    // Stands in for the link layer: with code 0 the function asks this source, and both the text
    // and the caller's variable then follow 1201.
    ErrorMng::SetLastCommErrorSource([] { return 1201; });
    int32_t code = 0;
    EXPECT_EQ(ErrorMng::GetCommErrorText(code), "Port not available");
    EXPECT_EQ(code, 1201);
    // Takes the source away again, so that it does not answer in later tests.
    ErrorMng::SetLastCommErrorSource(nullptr);
}

TEST(ErrorMng, ReportCommErrorBoxes) {
    struct Case {
        int32_t code;
        const char* context;
        const char* extra;
        const char* titleLine;
        const char* body;
    };
    // The code decides which detail follows the text: none for 1062, the context for 1200 and
    // 1057, the extra text for 1051. Codes 1057 and 1060 also bring their own first line. For 1060
    // the font file named is in neither argument, so it comes from the function itself.
    const Case cases[] = {
        {1062, "/f/a.frm", "/f/a.bmp", "Communication error", "Preview failed"},
        {5, "", "", "Communication error", "Error"},
        {1200, "Port: 3", "", "Communication error", "Port not available:Port: 3"},
        {1051, "/f/a.frm", "/f/a.bmp", "Communication error", "File error:/f/a.bmp"},
        {1057, "/f/a.frm", "/f/a.bmp", "Cannot open", "File not found:/f/a.frm"},
        {1060, "/f/a.frm", "", "1900??", "File not found:ARIAL.TTF"},
    };
    for (const auto& c : cases) {
        ProgramFolder folder;
        ErrorMng::ReportCommError(c.code, c.context, c.extra);
        ASSERT_EQ(folder.ui().remarks.size(), 1u) << c.code;
        EXPECT_EQ(folder.ui().remarks[0].line1, c.titleLine) << c.code;
        EXPECT_EQ(folder.ui().remarks[0].line2, c.body) << c.code;
        EXPECT_FALSE(ErrorMng::IsFailurePending());
    }
}
