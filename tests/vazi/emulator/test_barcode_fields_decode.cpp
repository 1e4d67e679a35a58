// Every symbology a barcode field draws, read back from the Canvas by an outside reader at
// rotations 0 to 3, on a plain and on a turned label, with and without the check digit asked
// for: zbarimg where zbar knows the form, zxing-cpp for UPC-E number system 1. Data Matrix
// fields are read by zxing-cpp as well as dmtxread; the printed wide and narrow elements have
// the widths of their ratio; the QR Code writer's refusal of a version above 40 ends the field
// as a printer error.
#include "BarcodeCanvas.h"
#include "EmulatorRunning.h"
#include "LinearOracle.h"

#include "vazi/emulator/fields/BarcodeField.h"
#include "vazi/emulator/fields/TextSegments.h"
#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/preview/Canvas.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace emu = vazi::emu;
using namespace std::string_literals;

enum class Reader { Zbar, Zxing };

struct LinearCase {
    int type;
    int check;
    std::string text;
    std::string read; // the reader's data (zxing-cpp: "Format:data")
    Reader reader = Reader::Zbar;
};

const std::vector<LinearCase> kLinearCases = {
    {0, 0, "9638507", "96385074"},
    {1, 0, "590123412345", "5901234123457"},
    {3, 0, "036000291452", "0036000291452"}, // zbarimg reads UPC-A as the EAN-13 it is part of
    {4, 1, "425261", "04252614"},
    {4, 0, "4252614", "04252614"},
    {15, 1, "425261", "UPCE:14252611", Reader::Zxing},
    {15, 0, "654321", "UPCE:16543214", Reader::Zxing},
    {5, 1, "ABC123", "ABC123$"},
    // zbar reads Code 39 in its plain form: the full ASCII pairs come back as they are coded.
    {8, 0, "Lot 7", "L+O+T 7"},
    {8, 1, "Lot 7", "L+O+T 7T"},
    {7, 0, "123456", "123456"},
    {7, 1, "12345", "123457"},
    {7, 0, "1234567", "01234567"},
    {2, 0,
     "\x8D"
     "ABC\x8E"
     "abc\x8F"
     "1234",
     "ABCabc1234"},
    {2, 1,
     "\x7F"
     "10ABC\x7F"
     "2112",
     "10ABC\x1D"
     "2112"},
    {2, 0,
     "AB\x80"
     "C\x81"
     "D",
     "ABCD"},
    {13, 1, "0012345678901234567", "00123456789012345675"},
    {13, 0, "0109501101020917", "0109501101020917"},
    {9, 0, "40156", "A40156A"},
    {9, 1, "C40156D", "C40156$D"},
    {11, 0, "TEST93", "TEST93"},
    {11, 1, "TEST93", "TEST93"},
    {12, 0, "Hello, world! {~}", "Hello, world! {~}"},
    {12, 1, "a\x01@`[", "a\x01@`["},
};

// zxing-cpp's "Format:data" of each picture, one run of the system's Python for all; "?" for a
// picture it does not read.
std::vector<std::string> zxingAll(const testsupport::TempDir& dir, const std::vector<std::string>& pictures) {
    const std::string script = (dir / "read_all.py").string();
    testsupport::writeFile(script,
                           "import sys, zxingcpp\n"
                           "from PIL import Image\n"
                           "for f in sys.argv[1:]:\n"
                           "    r = zxingcpp.read_barcode(Image.open(f).convert('L'))\n"
                           "    print((r.format.name + ':' + r.bytes.hex()) if r and r.valid else '?')\n");
    std::string command = "/usr/bin/python3 '" + script + "'";
    for (const std::string& p : pictures)
        command += " '" + p + "'";
    std::istringstream out(oracle::run(command + " 2>/dev/null"));
    std::vector<std::string> read;
    std::string line;
    while (std::getline(out, line)) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            read.push_back("?");
            continue;
        }
        std::string text = line.substr(0, colon + 1);
        for (std::size_t i = colon + 1; i + 1 < line.size(); i += 2)
            text += static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16));
        read.push_back(text);
    }
    read.resize(pictures.size(), "?");
    return read;
}

