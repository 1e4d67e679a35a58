// Format object: names, and the printer text to editable form and back (send and save).
#include "app/core/CoreTestSupport.h"
#include "app/objects/ClassFormatCommon.h"

#include <gtest/gtest.h>

namespace {

// Kept apart from the text that follows, since "\x1b0" in one literal would be a single, longer
// hex escape.
const std::string ESC = "\x1b";

// Gives a freshly initialised object, whose text state is therefore reset. The path does not need
// to exist, as the tests using this helper hand the text over directly.
ClassFormatCommon format(bool customData = false) {
    ClassFormatCommon f;
    f.Initialize_All_Format("MY FORMAT.FRM", "/x/MY FORMAT.FRM", customData ? -1 : 0);
    return f;
}

TEST(FormatObject, NamesFromTheGivenName) {
    ClassFormatCommon f = format(true);
    EXPECT_EQ(f.FormatName, "MY FORMAT");
    // Cut at the first blank, after the extension has been removed.
    EXPECT_EQ(f.FormatNameWithNoSpace, "MY");
    EXPECT_EQ(f.FullFileName, "/x/MY FORMAT.FRM");
    EXPECT_TRUE(f.GlobalItsACustomData);
    // Initialising again replaces the names and also clears the customised data flag.
    f.Initialize_All_Format("PLAIN", "", 0);
    EXPECT_EQ(f.FormatName, "PLAIN");
    EXPECT_EQ(f.FormatNameWithNoSpace, "PLAIN");
    EXPECT_FALSE(f.GlobalItsACustomData);
}

TEST(FormatText, WorkedExampleBothWays) {
    coretest::ProgramFolder folder;
    // Split in two because \x02 followed by A would be read as one hex escape.
    const std::string x = "X1\x02"
                          "A\x80";
    const std::string file = ESC + "0" + x + "\r\n" + ESC + "0Y2\r\nOK\n";
    ClassFormatCommon f = format();
    EXPECT_TRUE(f.PrepareTextToEdit(file, 0));
    EXPECT_EQ(f.FormatTextState, 0);
    // ESC 0 is dropped from the start of each line, 0x02 becomes {STX}, 0x80 becomes \xFNC2, CR LF
    // becomes LF, and the final OK LF is removed.
    EXPECT_EQ(f.FormatTextToEdit, "X1{STX}A\\xFNC2\nY2\n");

    std::string toSend;
    ASSERT_TRUE(f.PrepareTextTo("FormatToSend", toSend));
    // ESC 0 is put back before each line, but the CR is not restored, so the result is not byte
    // for byte the original file.
    EXPECT_EQ(toSend, ESC + "0" + x + "\n" + ESC + "0Y2\n");
    std::string toSave;
    ASSERT_TRUE(f.PrepareTextTo("FormatToSave", toSave));
    // Only the saved form gets OK LF at its end.
    EXPECT_EQ(toSave, ESC + "0" + x + "\n" + ESC + "0Y2\nOK\n");

    // The saved text has LF where the first file had CR LF, and both must lead to the same
    // editable text.
    ClassFormatCommon again = format();
    EXPECT_TRUE(again.PrepareTextToEdit(toSave, 0));
    EXPECT_EQ(again.FormatTextToEdit, f.FormatTextToEdit) << "a saved file reads back to the same form";

    std::string untouched = "keep";
    // An unknown target name returns false and leaves the output string alone.
    EXPECT_FALSE(f.PrepareTextTo("Elsewhere", untouched));
    EXPECT_EQ(untouched, "keep");
}

TEST(FormatText, EveryEscapedByteComesBack) {
    coretest::ProgramFolder folder;
    // The zero byte is built by count because a literal would end at it. LF and CR are left out of
    // the list, as they separate lines and would not come back as data.
    std::string bytes = std::string(1, '\0') + "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x1d\x1e\x1f";
    bytes += "\x7f\x80\x81\x9d\x8d\x8e\x8f\x90\x0b\x0c\xe9";
    ClassFormatCommon f = format();
    ASSERT_TRUE(f.PrepareTextToEdit(ESC + "0" + bytes + "\r\n", 0));
    EXPECT_EQ(f.FormatTextToEdit.find('\x02'), std::string::npos);
    EXPECT_NE(f.FormatTextToEdit.find("\x0c"), std::string::npos) << "form feed passes unchanged";
    std::string toSend;
    ASSERT_TRUE(f.PrepareTextTo("FormatToSend", toSend));
    EXPECT_EQ(toSend, ESC + "0" + bytes + "\n");
}

TEST(FormatText, EditedTextCases) {
    coretest::ProgramFolder folder;
    struct Case {
        const char* what;
        std::string edited;
        std::string send;
        std::string save;
    };
    // Sending and saving differ on purpose in two cases. An empty line is sent as a bare ESC 0 but
    // dropped when saving, and a lone CR is dropped when sending but kept when saving. Without a
    // final LF the saved OK follows the last character directly, giving "BOK". {FF} is not
    // translated, because form feed has no escaped form.
    const std::vector<Case> cases = {
        {"empty", "", "", "OK\n"},
        {"blank lines", "A\n\nB\n", ESC + "0A\n" + ESC + "0\n" + ESC + "0B\n",
         ESC + "0A\n" + ESC + "0B\nOK\n"},
        {"lone CR", "A\rB\n", ESC + "0AB\n", ESC + "0A\rB\nOK\n"},
        {"typed {FF} stays text", "A{FF}{STX}\n", ESC + "0A{FF}\x02\n", ESC + "0A{FF}\x02\nOK\n"},
        {"no final LF", "A\nB", ESC + "0A\n" + ESC + "0B", ESC + "0A\n" + ESC + "0BOK\n"},
    };
    for (const Case& c : cases) {
        ClassFormatCommon f = format();
        f.FormatTextToEdit = c.edited;
        std::string send, save;
        ASSERT_TRUE(f.PrepareTextTo("FormatToSend", send)) << c.what;
        ASSERT_TRUE(f.PrepareTextTo("FormatToSave", save)) << c.what;
        EXPECT_EQ(send, c.send) << c.what;
        EXPECT_EQ(save, c.save) << c.what;
    }
}

TEST(FormatText, EmbeddedBlocksAndRequestKeepTheText) {
    coretest::ProgramFolder folder;
    ClassFormatCommon f = format();
    // A V record blocks the conversion only when it comes after the start of the text, as the next
    // case shows.
    EXPECT_TRUE(f.PrepareTextToEdit(ESC + "0VDATA\r\n" + ESC + "0A\r\n", 0))
        << "ESC 0V at the start is converted";
    EXPECT_EQ(f.FormatTextToEdit, "VDATA\nA\n");

    const std::string withVariable = ESC + "0A\r\n" + ESC + "0VDATA\r\nOK\n";
    ClassFormatCommon v = format();
    // A later V record makes the method return false, set state 1 and keep the text with its ESC
    // and CR bytes, so that it is not edited line by line.
    EXPECT_FALSE(v.PrepareTextToEdit(withVariable, 0));
    EXPECT_EQ(v.FormatTextState, 1);
    EXPECT_EQ(v.FormatTextToEdit, withVariable);
    std::string send, save;
    ASSERT_TRUE(v.PrepareTextTo("FormatToSend", send));
    EXPECT_EQ(send, ESC + "0A\r\n" + ESC + "0VDATA\r\n") << "only the final OK LF goes";
    ASSERT_TRUE(v.PrepareTextTo("FormatToSave", save));
    EXPECT_EQ(save, withVariable);

    ClassFormatCommon h = format();
    // An H record blocks the conversion even at the very start, where a V record does not.
    EXPECT_FALSE(h.PrepareTextToEdit(ESC + "0HNAME,5\r\n12345", 0));
    EXPECT_EQ(h.FormatTextState, 1);

    ClassFormatCommon kept = format();
    // The -1 asks for the text to be left as it is, which gives state 2. In this state sending
    // keeps the final OK LF, whereas state 1 removes it.
    EXPECT_FALSE(kept.PrepareTextToEdit("raw\r\nOK\n", -1));
    EXPECT_EQ(kept.FormatTextState, 2);
    ASSERT_TRUE(kept.PrepareTextTo("FormatToSend", send));
    ASSERT_TRUE(kept.PrepareTextTo("FormatToSave", save));
    EXPECT_EQ(send, "raw\r\nOK\n");
    EXPECT_EQ(save, "raw\r\nOK\n");
    // This text is converted and the call returns true, yet state 2 stays. An object used again
    // must be initialised first.
    EXPECT_TRUE(kept.PrepareTextToEdit(ESC + "0A\r\n", 0));
    EXPECT_EQ(kept.FormatTextState, 2) << "only a new initialisation resets the state";
}

TEST(FormatText, FromFile) {
    coretest::ProgramFolder folder;
    testsupport::writeFile(folder / "Esc_ZX.Req", ESC + "0XSYSSPEED 150\r\n" + ESC + "0XSYSLANG 2\r\nOK\n");
    ClassFormatCommon f;
    f.Initialize_All_Format("Esc_ZX.Req", (folder / "Esc_ZX.Req").string(), -1);
    ASSERT_TRUE(f.PrepareTextFromFile(0));
    EXPECT_EQ(f.FormatTextToEdit, "XSYSSPEED 150\nXSYSLANG 2\n");
    std::string send;
    ASSERT_TRUE(f.PrepareTextTo("FormatToSend", send));
    EXPECT_EQ(send, ESC + "0XSYSSPEED 150\n" + ESC + "0XSYSLANG 2\n");

    ClassFormatCommon missing;
    missing.Initialize_All_Format("NONE", (folder / "NONE.FRM").string(), 0);
    missing.FormatTextToEdit = "before";
    // A failed read must not clear what is already in the editor text.
    EXPECT_FALSE(missing.PrepareTextFromFile(0));
    EXPECT_EQ(missing.FormatTextToEdit, "before");
}

TEST(FormatText, NoFrameStartNothingToSend) {
    // The false sets up the folder without the frame start that sending puts before each line.
    // Saving does not depend on it, so the same object can still be saved.
    coretest::ProgramFolder folder(false);
    ClassFormatCommon f = format();
    f.FormatTextToEdit = "A\n";
    std::string send = "unchanged";
    EXPECT_FALSE(f.PrepareTextTo("FormatToSend", send));
    EXPECT_EQ(send, "unchanged");
    ASSERT_EQ(folder.ui().remarks.size(), 1u);
    EXPECT_NE(folder.ui().remarks[0].line2.find("PREPARE TEXT"), std::string::npos);
    // The error has been shown in a box and then cleared, so it cannot surface in a later call.
    EXPECT_FALSE(ErrorMng::IsFailurePending());
    std::string save;
    EXPECT_TRUE(f.PrepareTextTo("FormatToSave", save)) << "saving needs no library";
}

} // namespace
