// The network printer list file KTV2.NWK and its separated text.
#include "vazi/commands/NetworkNames.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using namespace vazi::network;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

std::string repeatSeparator(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += kListSeparator;
    return s;
}

TEST(NetworkNames, SeparatorIsTheFourFixedBytes) {
    EXPECT_EQ(kListSeparator, std::string("\x28\x24\xA3\x29"));
}

TEST(NetworkNames, NoFileGivesNinetyNineEmptySlots) {
    TempDir dir;
    NameList list;
    EXPECT_EQ(NetworkNamesRead(dir.str(), 0, "Net", list), 99);
    const std::string text = NetworkNamesText(list);
    EXPECT_EQ(text.size(), 396u);
    EXPECT_EQ(text, repeatSeparator(99));
}

TEST(NetworkNames, OnlyTheSecondSlotFilled) {
    TempDir dir;
    writeFile(dir / "KTV2.NWK", "[Net]\r\nPrinterName02=LINE 2\r\n[Other]\r\nPrinterName01=NOT MINE\r\n");
    NameList list;
    NetworkNamesRead(dir.str(), 7, "net", list);
    EXPECT_EQ(NetworkNamesText(list), repeatSeparator(2) + "LINE 2" + repeatSeparator(97));
}

// Only keys spelt as a slot key (any case, blanks around) fill a slot; the first line wins.
TEST(NetworkNames, OnlySlotKeysFillSlotsAndTheFirstLineWins) {
    TempDir dir;
    writeFile(dir / "KTV2.NWK", "[Net]\r\nprintername03 = three\r\nPrinterName03=again\r\nPrinterName00=zero\r\n"
                                "PrinterName100=hundred\r\nPrinterName4=short\r\nPrinterNameX5=x\r\n"
                                "XPrinterName05=y\r\nPRINTERNAME99=\"last\"\r\n");
    NameList list;
    NetworkNamesRead(dir.str(), 0, "Net", list);
    NameList expected;
    expected[2] = "three";
    expected[98] = "last";
    EXPECT_EQ(list, expected);
}

TEST(NetworkNames, FolderWithOrWithoutTrailingSeparatorReadsTheSameFile) {
    TempDir dir;
    writeFile(dir / "KTV2.NWK", "[S]\nPrinterName99=LAST\n");
    for (const std::string& folder : {dir.str(), dir.str() + "/"}) {
        EXPECT_EQ(NetworkFilePath(folder), dir.str() + "/KTV2.NWK");
        NameList list;
        NetworkNamesRead(folder, 0, "S", list);
        EXPECT_EQ(list[98], "LAST");
    }
    EXPECT_EQ(NetworkFilePath(""), "/KTV2.NWK");
}

TEST(NetworkNames, LongNamesAreCutTo31AndTheLongestTextFits) {
    TempDir dir;
    std::string file = "[S]\n";
    const std::string forty(40, 'N');
    for (int n = 1; n <= 99; ++n)
        file += "PrinterName" + std::string(n < 10 ? "0" : "") + std::to_string(n) + "=" + forty + "\n";
    writeFile(dir / "KTV2.NWK", file);
    NameList list;
    NetworkNamesRead(dir.str(), 0, "S", list);
    EXPECT_EQ(list[0], std::string(31, 'N'));
    EXPECT_EQ(NetworkNamesText(list).size() + 1, kMaxListBytes);
    EXPECT_EQ(kMaxListBytes, 3466u);
}

TEST(NetworkNames, WrittenListReadsBackSlotForSlot) {
    TempDir dir;
    NameList list;
    list[0] = "FIRST";
    list[41] = "MIDDLE";
    EXPECT_EQ(NetworkNamesWrite(dir.str(), 0, "S", list), 1);
    const std::string file = readFile(dir / "KTV2.NWK");
    EXPECT_NE(file.find("PrinterName42=MIDDLE"), std::string::npos);
    EXPECT_NE(file.find("PrinterName99="), std::string::npos);
    NameList back;
    NetworkNamesRead(dir.str(), 0, "S", back);
    EXPECT_EQ(back, list);
}

} // namespace