bool zxingAvailable() {
    return std::system("/usr/bin/python3 -c 'import zxingcpp, PIL' >/dev/null 2>&1") == 0;
}

class FieldsDecoded : public emutest::RunningPrinter,
                      public ::testing::WithParamInterface<std::tuple<int, bool>> {
  protected:
    void SetUp() override {
        emutest::RunningPrinter::SetUp();
        if (std::get<1>(GetParam())) emu::SystemVariableSetNumber("SYSDEFROT", 2);
    }
    // Draws the field alone and writes what it printed as a picture.
    std::string draw(emu::BarcodeFieldRecord r, const std::string& text, const std::string& name) {
        emu::TheCanvas.Clear();
        emu::PrinterErrorNumber = 0;
        emu::BarcodeFieldDraw(text, r);
        EXPECT_EQ(emu::PrinterErrorNumber, 0) << name;
        const std::string path = (dir / (name + ".pbm")).string();
        barcodecanvas::writePrinted(path);
        return path;
    }
    testsupport::TempDir dir;
};

TEST_P(FieldsDecoded, EveryLinearSymbologyWithAndWithoutItsCheckDigit) {
    if (!matrixoracle::have("zbarimg")) GTEST_SKIP() << "zbarimg (package zbar-tools) is not installed";
    const int rotation = std::get<0>(GetParam());
    std::vector<std::string> zxingPictures, zxingExpected, zxingWhat;
    for (std::size_t i = 0; i < kLinearCases.size(); ++i) {
        const LinearCase& c = kLinearCases[i];
        emu::BarcodeFieldRecord r;
        r.type = static_cast<std::int8_t>(c.type);
        r.x = 640;
        r.y = 1000;
        r.height = 60;
        r.rotation = static_cast<std::uint8_t>(rotation);
        r.module = 2;
        r.humanReadable = static_cast<std::uint8_t>(i % 2);
        r.checkDigit = static_cast<std::uint8_t>(c.check);
        const std::string what =
            "type " + std::to_string(c.type) + " check " + std::to_string(c.check) + " \"" + c.text + "\"";
        const std::string picture = draw(r, c.text, "linear" + std::to_string(i));
        if (c.reader == Reader::Zbar) {
            const std::string read =
                oracle::run("zbarimg -q --raw -Supce.enable=1 '" + picture + "' 2>/dev/null");
            EXPECT_EQ(read, c.read + "\n") << what;
        } else {
            zxingPictures.push_back(picture);
            zxingExpected.push_back(c.read);
            zxingWhat.push_back(what);
        }
    }
    if (!zxingAvailable())
        GTEST_SKIP() << "zxing-cpp for Python (package python3-zxing-cpp) is not installed";
    const auto read = zxingAll(dir, zxingPictures);
    for (std::size_t i = 0; i < read.size(); ++i)
        EXPECT_EQ(read[i], zxingExpected[i]) << zxingWhat[i];
}

TEST_P(FieldsDecoded, DataMatrixFieldsReadByZxingAsWellAsDmtxread) {
    if (!matrixoracle::have("dmtxread")) GTEST_SKIP() << "dmtxread (package dmtx-utils) is not installed";
    const std::vector<std::string> texts = {"LOT 4711 BEST BEFORE 2027-03", "12345678", "a",
                                            "Lot 4711 / line 3 / 18.12.2027 06:15"};
    std::vector<std::string> pictures;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        emu::BarcodeFieldRecord r;
        r.type = 20;
        r.x = 640;
        r.y = 1000;
        r.ratio = 13;        // ECC 200
        r.humanReadable = 1; // level
        r.rotation = static_cast<std::uint8_t>(std::get<0>(GetParam()));
        r.reserved = 1; // automatic size
        r.extra[1] = 1; // kit setting
        r.module = static_cast<std::uint8_t>(3 + i % 3);
        pictures.push_back(draw(r, texts[i], "matrix" + std::to_string(i)));
        EXPECT_EQ(matrixoracle::dmtxread(pictures.back()), texts[i]);
    }
    if (!zxingAvailable())
        GTEST_SKIP() << "zxing-cpp for Python (package python3-zxing-cpp) is not installed";
    const auto read = zxingAll(dir, pictures);
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(read[i], "DataMatrix:" + texts[i]);
}

