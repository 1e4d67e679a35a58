// The format conversion as a table: printer text -> editable form -> printer text (send) and
// file text (save), with the texts it cannot carry kept unchanged, and the one-pass rules
// checked against the repeated replace-alls they stand for.
#include "app/core/CoreTestSupport.h"
#include "app/core/TextFunctions.h"
#include "app/objects/ClassFormatCommon.h"
#include "app/objects/ClassFormatCommonRules.h"

#include <gtest/gtest.h>

#include <random>

namespace {

const std::string ESC = "\x1b";
// Starts every printer command. The editable form leaves it out, and sending or saving puts it
// back at the start of each line.
const std::string F = ESC + "0"; // frame start

struct Conversion {
    const char* what;
    std::string printer; // the file's text
    bool editable;       // converted (state 0) or kept (state 1)
    std::string edit;    // FormatTextToEdit (kept: the text itself)
    std::string send;    // FormatToSend
    std::string save;    // FormatToSave
};

// For kept texts the edit column is left empty, and the table test compares with the printer text
// instead. Kept texts retain their CR LF, and saving gives them back byte for byte, without adding
// an OK line.
std::vector<Conversion> conversions() {
    // The literal is split after \x02 because A is a hex digit and would be taken into the escape.
    const std::string x = std::string("X1\x02") + "A\x80";
    // In the worked example byte 02 becomes {STX} and byte 80 becomes \xFNC2; the frame starts and
    // the OK line go, and each CR LF becomes LF. Sending restores bytes and frames, and saving
    // adds OK besides. A lone CR survives editing and saving but is dropped on sending, so A, CR,
    // B goes out as AB. A text already containing something like {STX} is kept, because converting
    // back would turn it into the byte.
    return {
        {"worked example", F + x + "\r\n" + F + "Y2\r\nOK\n", true, "X1{STX}A\\xFNC2\nY2\n", F + x + "\n" + F + "Y2\n",
         F + x + "\n" + F + "Y2\nOK\n"},
        {"upload end followed by the writer's CR LF", F + "A\r\n" + F + "B\r\nOK\n\r\n", true, "A\nB\n",
         F + "A\n" + F + "B\n", F + "A\n" + F + "B\nOK\n"},
        {"OK LF inside a command stays", F + "TBATCH OK\n" + F + "B\r\nOK\n", true, "TBATCH OK\nB\n",
         F + "TBATCH OK\n" + F + "B\n", F + "TBATCH OK\n" + F + "B\nOK\n"},
        {"a last line OK that ends no line is text", F + "A\r\n" + F + "XOK\n", true, "A\nXOK\n",
         F + "A\n" + F + "XOK\n", F + "A\n" + F + "XOK\nOK\n"},
        {"empty format", "OK\n", true, "", "", "OK\n"},
        {"CR runs before LF collapse", F + "A\r\r\r\n" + F + "B\r\n", true, "A\nB\n", F + "A\n" + F + "B\n",
         F + "A\n" + F + "B\nOK\n"},
        {"lone CR stays in the editable form", F + "A\rB\r\n", true, "A\rB\n", F + "AB\n", F + "A\rB\nOK\n"},
        {"form feed passes", F + "A\x0c" + "B\r\n", true, std::string("A\x0c") + "B\n", F + "A\x0c" + "B\n",
         F + "A\x0c" + "B\nOK\n"},
        {"ESC 0V at the start is converted", F + "VDATA\r\n" + F + "A\r\n", true, "VDATA\nA\n",
         F + "VDATA\n" + F + "A\n", F + "VDATA\n" + F + "A\nOK\n"},
        {"ESC 0V later keeps the text", F + "A\r\n" + F + "VDATA\r\nOK\n", false, "", F + "A\r\n" + F + "VDATA\r\n",
         F + "A\r\n" + F + "VDATA\r\nOK\n"},
        {"ESC 0H keeps the text", F + "HNAME,5\r\n12345", false, "", F + "HNAME,5\r\n12345", F + "HNAME,5\r\n12345"},
        {"frame start inside a line keeps the text", F + "A" + F + "B\r\nOK\n", false, "", F + "A" + F + "B\r\n",
         F + "A" + F + "B\r\nOK\n"},
        {"frame start after a lone CR keeps the text", F + "A\r" + F + "B\r\n", false, "", F + "A\r" + F + "B\r\n",
         F + "A\r" + F + "B\r\n"},
        {"an escape text \\0 keeps the text", F + "T\\0\r\nOK\n", false, "", F + "T\\0\r\n", F + "T\\0\r\nOK\n"},
        {"an escape text {STX} keeps the text", F + "T{STX}\r\nOK\n", false, "", F + "T{STX}\r\n",
         F + "T{STX}\r\nOK\n"},
        {"an escape text \\xFNC1 keeps the text", F + "T\\xFNC1\r\n", false, "", F + "T\\xFNC1\r\n",
         F + "T\\xFNC1\r\n"},
        {"a kept text ending BATCH OK keeps its OK", F + "VX\r\n" + F + "A" + F + "VBATCH OK\n", false, "",
         F + "VX\r\n" + F + "A" + F + "VBATCH OK\n", F + "VX\r\n" + F + "A" + F + "VBATCH OK\n"},
        {"a name typed as {FF} stays text", F + "A{FF}\r\n", true, "A{FF}\n", F + "A{FF}\n", F + "A{FF}\nOK\n"},
    };
}

class FormatConversion : public ::testing::Test {
  protected:
    coretest::ProgramFolder folder;
    // A new object for each text, so that the state and texts of one conversion cannot reach the
    // next.
    static ClassFormatCommon fresh() {
        ClassFormatCommon f;
        f.Initialize_All_Format("LABEL.FRM", "", 0);
        return f;
    }
};

TEST_F(FormatConversion, TableOfCases) {
    for (const Conversion& c : conversions()) {
        ClassFormatCommon f = fresh();
        EXPECT_EQ(f.PrepareTextToEdit(c.printer, 0), c.editable) << c.what;
        // The state runs opposite to the return value: 0 goes with true (converted) and 1 with
        // false (kept).
        EXPECT_EQ(f.FormatTextState, c.editable ? 0 : 1) << c.what;
        EXPECT_EQ(f.FormatTextToEdit, c.editable ? c.edit : c.printer) << c.what;
        std::string send, save;
        // Both outputs come from the same object, one after the other, so preparing the text to
        // send must not alter what is saved.
        ASSERT_TRUE(f.PrepareTextTo("FormatToSend", send)) << c.what;
        ASSERT_TRUE(f.PrepareTextTo("FormatToSave", save)) << c.what;
        EXPECT_EQ(send, c.send) << c.what;
        EXPECT_EQ(save, c.save) << c.what;
    }
}

TEST_F(FormatConversion, SavingAnEditedNormalisedFormatGivesItBack) {
    // Normalised means one frame start per line, LF line ends and a closing OK line. The zero byte
    // is added as a string of length one, since a zero inside a literal would end the text there.
    const std::vector<std::string> normalised = {
        F + "FLABEL\n" + F + "TBATCH OK\n" + F + "K\nOK\n",
        F + "A\x02" + "B\x80\x90\x9d\x01" + std::string(1, '\0') + "\n" + F + "C\x1d\x1e\x1f\nOK\n",
        "OK\n",
        F + "S\xe9\xfc\x0b\x0c\nOK\n",
    };
    for (const std::string& x : normalised) {
        ClassFormatCommon f = fresh();
        ASSERT_TRUE(f.PrepareTextToEdit(x, 0));
        std::string save;
        ASSERT_TRUE(f.PrepareTextTo("FormatToSave", save));
        EXPECT_EQ(save, x);
        // And the file as the writer leaves it (CR LF appended) reads back the same.
        ClassFormatCommon again = fresh();
        ASSERT_TRUE(again.PrepareTextToEdit(save + "\r\n", 0));
        EXPECT_EQ(again.FormatTextToEdit, f.FormatTextToEdit);
    }
}

// Putting a frame start after every LF would leave a bare one behind the last command; the text
// sent must stop at the LF of B.
TEST_F(FormatConversion, ASentFormatEndsWithItsLastCommandNotAnEmptyFrame) {
    ClassFormatCommon f = fresh();
    ASSERT_TRUE(f.PrepareTextToEdit(F + "A\r\n" + F + "B\r\nOK\n\r\n", 0));
    std::string send;
    ASSERT_TRUE(f.PrepareTextTo("FormatToSend", send));
    EXPECT_EQ(send, F + "A\n" + F + "B\n");
}

// The one-pass rules against the repeated replace-alls they replace, on random short texts
// over the bytes that matter.
TEST(FormatTextRules, MatchTheRepeatedReplaceAlls) {
    // With a fixed seed, and a plain modulo instead of a library distribution, the same texts are
    // produced on every platform, so a failing round can be repeated.
    std::mt19937 random(12345);
    // Few characters and short texts (0 to 11) make runs of CR and LF and whole frame starts turn
    // up often by chance. The literal is split so that the 0 is not read as part of the escape.
    const std::string alphabet = std::string("\r\n\x1b") + "0OKA";
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const int length = static_cast<int>(random() % 12);
        for (int i = 0; i < length; ++i)
            text += alphabet[random() % alphabet.size()];
        // Replacing can create a new match: CR CR LF becomes CR LF, which must be replaced again.
        // The one-pass rule has to remove the whole run at once, and likewise for several frame
        // starts before one LF.
        ASSERT_EQ(FormatTextRules::CollapseCrBeforeLf(text), TextFunctions::ReplaceAll("\r\n", "\n", text)) << text;
        ASSERT_EQ(FormatTextRules::CollapseLfRuns(text), TextFunctions::ReplaceAll("\n\n", "\n", text)) << text;
        ASSERT_EQ(FormatTextRules::DropMarkerRunsBeforeLf(text, F), TextFunctions::ReplaceAll(F + "\n", "\n", text))
            << text;
    }
}

// The result is the number of bytes to cut from the end: 3 for OK and its LF, 4 or 5 with a
// further LF or CR LF behind it. It is 0 when OK does not fill the line alone, as in "A OK", or
// when its LF is missing.
TEST(FormatTextRules, UploadEndIsOnlyALastLineOK) {
    struct Case {
        std::string text;
        std::size_t length;
    };
    for (const Case& c : std::vector<Case>{{"OK\n", 3},
                                           {"A\nOK\n", 3},
                                           {"A\nOK\n\r\n", 5},
                                           {"A\nOK\n\n", 4},
                                           {"A OK\n", 0},
                                           {"AOK\n\r\n", 0},
                                           {"A\nOK", 0},
                                           {"", 0}})
        EXPECT_EQ(FormatTextRules::UploadEndLength(c.text), c.length) << c.text;
}

} // namespace
