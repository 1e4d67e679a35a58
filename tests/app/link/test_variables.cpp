// Printer variables: the item, the list, the exclude list, descriptions and deletion.
#include "app/core/CoreTestSupport.h"
#include "app/link/CollectionVariables.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>

#include <filesystem>
#include <stdexcept>

namespace {

// Covers the printer variables from the single item to the list, its exclude list, its
// descriptions and the deletion of its file. The item tests build a ClassVariable directly through
// variable(), while the list tests go through Add, which keeps the items and hands out references
// to them. Tests that read settings or ask the user first create a ProgramFolder, whose scripted
// answers and recorded remarks stand in for the dialogs.
ClassVariable variable(const std::string& name, const std::string& value) {
    ClassVariable v;
    v.Name = name;
    v.Value = value;
    return v;
}

// A name matches only with a comma on both sides and in the same case; that is why the lists begin
// and end with a comma, and why SPEEDX does not exclude SPEED.
TEST(Variable, ExcludeListIsExact) {
    const ClassVariable speed = variable("SPEED", "150");
    EXPECT_TRUE(speed.ExcludeThisVariable(",SPEED,DATE,"));
    EXPECT_TRUE(speed.ExcludeThisVariable(",DATE,SPEED,"));
    EXPECT_FALSE(speed.ExcludeThisVariable(",SPEEDX,"));
    EXPECT_FALSE(speed.ExcludeThisVariable(""));
    EXPECT_FALSE(speed.ExcludeThisVariable(","));
    EXPECT_FALSE(speed.ExcludeThisVariable(",speed,"));
}

// The name fills exactly 10 places, padded with blanks or cut, then comes a 0 and the value:
// TWELVECHARSX with value 1 becomes TWELVECHAR01. The literals are split after \x1b because the
// following 0 would otherwise be read as part of the hex escape.
TEST(Variable, SetLines) {
    const ClassVariable speed = variable("SPEED", "150");
    EXPECT_EQ(speed.PrepareTheVariableToPrint(0), "\x1b"
                                                  "0ISPEED     0150\r\n");
    EXPECT_EQ(speed.PrepareTheVariableToPrint(-1), "\x1b"
                                                   "0GESPEED     0150\r\n");
    EXPECT_EQ(variable("TWELVECHARSX", "1").PrepareTheVariableToPrint(0), "\x1b"
                                                                          "0ITWELVECHAR01\r\n");
    // Inside a format there is no ESC and no line end, and the value is added only when the flag
    // is set.
    EXPECT_EQ(speed.PrepareTheVariableToPrint_InsideFormat(0), "0ESPEED     0");
    EXPECT_EQ(speed.PrepareTheVariableToPrint_InsideFormat(1), "0ESPEED     0150");
}

TEST(Collection, AddItemRemove) {
    CollectionVariables list;
    ClassVariable& first = list.Add("150", "SPEED");
    EXPECT_EQ(first.Value01, "");
    list.Add("2", "LANG", "lang", "second");
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Item("lang").Value01, "second");
    // The reference from the first Add still points at the stored item after a second one was
    // added.
    EXPECT_EQ(&list.Item(1), &first) << "the list hands out its own item";
    // A key may occur once. The refused item is not kept: removing "lang" below leaves one item,
    // not two.
    EXPECT_THROW(list.Add("x", "Y", "lang"), std::invalid_argument);
    EXPECT_THROW(list.Item(0), std::out_of_range);
    EXPECT_THROW(list.Item(3), std::out_of_range);
    EXPECT_THROW(list.Item("none"), std::out_of_range);
    EXPECT_THROW(list.Item(""), std::out_of_range) << "an empty key is never found";

    // Items can be removed by key or by their number from 1, and a key that is gone throws instead
    // of being ignored.
    list.Remove("lang");
    EXPECT_EQ(list.Count(), 1);
    EXPECT_THROW(list.Remove("lang"), std::out_of_range);
    list.Remove(1);
    EXPECT_EQ(list.Count(), 0);
    list.RemoveAll();
    EXPECT_EQ(list.Count(), 0);
}

TEST(Collection, FindCopyAndFill) {
    CollectionVariables list;
    list.Add("150", "SPEED");
    list.Add("", "EMPTY");
    list.Add("150", "OTHER", "", "x");
    std::string name = "n", value = "v", second = "s";
    // The last three arguments are the wanted name, value and second value; an empty one is not
    // compared. Two items have the value 150, and without "x" the first in list order wins.
    EXPECT_TRUE(list.FindlVariableWith(name, value, second, "", "150", "x"));
    EXPECT_EQ(name, "OTHER");
    EXPECT_TRUE(list.FindlVariableWith(name, value, second, "", "150", ""));
    EXPECT_EQ(name, "SPEED");
    name = "n";
    EXPECT_FALSE(list.FindlVariableWith(name, value, second, "NONE", "", ""));
    EXPECT_EQ(name, "n") << "no match leaves the out texts";

    CollectionVariables byValue;
    // The result is the number of items in the source, not of those added: mode 0 returns 3 but
    // adds 2, and mode 2 returns 3 but adds none.
    EXPECT_EQ(byValue.AddVariablesInCollection(list, 0), 3);
    EXPECT_EQ(byValue.Count(), 2);
    CollectionVariables byName;
    EXPECT_EQ(byName.AddVariablesInCollection(list, 1), 3);
    ASSERT_EQ(byName.Count(), 3);
    // Mode 1 puts the name of the source item into the Value of the new one.
    EXPECT_EQ(byName.Item(2).Value, "EMPTY");
    CollectionVariables none;
    EXPECT_EQ(none.AddVariablesInCollection(list, 2), 3);
    EXPECT_EQ(none.Count(), 0);

    // Qt needs its application object before a widget is created.
    coretest::ensureQtApp();
    QComboBox combo;
    combo.addItem("old");
    QListWidget names;
    EXPECT_EQ(byName.Fill_ComboWithCollection(&combo, &names), 3);
    EXPECT_EQ(names.count(), 3);
    EXPECT_EQ(combo.count(), 1) << "the list box takes the names when given";
    // The combo is emptied before it is filled: with "old" kept it would hold 4 entries.
    EXPECT_EQ(byName.Fill_ComboWithCollection(&combo, nullptr), 3);
    EXPECT_EQ(combo.count(), 3);
}