INSTANTIATE_TEST_SUITE_P(EveryRotation, FieldsDecoded,
                         ::testing::Combine(::testing::Values(0, 1, 2, 3), ::testing::Bool()));

using FieldWidths = emutest::RunningPrinter;

// The runs of printed and clear dots along the field's first dot row (rotation 0) or column
// (rotation 1), from the first bar to the last.
std::vector<int> printedRuns(int rotation) {
    const barcodecanvas::Box b = barcodecanvas::printedBox();
    const int length = rotation == 0 ? b.x1 - b.x0 : b.y1 - b.y0;
    std::vector<int> runs;
    bool last = false;
    for (int c = 0; c < length; ++c) {
        const bool dot =
            rotation == 0 ? emu::TheCanvas.Dot(b.x0 + c, b.y0) : emu::TheCanvas.Dot(b.x1 - 1, b.y0 + c);
        if (c > 0 && dot == last)
            ++runs.back();
        else
            runs.push_back(1);
        last = dot;
    }
    return runs;
}

// Wide elements as printed: 2m, (5m + 1) / 2 and 3m dots for the three ratios, narrow ones m,
// for every symbology the ratio applies to.
TEST_F(FieldWidths, WideAndNarrowElementsOfThePrintedBarsForModulesOneToFour) {
    const std::vector<std::pair<int, std::string>> cases{
        {5, "ABC-123"}, {8, "Lot 7"}, {14, "A123BJC5D6E71"}, {7, "123456"}, {9, "A40156B"}, {10, "1234567"}};
    for (const auto& [type, text] : cases)
        for (int module = 1; module <= 4; ++module)
            for (int ratio = 0; ratio <= 2; ++ratio)
                for (int rotation : {0, 1}) {
                    emu::TheCanvas.Clear();
                    emu::PrinterErrorNumber = 0;
                    emu::BarcodeFieldRecord r;
                    r.type = static_cast<std::int8_t>(type);
                    r.x = 40; // room for the longest symbol at module 4

                    r.y = 20;
                    r.height = 20;
                    r.rotation = static_cast<std::uint8_t>(rotation);
                    r.module = static_cast<std::uint8_t>(module);
                    r.ratio = static_cast<std::uint8_t>(ratio);
                    emu::BarcodeFieldDraw(text, r);
                    const std::string what = "type " + std::to_string(type) + " module " +
                                             std::to_string(module) + " ratio " + std::to_string(ratio) +
                                             " rotation " + std::to_string(rotation);
                    ASSERT_EQ(emu::PrinterErrorNumber, 0) << what;
                    const int wide = ratio == 2 ? 2 * module : ratio == 1 ? (5 * module + 1) / 2 : 3 * module;
                    const std::vector<int> runs = printedRuns(rotation);
                    EXPECT_EQ(std::set<int>(runs.begin(), runs.end()), (std::set<int>{module, wide})) << what;
                }
}

using QrFieldVersions = emutest::RunningPrinter;

TEST_F(QrFieldVersions, VersionFortyIsDrawnAndFortyOneEndsTheFieldWith1997) {
    for (const auto& [version, error] : std::vector<std::pair<int, int>>{{40, 0}, {41, 1997}, {99, 1997}}) {
        emu::TheCanvas.Clear();
        emu::PrinterErrorNumber = 0;
        emu::BarcodeFieldRecord r;
        r.type = 22;
        r.x = 10;
        r.y = 10;
        r.height = 1; // module size
        r.ratio = 'L';
        r.module = static_cast<std::uint8_t>(version);
        r.checkDigit = 'b';
        emu::BarcodeFieldDraw("12345", r);
        EXPECT_EQ(emu::PrinterErrorNumber, error) << "version " << version;
        EXPECT_EQ(barcodecanvas::printedBox().empty(), error != 0) << "version " << version;
    }
}

} // namespace
