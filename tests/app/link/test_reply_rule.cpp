// The reply completion rule: the flag table, and uploads whose binary data holds the end marker.
#include "app/link/ReplyRule.h"
#include "fakes/PrinterReplies.h"

#include <gtest/gtest.h>

using namespace TVL_Serie2;

namespace {

// Checks when IsReplyComplete regards the bytes received so far as a whole reply. The flags choose
// the rule: a table covers the plain markers, and the upload tests cut a reply at each length to
// find the exact byte where it ends. Upload data deliberately contains OK LF, so a rule that only
// searches for the marker would stop too early.
const std::string ESC = "\x1B";

struct RuleCase {
    const char* what;
    std::string reply;
    int32_t flags;
    bool complete;
};

// Markers count anywhere in the text, not just at its end, and OK CR LF is no OK LF. Only the low
// byte of the flags matters: 265 - 256 = 9, and under 9 an empty reply is complete.
TEST(ReplyRule, FlagTable) {
    const RuleCase cases[] = {
        {"OK LF at the end", "ABC\nOK\n", 0, true},
        {"OK LF in the middle", "OK\nmore", 0, true},
        {"OK CR LF", "ABC\nOK\r\n", 0, false},
        {"OK CR LF with OK LF elsewhere", "OK\nABC\nOK\r\n", 0, true},
        {"DONE without OK under 0", ESC + "DONE", 0, false},
        {"lower-case ok", "ok\n", 0, false},
        {"half an OK LF", "O", 0, false},
        {"empty under 0", "", 0, false},
        {"OK LF under 1", "OK\n", 1, false},
        {"READY in the middle under 1", "ab" + ESC + "READYcd", 1, true},
        {"DONE under 1", ESC + "DONE", 1, true},
        {"DONE without ESC under 1", "DONE", 1, false},
        {"empty under 9", "", 9, true},
        {"bytes without a marker under 9", "xyz", 9, false},
        {"DONE under 9", "x" + ESC + "DONE", 9, true},
        {"empty under 8", "", 8, true},
        {"one letter under 8", "A", 8, false},
        {"empty under 2", "", 2, true},
        {"anything under 2", "A", 2, true},
        {"OK LF under 4", "OK\n", 4, false},
        {"DONE under 4", ESC + "DONE", 4, false},
        {"flags above a byte: 256 reads as 0", "OK\n", 256, true},
        {"flags above a byte: 265 reads as 9", "", 265, true},
    };
    for (const RuleCase& c : cases)
        EXPECT_EQ(IsReplyComplete(c.reply, c.flags), c.complete) << c.what;
}

TEST(ReplyRule, MarkersAreTheirBytes) {
    EXPECT_EQ(ReplyEndDone(), ESC + "DONE");
    EXPECT_EQ(ReplyEndReady(), ESC + "READY");
    EXPECT_EQ(ReplyEndOk(), "OK\n");
    EXPECT_EQ(GetReplyOkText(), "OK\n");
}

// Data that holds "OK" LF where a plain rule would stop.
std::string dataWithEndMarker() {
    std::string data = "\x01\x02OK\n\xFF";
    data += "OK\n";
    // Built by count, because a literal appended as a C string would stop at its first zero byte.
    data += std::string(40, '\0');
    data += "OK\nOK";
    return data;
}

// With 31 header bytes, the first 40 bytes of the reply reach into the data, past an OK LF that
// must not end the upload.
TEST(ReplyRule, GraphicUploadEndsOnlyAfterItsDeclaredData) {
    const std::string reply = fakeprinter::GraphicUploadReply("LOGO", dataWithEndMarker());
    ASSERT_EQ(reply.find('\n'), 30u) << "the header line is 31 bytes";
    // Tries each proper prefix, so the rule may turn true only at the last byte.
    for (std::size_t n = 0; n < reply.size(); ++n)
        EXPECT_FALSE(IsReplyComplete(reply.substr(0, n), kReplyGraphicUpload)) << "after " << n << " bytes";
    EXPECT_TRUE(IsReplyComplete(reply, kReplyGraphicUpload));
    // The plain rule would have stopped inside the data.
    EXPECT_TRUE(IsReplyComplete(reply.substr(0, 40), kReplyUntilOk));
}

TEST(ReplyRule, FontUploadEndsOnlyAfterItsDeclaredData) {
    // "O" and "OK" are beginnings of the marker inside the data, and the empty string covers a
    // declared length of zero.
    for (const std::string& data :
         {dataWithEndMarker(), std::string("O"), std::string("OK"), std::string()}) {
        const std::string reply = fakeprinter::FontUploadReply("ARIAL12", 12, data);
        for (std::size_t n = 0; n < reply.size(); ++n)
            EXPECT_FALSE(IsReplyComplete(reply.substr(0, n), kReplyFontUpload)) << "after " << n << " bytes";
        EXPECT_TRUE(IsReplyComplete(reply, kReplyFontUpload));
    }
}

// A reply without an object header falls back to waiting for OK LF; the message line alone, or no
// bytes, is not enough.
TEST(ReplyRule, UploadAnsweredWithoutAnObjectEndsOnOkLf) {
    for (int32_t flags : {kReplyGraphicUpload, kReplyFontUpload}) {
        EXPECT_TRUE(IsReplyComplete("OK\n", flags));
        EXPECT_TRUE(IsReplyComplete("NOT FOUND\nOK\n", flags));
        EXPECT_FALSE(IsReplyComplete("NOT FOUND\n", flags));
        EXPECT_FALSE(IsReplyComplete("", flags));
    }
}

} // namespace
