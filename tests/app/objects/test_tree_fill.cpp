// The tree fills from captured printer replies: snapshots of key, caption, Tag and order under
// two sets of rights, and the edge cases of each fill.
#include "ObjectsTestSupport.h"
#include "TreeDump.h"
#include "app/link/ClassTVLCommandCommon.h"
#include "app/objects/SavedObject.h"

#include <gtest/gtest.h>

namespace {

using objtest::Dump;
using objtest::Fixture;

class TreeFill : public ::testing::Test {
  protected:
    objtest::Env env;
    TreeModel tree;

    // The key prefix is static in SavedObject and outlives a test. It is cleared before and after
    // each one, so a prefix left by one test cannot alter the keys of the next.
    void SetUp() override { SavedObject::SetTreeKeyPrefix(""); }
    void TearDown() override { SavedObject::SetTreeKeyPrefix(""); }

    // An empty source stands for a live printer, otherwise it is the image folder; an empty father
    // puts the nodes at the top level. A failed ASSERT leaves this helper only, and the calling
    // test goes on.
    void FillZ9(const std::string& fixture, const std::string& source = "", const std::string& father = "") {
        ClassTVLCommandCommon record;
        ASSERT_TRUE(record.GetCollectionAll(Fixture(fixture), 0, 0));
        SavedObject::Tree_AddPrinterDataFromZ9(tree, env.settings, record, source, father);
    }
    // Hands back the result of the fill, which is false when the object list was cut short. ASSERT
    // macros need a void function, so the parsing is checked with EXPECT here.
    bool FillZH(const std::string& fixture, const std::string& source = "", const std::string& father = "",
                const std::string& request = "") {
        ClassTVLCommandCommon record;
        std::string reply = Fixture(fixture);
        EXPECT_TRUE(record.GetCollectionAll_ZH(reply));
        return SavedObject::Tree_AddObjectsFromZH(tree, env.settings, source, record, father, request);
    }
    // The flag chooses both how the reply is parsed and which folder it goes to, system or
    // mechanical variables, so the two cannot disagree.
    void FillVariables(const std::string& fixture, bool system, const std::string& source = "",
                       const std::string& father = "") {
        ClassTVLCommandCommon record;
        std::string reply = Fixture(fixture);
        ASSERT_TRUE(record.GetCollectionAllVariables(reply, system ? 1 : 0));
        SavedObject::Tree_AddVariablesFromZXZY(tree, env.settings, record, system, source, father);
    }
    // The order matters for the snapshots. Both variable dumps contain SPEED, and a node key is
    // unique in the tree, so the system dump, filled first, claims it.
    void FillAllLive() {
        FillZ9("z9_ready.req");
        EXPECT_TRUE(FillZH("zh_objects.req"));
        FillVariables("zx.req", true);
        FillVariables("zy.req", false);
        SavedObject::Tree_AfterFill(tree);
    }
};

struct RightsSnapshot {
    // Becomes the end of the test name, so it must consist of letters, digits or underscores.
    const char* name;
    // The rights withheld for this run; the others are granted.
    std::set<std::string> refused;
    const char* dump;
};

// TreeFill already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class TreeFillSnapshot : public TreeFill, public ::testing::WithParamInterface<RightsSnapshot> {};

TEST_P(TreeFillSnapshot, ALiveReadBack) {
    // Rights come first because they are applied while the nodes are being added; a later change
    // would not take nodes away.
    env.GrantAllBut(GetParam().refused);
    FillAllLive();
    EXPECT_EQ(Dump(tree), GetParam().dump);
}

// A live listing does no file check, so MISSING is shown. Numbers in object keys are positions in
// the whole reply, not within a kind: the formats have 01 and 04 because a graphic and a font lie
// between them. With all rights, SPEED: 150 holds the key SPEED and the mechanical value is left
// out. Without the right to system variables that key is free, and SPEED: 9 appears under the
// mechanical ones. Refusing the status also removes the current format below it.
INSTANTIATE_TEST_SUITE_P(
    Rights, TreeFillSnapshot,
    ::testing::Values(RightsSnapshot{"Everything",
                                     {},
                                     "DataStatus |  Status: Ready | - [sorted]\n"
                                     "  DataCurrentFormat | Current format: FORMAT1 | -\n"
                                     "DataWare |  Printer | -\n"
                                     "  DataModel | Model: TX-200 | -\n"
                                     "  DataFirmware | Firmware: 5.12 | -\n"
                                     "  DataPPM | Prints per minute: 45 | t:DataSysVariables\n"
                                     "  DataTotalPrints | Total prints: 123456 | t:DataSysVariables\n"
                                     "  DataMemory | Memory: 1.25/4.00 MB | t:DataSysVariables\n"
                                     "  DataRibbon | Ribbon: 120/300m | t:DataSysVariables\n"
                                     "DataFormats | Formats | - [sorted]\n"
                                     "  DataFormats01 | LABEL | -\n"
                                     "  DataFormats04 | ZETA | -\n"
                                     "DataGraphics | Graphics | - [sorted]\n"
                                     "  DataGraphics02 | logo | -\n"
                                     "  DataGraphics10 | MISSING | -\n"
                                     "DataFonts | Fonts | - [sorted]\n"
                                     "  DataFonts03 | Arial.ttf | -\n"
                                     "  DataFonts11 | BITMAP.SFP | -\n"
                                     "DataSysVariables | System variables | t: [sorted]\n"
                                     "  ALPHA | ALPHA: on | t:DataSysVariables\n"
                                     "  LANG | LANG: 2 | t:DataSysVariables\n"
                                     "  SPEED | SPEED: 150 | t:DataSysVariables\n"
                                     "DataMecaVariables | Mechanical variables | t: [sorted]\n"
                                     "  OFFSET | OFFSET: 12 | t:DataMecaVariables\n"},
                      RightsSnapshot{
                          "Restricted",
                          {"DataStatus", "DataFirmware", "DataRibbon", "DataGraphics", "DataSysVariables"},
                          "DataWare |  Printer | -\n"
                          "  DataModel | Model: TX-200 | -\n"
                          "  DataPPM | Prints per minute: 45 | t:DataSysVariables\n"
                          "  DataTotalPrints | Total prints: 123456 | t:DataSysVariables\n"
                          "  DataMemory | Memory: 1.25/4.00 MB | t:DataSysVariables\n"
                          "DataFormats | Formats | - [sorted]\n"
                          "  DataFormats01 | LABEL | -\n"
                          "  DataFormats04 | ZETA | -\n"
                          "DataFonts | Fonts | - [sorted]\n"
                          "  DataFonts03 | Arial.ttf | -\n"
                          "  DataFonts11 | BITMAP.SFP | -\n"
                          "DataMecaVariables | Mechanical variables | t: [sorted]\n"
                          "  OFFSET | OFFSET: 12 | t:DataMecaVariables\n"
                          "  SPEED | SPEED: 9 | t:DataMecaVariables\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The edge cases of the fills as snapshots, under both sets of rights.
struct EdgeSnapshots {
    const char* name;
    // Applied once, before the first fill, so the four texts below belong to this one set of
    // rights.
    std::set<std::string> refused;
    const char* error;    // a printer in error, under an image
    const char* noFormat; // no error, no current format, no memory
    const char* image;    // every reply under an image that lacks some object files
    const char* typeZero; // an object list stopped by its third item
};

class TreeFillEdges : public TreeFill, public ::testing::WithParamInterface<EdgeSnapshots> {};

TEST_P(TreeFillEdges, Snapshots) {
    // One tree serves all four fills, and it is cleared between them because keys left from one
    // fill would block equal keys in the next.
    env.GrantAllBut(GetParam().refused);
    // A source without a father: the nodes stay at the top level. The status Tag then holds the
    // number 6117 and not the source folder.
    FillZ9("z9_error.req", "/store/Data001");
    EXPECT_EQ(Dump(tree), GetParam().error);

    tree.Clear();
    FillZ9("z9_noformat.req");
    EXPECT_EQ(Dump(tree), GetParam().noFormat);

    tree.Clear();
    testsupport::TempDir image;
    // The files decide what is listed: ZETA and MISSING are in the reply but not here, so they
    // drop out. ARIAL.TTF is spelled differently from the reply's Arial.ttf on purpose: the
    // caption keeps the spelling of the reply, the Tag that of the disk.
    for (const char* file : {"LABEL.FRM", "logo.var", "ARIAL.TTF", "BITMAP.SFP", "Esc_ZX.Req"})
        testsupport::writeFile(image / file, "x");
    const std::string folder = image.str();
    // The father has to exist before the fills, which hang their nodes under its key.
    tree.Add("", "IMG", "Line 1");
    // Despite its name the prefix goes behind the node name, so DataStatus becomes DataStatusIMG.
    // It has to be set before the fills, as they build the keys.
    SavedObject::SetTreeKeyPrefix("IMG");
    FillZ9("z9_ready.req", folder, "IMG");
    EXPECT_TRUE(FillZH("zh_objects.req", folder, "IMG", "Esc_ZH.Req"));
    FillVariables("zx.req", true, folder, "IMG");
    // An empty dump read as mechanical variables gives a folder without children. Its Tag names
    // Esc_ZY.Req although that file was not created, so the path is formed without a look at the
    // disk.
    FillVariables("zx_empty.req", false, folder, "IMG");
    // The folder is temporary and its path changes with each run; the dump writes <F> in its place
    // to keep the text stable.
    EXPECT_EQ(Dump(tree, folder, "<F>"), GetParam().image);

    tree.Clear();
    // Without this the keys of the last fill would still end in IMG.
    SavedObject::SetTreeKeyPrefix("");
    EXPECT_FALSE(FillZH("zh_type0.req"));
    EXPECT_EQ(Dump(tree), GetParam().typeZero);
}

// In the error case the two error texts take the place of the current format. Without a memory
// value the node is kept and shows 0.00/0.00. Under an image, Tags of folders and objects lead to
// the files, while single variables keep the name of their kind. In the restricted run the cut-off
// list shows no graphic, because that right is missing, but the fill still stops and returns false
// at the third item.
INSTANTIATE_TEST_SUITE_P(
    Rights, TreeFillEdges,
    ::testing::Values(
        EdgeSnapshots{"Everything",
                      {},
                      "DataStatus |  Status: Printer error | n:6117 [sorted]\n"
                      "  DataStatus17 | E01 Ribbon out | -\n"
                      "  DataStatus32 | E02 Head open | -\n"
                      "DataWare |  Printer | -\n"
                      "  DataModel | Model: TX-200 | -\n"
                      "  DataFirmware | Firmware: 5.12 | -\n"
                      "  DataPPM | Prints per minute: 45 | t:DataSysVariables\n"
                      "  DataTotalPrints | Total prints: 123456 | t:DataSysVariables\n"
                      "  DataMemory | Memory: 1.25/4.00 MB | t:DataSysVariables\n"
                      "  DataRibbon | Ribbon: 120/300m | t:DataSysVariables\n",
                      "DataStatus |  Status: Ready | - [sorted]\n"
                      "DataWare |  Printer | -\n"
                      "  DataModel | Model: TX-200 | -\n"
                      "  DataFirmware | Firmware: 5.12 | -\n"
                      "  DataPPM | Prints per minute: 45 | t:DataSysVariables\n"
                      "  DataTotalPrints | Total prints: 123456 | t:DataSysVariables\n"
                      "  DataMemory | Memory: 0.00/0.00 MB | t:DataSysVariables\n"
                      "  DataRibbon | Ribbon: 120/300m | t:DataSysVariables\n",
                      "IMG | Line 1 | -\n"
                      "  DataStatusIMG |  Status: Ready | t:<F> [sorted]\n"
                      "    DataCurrentFormatIMG | Current format: FORMAT1 | -\n"
                      "  DataWareIMG |  Printer | -\n"
                      "    DataModelIMG | Model: TX-200 | -\n"
                      "    DataFirmwareIMG | Firmware: 5.12 | -\n"
                      "    DataPPMIMG | Prints per minute: 45 | t:DataSysVariables\n"
                      "    DataTotalPrintsIMG | Total prints: 123456 | t:DataSysVariables\n"
                      "    DataMemoryIMG | Memory: 1.25/4.00 MB | t:DataSysVariables\n"
                      "    DataRibbonIMG | Ribbon: 120/300m | t:DataSysVariables\n"
                      "  DataFormatsIMG | Formats | t:<F> [sorted]\n"
                      "    DataFormats01IMG | LABEL | t:<F>/LABEL.FRM\n"
                      "  DataGraphicsIMG | Graphics | t:<F> [sorted]\n"
                      "    DataGraphics02IMG | logo | t:<F>/logo.var\n"
                      "  DataFontsIMG | Fonts | t:<F> [sorted]\n"
                      "    DataFonts03IMG | Arial.ttf | t:<F>/ARIAL.TTF\n"
                      "    DataFonts11IMG | BITMAP.SFP | t:<F>/BITMAP.SFP\n"
                      "  DataSysVariablesIMG | System variables | t:<F>/Esc_ZX.Req [sorted]\n"
                      "    ALPHAIMG | ALPHA: on | t:DataSysVariables\n"
                      "    LANGIMG | LANG: 2 | t:DataSysVariables\n"
                      "    SPEEDIMG | SPEED: 150 | t:DataSysVariables\n"
                      "  DataMecaVariablesIMG | Mechanical variables | t:<F>/Esc_ZY.Req [sorted]\n",
                      "DataFormats | Formats | - [sorted]\n"
                      "  DataFormats01 | LABEL | -\n"
                      "DataGraphics | Graphics | - [sorted]\n"
                      "  DataGraphics02 | logo | -\n"},
        EdgeSnapshots{"Restricted",
                      {"DataStatus", "DataFirmware", "DataRibbon", "DataGraphics", "DataSysVariables"},
                      "DataWare |  Printer | -\n"
                      "  DataModel | Model: TX-200 | -\n"
                      "  DataPPM | Prints per minute: 45 | t:DataSysVariables\n"
                      "  DataTotalPrints | Total prints: 123456 | t:DataSysVariables\n"
                      "  DataMemory | Memory: 1.25/4.00 MB | t:DataSysVariables\n",
                      "DataWare |  Printer | -\n"
                      "  DataModel | Model: TX-200 | -\n"
                      "  DataPPM | Prints per minute: 45 | t:DataSysVariables\n"
                      "  DataTotalPrints | Total prints: 123456 | t:DataSysVariables\n"
                      "  DataMemory | Memory: 0.00/0.00 MB | t:DataSysVariables\n",
                      "IMG | Line 1 | -\n"
                      "  DataWareIMG |  Printer | -\n"
                      "    DataModelIMG | Model: TX-200 | -\n"
                      "    DataPPMIMG | Prints per minute: 45 | t:DataSysVariables\n"
                      "    DataTotalPrintsIMG | Total prints: 123456 | t:DataSysVariables\n"
                      "    DataMemoryIMG | Memory: 1.25/4.00 MB | t:DataSysVariables\n"
                      "  DataFormatsIMG | Formats | t:<F> [sorted]\n"
                      "    DataFormats01IMG | LABEL | t:<F>/LABEL.FRM\n"
                      "  DataFontsIMG | Fonts | t:<F> [sorted]\n"
                      "    DataFonts03IMG | Arial.ttf | t:<F>/ARIAL.TTF\n"
                      "    DataFonts11IMG | BITMAP.SFP | t:<F>/BITMAP.SFP\n"
                      "  DataMecaVariablesIMG | Mechanical variables | t:<F>/Esc_ZY.Req [sorted]\n",
                      "DataFormats | Formats | - [sorted]\n"
                      "  DataFormats01 | LABEL | -\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TreeFill, AKindWhoseFilesAreAllMissingGetsNoFolder) {
    testsupport::TempDir image;
    testsupport::writeFile(image / "LABEL.FRM", "x");
    // The reply names graphics and fonts too. A kind gets its folder with its first object that is
    // really listed, so no empty folders are left behind.
    EXPECT_TRUE(FillZH("zh_objects.req", image.str(), "", "Esc_ZH.Req"));
    EXPECT_EQ(Dump(tree, image.str(), "<F>"), "DataFormats | Formats | t:<F> [sorted]\n"
                                              "  DataFormats01 | LABEL | t:<F>/LABEL.FRM\n");
}

TEST_F(TreeFill, APrinterInErrorShowsItsErrorsAndNoCurrentFormat) {
    FillZ9("z9_error.req", "/store/Data001");
    const TreeNode* status = tree.Find("DataStatus");
    ASSERT_NE(status, nullptr);
    // The cast matters: the Tag has to hold a number of this type, and the text "6117" does not
    // mark an error, as the table of node kinds shows.
    EXPECT_TRUE(status->Tag.Equals(static_cast<int16_t>(6117)));
    ASSERT_EQ(status->Children().size(), 2u);
    EXPECT_EQ(status->Children()[0]->Caption(), "E01 Ribbon out");
    EXPECT_EQ(status->Children()[1]->Caption(), "E02 Head open");
    EXPECT_EQ(status->Children()[0]->Key().rfind("DataStatus", 0), 0u);
    EXPECT_FALSE(tree.Contains("DataCurrentFormat"));
    // The pointer is const for the checks above, while Select takes a node it may change.
    tree.Select(const_cast<TreeNode*>(status));
    EXPECT_TRUE(SavedObject::IsSelectedAnErrorNode(tree));
    tree.Select(status->Children()[1].get());
    // The two tests exclude each other here: the status node is the error node, and the texts
    // below it are in it.
    EXPECT_TRUE(SavedObject::IsSelectedInErrorNode(tree));
    EXPECT_FALSE(SavedObject::IsSelectedAnErrorNode(tree));
}

TEST_F(TreeFill, NoErrorsAndNoFormatGiveABareStatusAndZeroMemory) {
    FillZ9("z9_noformat.req");
    // The status node itself is added even when there is neither an error nor a format to put
    // below it.
    EXPECT_TRUE(tree.Find("DataStatus")->Children().empty());
    EXPECT_EQ(tree.Find("DataMemory")->Caption(), "Memory: 0.00/0.00 MB");
}

TEST_F(TreeFill, WithoutThePrinterRightNoPrinterNodeWhateverTheOtherRights) {
    // This right stands above those for the single values: model, firmware and the rest are still
    // granted, but their parent is not made and they go with it.
    env.GrantAllBut({"DataThePrinter"});
    FillZ9("z9_ready.req");
    EXPECT_EQ(Dump(tree), "DataStatus |  Status: Ready | - [sorted]\n"
                          "  DataCurrentFormat | Current format: FORMAT1 | -\n");
}

TEST_F(TreeFill, AnObjectOfTypeZeroStopsTheFillWithAMessage) {
    EXPECT_FALSE(FillZH("zh_type0.req"));
    // The two objects ahead of the one with type zero stay in the tree; the fill does not undo
    // what it has added.
    EXPECT_EQ(Dump(tree), "DataFormats | Formats | - [sorted]\n"
                          "  DataFormats01 | LABEL | -\n"
                          "DataGraphics | Graphics | - [sorted]\n"
                          "  DataGraphics02 | logo | -\n");
    ASSERT_EQ(env.ui().remarks.size(), 1u);
    // Without a source and a father the message is a general one; the second half of the test
    // supplies both and gets them named in the text.
    EXPECT_EQ(env.ui().remarks[0].line1, "No answer");
    EXPECT_EQ(env.ui().remarks[0].line2, "List not complete");
    EXPECT_EQ(env.ui().remarks[0].cancelFlag, "Not completed");
    EXPECT_EQ(env.ui().remarks[0].yesCaption, "");

    // A fresh tree, so that the count of 0 proves that nothing is added when the very first item
    // has type zero.
    TreeModel other;
    ClassTVLCommandCommon record;
    std::string reply = Fixture("zh_type0_first.req");
    record.GetCollectionAll_ZH(reply);
    EXPECT_FALSE(
        SavedObject::Tree_AddObjectsFromZH(other, env.settings, "/s/Data001", record, "K", "Esc_ZH.Req"));
    EXPECT_EQ(other.Count(), 0u);
    ASSERT_EQ(env.ui().remarks.size(), 2u);
    // The remarks add up over the test, so the second message is at index 1. It names the father
    // K, and its second line gives the folder and the request file.
    EXPECT_EQ(env.ui().remarks[1].line1, "Unknown object (K)\r\nNot shown further");
    EXPECT_EQ(env.ui().remarks[1].line2, "/s/Data001\r\nEsc_ZH.Req");
}

TEST_F(TreeFill, OtherTypesAddNothingAndKeysCountEveryItem) {
    ClassTVLCommandCommon record;
    // The list is filled by hand to control each type. Items 3 and 105 are formats; the other odd
    // ones get type 1 and the even ones type 9, neither of which makes a node or stops the fill.
    for (int i = 1; i <= 105; ++i)
        record.cVarNames.Add(i == 3 || i == 105 ? "4" : (i % 2 ? "1" : "9"), "F" + std::to_string(i));
    EXPECT_TRUE(SavedObject::Tree_AddObjectsFromZH(tree, env.settings, "", record, "", ""));
    // Numbers are padded to two digits and grow when needed: item 3 becomes 03 and item 105 stays
    // 105. F105 comes first because captions are sorted as text, where "1" is before "3".
    EXPECT_EQ(Dump(tree), "DataFormats | Formats | - [sorted]\n"
                          "  DataFormats105 | F105 | -\n"
                          "  DataFormats03 | F3 | -\n");
}

TEST_F(TreeFill, AnEmptyVariableDumpStillAddsItsFolder) {
    // Unlike the object kinds, which get a folder with their first object, a variable dump makes
    // its folder even when it holds nothing.
    FillVariables("zx_empty.req", true);
    EXPECT_EQ(Dump(tree), "DataSysVariables | System variables | t: [sorted]\n");
    // The right is withdrawn after the first fill and takes effect on the next one.
    env.GrantAllBut({"DataMecaVariables"});
    FillVariables("zy.req", false);
    EXPECT_FALSE(tree.Contains("DataMecaVariables"));
}

TEST_F(TreeFill, RootCaptionsAndTheirConversion) {
    // The flag gives the direction: true turns the caption into the index name, false the index
    // name into the caption. An empty text gives the root caption either way.
    EXPECT_EQ(SavedObject::ConvertFunctionGetCaption("", true), "Printer images");
    EXPECT_EQ(SavedObject::ConvertFunctionGetCaption("", false), "Printer images");
    EXPECT_EQ(SavedObject::ConvertFunctionGetCaption("FunctionGet\\Archive", false),
              "Printer images\\Archive");
    EXPECT_EQ(SavedObject::ConvertFunctionGetCaption("Printer images\\Archive", true),
              "FunctionGet\\Archive");
    // Each occurrence is replaced, not just the one at the start, so a directory that is itself
    // called FunctionGet is shown with the root caption.
    EXPECT_EQ(SavedObject::ConvertFunctionGetCaption("FunctionGet\\FunctionGet", false),
              "Printer images\\Printer images");
    // The comparison respects case, so a lower-case spelling passes through unchanged.
    EXPECT_EQ(SavedObject::ConvertFunctionGetCaption("functionget", false), "functionget");
    EXPECT_TRUE(SavedObject::IsPrinterMemoriesRoot("Printer images"));
    EXPECT_FALSE(SavedObject::IsPrinterMemoriesRoot("printer images"));
    EXPECT_EQ(SavedObject::PrinterMemoriesRootCaption2(), "Printer images");
    // A separator is put in without looking at the end of the first part: "a\" and "b" give two
    // backslashes in a row.
    EXPECT_EQ(SavedObject::JoinPath("a\\", "b"), "a\\\\b");
    // The prefix set here is cleared again by TearDown.
    SavedObject::SetTreeKeyPrefix("Line 1");
    EXPECT_EQ(SavedObject::KeyWithPrefix("DataStatus"), "DataStatusLine 1");
}

struct KindCase {
    const char* parentCaption; // empty: the node is at the top level
    const char* caption;
    TreeTag tag;
    // The complete answer and not a selection: a test that says true without being listed makes
    // the case fail. The characters must stand in the order of the table in KindsOf.
    const char* trueTests; // the tests that answer true, by number below
};

// 1 AFormat 2 FormatsRoot 3 FirmwareRoot 4 AGraphic 5 GraphicsRoot 6 AFont 7 FontsRoot
// 8 ACustomData 9 CustomDataRoot a AFirmware b AnErrorNode c InErrorNode d PrinterMemory
// e Directory f SysFolder g InSys h MecaFolder i InMeca
std::string KindsOf(const TreeModel& tree) {
    // The last four pairs of tests take the node itself and not the tree, so they have to cope
    // with having no node when the tree is empty.
    const TreeNode* n = tree.Selected();
    const std::pair<char, bool> results[] = {
        {'1', SavedObject::IsSelectedAFormat(tree)},        {'2', SavedObject::IsSelectedFormatsRoot(tree)},
        {'3', SavedObject::IsSelectedFirmwareRoot(tree)},   {'4', SavedObject::IsSelectedAGraphic(tree)},
        {'5', SavedObject::IsSelectedGraphicsRoot(tree)},   {'6', SavedObject::IsSelectedAFont(tree)},
        {'7', SavedObject::IsSelectedFontsRoot(tree)},      {'8', SavedObject::IsSelectedACustomData(tree)},
        {'9', SavedObject::IsSelectedCustomDataRoot(tree)}, {'a', SavedObject::IsSelectedAFirmware(tree)},
        {'b', SavedObject::IsSelectedAnErrorNode(tree)},    {'c', SavedObject::IsSelectedInErrorNode(tree)},
        {'d', SavedObject::IsNodeAPrinterMemory(n)},        {'e', SavedObject::IsNodeADirectory(n)},
        {'f', SavedObject::IsNodeSysVariablesFolder(n)},    {'g', SavedObject::IsNodeInSysVariables(n)},
        {'h', SavedObject::IsNodeMecaVariablesFolder(n)},   {'i', SavedObject::IsNodeInMecaVariables(n)},
    };
    std::string out;
    for (const auto& [id, yes] : results)
        if (yes) out += id;
    return out;
}

TEST_F(TreeFill, NodeKindTests) {
    // A kind follows from the file extension in any case or from the parent's caption, so LABEL is
    // a format under Formats and "bitmap.SFP" a font at the top level. Firmware is the exception:
    // "fw" under Firmware is nothing, as only the extension counts. Images and directories are
    // known by their Tag, and an error node by the number in it, not by the same digits as text.
    const KindCase cases[] = {
        {"", "LABEL.FRM", {}, "1"},
        {"Formats", "LABEL", {}, "1"},
        {"", "Formats", {}, "2"},
        {"", "Firmware", {}, "3"},
        {"", "logo.var", {}, "4"},
        {"Graphics", "LOGO", {}, "4"},
        {"", "Graphics", {}, "5"},
        {"", "ARIAL.ttf", {}, "6"},
        {"", "bitmap.SFP", {}, "6"},
        {"Fonts", "Courier", {}, "6"},
        {"", "Fonts", {}, "7"},
        {"", "a.ctm", {}, "8"},
        {"Custom data", "A", {}, "8"},
        {"", "Custom data", {}, "9"},
        {"", "fw_1.hex", {}, "a"},
        {"Firmware", "fw", {}, ""},
        {"", "Status", TreeTag(static_cast<int16_t>(6117)), "b"},
        {"", "Status", TreeTag("6117"), ""},
        {"", "Line 1", TreeTag("Memory"), "d"},
        {"", "Archive", TreeTag("Directory"), "e"},
        {"", "System variables", {}, "f"},
        {"System variables", "SPEED: 1", TreeTag("DataSysVariables"), "g"},
        {"", "Mechanical variables", {}, "h"},
        {"Mechanical variables", "OFFSET: 2", {}, "i"},
        {"", "Plain", {}, ""},
        {"", "ARIAL", {}, ""},
    };
    for (const auto& c : cases) {
        // A new tree for each case, so the keys P and N can be used again and no earlier selection
        // is left.
        TreeModel t;
        std::string parent;
        // An empty parent caption leaves the parent key empty, which makes Add put the node at the
        // top level.
        if (*c.parentCaption) {
            t.Add("", "P", c.parentCaption);
            parent = "P";
        }
        TreeNode& node = t.Add(parent, "N", c.caption);
        node.Tag = c.tag;
        t.Select(&node);
        EXPECT_EQ(KindsOf(t), c.trueTests) << c.parentCaption << " / " << c.caption;
    }
    TreeModel errorParent;
    // Built by hand because the table gives a parent a caption but no Tag, and it is the parent's
    // number that makes the child part of an error.
    errorParent.Add("", "S", "Status").Tag = TreeTag(static_cast<int16_t>(6117));
    errorParent.Select(&errorParent.Add("S", "E", "E01"));
    EXPECT_EQ(KindsOf(errorParent), "c");
    // With nothing to select, each test has to answer false.
    TreeModel empty;
    EXPECT_EQ(KindsOf(empty), "");
}

} // namespace