// The name is the part after the last slash, but only when something stands before that slash;
// otherwise it stays empty.
TEST(Collection, FileNameAndKind) {
    CollectionVariables list;
    list.Initialize_All_Variables("/images/one/Esc_ZY.Req", 2000);
    EXPECT_EQ(list.Name, "Esc_ZY.Req");
    EXPECT_EQ(list.FullFileName, "/images/one/Esc_ZY.Req");
    EXPECT_EQ(list.VariableType, 2000);
    list.Initialize_All_Variables("Esc_ZX.Req", 2001);
    EXPECT_EQ(list.Name, "");
    EXPECT_EQ(list.VariableType, 2001);
    list.Initialize_All_Variables("/Esc_ZX.Req", 2001);
    EXPECT_EQ(list.Name, "");
}

// Keys are read from 1 up to the first gap, so 4=d is not reached. A missing file gives false and
// clears the result, while an empty section gives true and ",", which excludes nothing.
TEST(Collection, ExcludeListFromTheIdentityFile) {
    coretest::ProgramFolder folder;
    std::string result = "stale";
    EXPECT_FALSE(CollectionVariables::GetAllVariablesToExclude("Brevik.ini", "ExcludeVariables", result));
    EXPECT_EQ(result, "");
    testsupport::writeFile(folder / "Brevik.ini", "[ExcludeVariables]\r\n1=a\r\n2=b\r\n4=d\r\n[Empty]\r\n");
    EXPECT_TRUE(CollectionVariables::GetAllVariablesToExclude("Brevik.ini", "ExcludeVariables", result));
    EXPECT_EQ(result, ",a,b,");
    EXPECT_TRUE(CollectionVariables::GetAllVariablesToExclude(folder.path() + "Brevik.ini", "Empty", result));
    EXPECT_EQ(result, ",");
}

TEST(Collection, DeleteAsksFirst) {
    coretest::ProgramFolder folder;
    const auto file = folder / "Esc_ZY.Req";
    testsupport::writeFile(file, "x");
    // Answers are taken in order and must be queued before the call that asks.
    folder.ui().remarkAnswers.push_back({ScriptedUi::RemarkAnswer::No, ""});
    EXPECT_FALSE(CollectionVariables::DeleteAllVariables(0, file.string(), "DataMecaVariables"));
    EXPECT_TRUE(std::filesystem::exists(file));
    folder.ui().remarkAnswers.push_back({ScriptedUi::RemarkAnswer::Yes, ""});
    // The last argument selects the question, and the system kind also adds a second line to it.
    EXPECT_TRUE(CollectionVariables::DeleteAllVariables(0, file.string(), "DataSysVariables"));
    EXPECT_FALSE(std::filesystem::exists(file));
    ASSERT_EQ(folder.ui().remarks.size(), 2u);
    EXPECT_EQ(folder.ui().remarks[0].line1, "2469??");
    EXPECT_EQ(folder.ui().remarks[0].line2, "");
    EXPECT_EQ(folder.ui().remarks[1].line1, "2470??");
    EXPECT_EQ(folder.ui().remarks[1].line2, "2514??");
}

TEST(Variable, DescriptionMechanicalFirst) {
    coretest::ProgramFolder folder;
    testsupport::writeFile(folder / "Brevik.ini",
                           "[MechanicalVariablesEnglish]\r\nSPEED=Belt speed\r\n"
                           "[SystemVariablesEnglish]\r\nSPEED=System speed\r\nLANG=Language\r\n");
    // Must come after the file is written. The language is appended to the section names given
    // here, so MechanicalVariables leads to [MechanicalVariablesEnglish].
    Software::LoadSoftwareIdentity("Brevik.ini", "Variables", "MechanicalVariables", "SystemVariables");
    // SPEED stands in both sections and the mechanical text wins; LANG is found in the system
    // section. An empty argument means the item's own name.
    const ClassVariable speed = variable("SPEED", "1");
    EXPECT_EQ(speed.GetInformation(""), "Belt speed");
    EXPECT_EQ(speed.GetInformation("LANG"), "Language");
    EXPECT_TRUE(folder.ui().remarks.empty());
    EXPECT_EQ(speed.GetInformation("NONE"), "");
    ASSERT_EQ(folder.ui().remarks.size(), 1u);
    EXPECT_NE(folder.ui().remarks[0].line2.find("NONE= ??"), std::string::npos);
}

// With no description file the result is empty, and one remark names the file that was looked for
// in the program folder.
TEST(Variable, DescriptionWithoutAFile) {
    coretest::ProgramFolder folder;
    EXPECT_EQ(variable("SPEED", "1").GetInformation(""), "");
    ASSERT_EQ(folder.ui().remarks.size(), 1u);
    EXPECT_EQ(folder.ui().remarks[0].line1, "414??");
    EXPECT_EQ(folder.ui().remarks[0].line2, folder.path() + "Software.ini");
}

} // namespace
