// Outside readers decode what the 1-D barcode layer draws: zbarimg for every form it knows,
// zxing-cpp for UPC-E number system 1 and the extended characters of Code 128 (FNC4), at modules
// 2 and 3 and every wide-to-narrow ratio, with and without check characters.
#include "LinearOracle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using linearoracle::Settings;

namespace {

enum class Reader { Zbar, Zxing };

struct DecodeCase {
    int kitCode;
    std::string text;
    int e;
    std::string expected; // "TYPE:data" as the reader names it
    Reader reader = Reader::Zbar;
    int upcENumberSystem = 0;
};

const std::vector<DecodeCase> kCases = {
    {3, "590123412345", 1, "EAN-13:5901234123457"},
    {3, "5901234123457", 0, "EAN-13:5901234123457"},
    {3, "400638133393", 0, "EAN-13:4006381333931"}, // one digit short: the check digit is still encoded
    {4, "9638507", 1, "EAN-8:96385074"},
    {4, "96385074", 0, "EAN-8:96385074"},
    {1, "03600029145", 1, "UPC-A:036000291452"},
    {1, "036000291452", 0, "UPC-A:036000291452"},
    {2, "425261", 1, "UPC-E:04252614"},
    {2, "4252614", 0, "UPC-E:04252614"},
    {2, "123453", 1, "UPCE:01234531", Reader::Zxing},
    {2, "425261", 1, "UPCE:14252611", Reader::Zxing, 1},
    {2, "654321", 0, "UPCE:16543214", Reader::Zxing, 1},
    {5, "ABC123", 1, "CODE-39:ABC123$"},
    {5, "ABC123", 0, "CODE-39:ABC123"},
    {5, "CODE 39-$/+%.", 2, "CODE-39:CODE 39-$/+%.4"},
    {15, "A123BJC5D6E71", 0, "CODE-39:+A123BJC5D6E71G"},
    {15, "A123BJC5D6E71", 1, "CODE-39:+A123BJC5D6E71G"},
    {7, "123456", 0, "I2/5:123456"},
    {7, "12345", 1, "I2/5:123457"},
    {7, "1234567", 0, "I2/5:01234567"},
    {7, "123456", 1, "I2/5:01234565"},
    {8, "Hello World 123456", 0, "CODE-128:Hello World 123456"},
    {8, "1234567890", 1, "CODE-128:1234567890"},
    {8, "a\tB\rc\x01\x02\x03", 0, "CODE-128:a\tB\rc\x01\x02\x03"}, // shifts and switches between A and B
    {8,
     "\x8D"
     "ABC\x8E"
     "abc\x8F"
     "1234",
     0, "CODE-128:ABCabc1234"},
    {8,
     "\x8E"
     "12345678",
     0, "CODE-128:12345678"}, // a fixed set B keeps the digits in B
    {8,
     "\x8D"
     "AB\x90"
     "cD",
     0, "CODE-128:ABcD"},
    {8,
     "\x7F"
     "0112345678901231",
     0, "CODE-128:0112345678901231"},
    {8,
     "\x7F"
     "10ABC\x7F"
     "2112",
     0,
     "CODE-128:10ABC\x1D"
     "2112"}, // a later FNC1 reads as GS
    {8,
     "AB\x80"
     "C\x81"
     "D",
     0, "CODE-128:ABCD"}, // readers drop FNC2 and FNC3
    {8,
     "ab\x9D"
     "acd",
     0,
     "Code128:ab\xC3\xA1"
     "cd",
     Reader::Zxing}, // FNC4: the next character + 128
    {8,
     "\x9D"
     "A\x8D"
     "B\x9D"
     "C",
     0,
     "Code128:\xC3\x81"
     "B\xC3\x83",
     Reader::Zxing},
    {14, "0012345678901234567", 1, "CODE-128:00123456789012345675"},
    {14, "01095011010209171719050810ABCD1234", 0, ""}, // digits only: refused, see below
    {14, "0109501101020917", 0, "CODE-128:0109501101020917"},
    {14, "123", 1, "CODE-128:1236"},
    {9, "40156", 0, "Codabar:A40156A"},
    {9, "C40156D", 0, "Codabar:C40156D"},
    {9, "40156", 1, "Codabar:A401560A"},
    {9, "B-$:/.+1D", 2, "Codabar:B-$:/.+10D"},
    {12, "TEST93", 0, "CODE-93:TEST93"},
    {12, "TEST93", 1, "CODE-93:TEST93"},
    {12, "CODE 93-$/+%.", 0, "CODE-93:CODE 93-$/+%."},
    {13, "Hello, world! {~}", 1, "CODE-93:Hello, world! {~}"},
    {13, "a\x01@`[\x7F", 0, "CODE-93:a\x01@`[\x7F"},
};

TEST(BarcodeKitDecode, ReadersDecodeEverySymbologyAtModulesTwoAndThreeAndEveryRatio) {
    if (!matrixoracle::have("zbarimg")) GTEST_SKIP() << "zbarimg (package zbar-tools) is not installed";
    const std::string python = linearoracle::zxingPython();
    testsupport::TempDir dir;
    const std::string path = (dir / "symbol.pbm").string();
    for (const DecodeCase& c : kCases)
        for (const int m : {2, 3})
            for (const int selector : {1, 2, 3}) {
                const auto symbol =
                    linearoracle::make(c.kitCode, c.text, c.e, Settings{m, selector, c.upcENumberSystem});
                const std::string what = "kit code " + std::to_string(c.kitCode) + " \"" + c.text + "\" e " +
                                         std::to_string(c.e) + " module " + std::to_string(m) + " selector " +
                                         std::to_string(selector);
                if (c.expected.empty()) {
                    EXPECT_EQ(symbol.width, -10) << what;
                    continue;
                }
                ASSERT_FALSE(symbol.bits.empty()) << what;
                linearoracle::writePicture(path, symbol.bits, 60, 12 * m + 8);
                if (c.reader == Reader::Zbar) {
                    EXPECT_EQ(linearoracle::zbarimg(path), c.expected) << what;
                } else if (!python.empty()) {
                    EXPECT_EQ(linearoracle::zxing(python, dir, path), c.expected) << what;
                }
            }
    if (python.empty()) GTEST_SKIP() << "zxing-cpp for Python (package python3-zxing-cpp) is not installed";
}

// zbar reads Code 39 only in its plain form: the full ASCII pairs are undone here by the rules
// of the form ($ control, % punctuation, / symbols, + lower case).
std::string UndoFullAscii(const std::string& raw) {
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char s = raw[i];
        if ((s != '$' && s != '%' && s != '/' && s != '+') || i + 1 == raw.size()) {
            out += s;
            continue;
        }
        const char c = raw[++i];
        if (s == '$') out += static_cast<char>(c - 'A' + 1);
        if (s == '+') out += static_cast<char>(c - 'A' + 'a');
        if (s == '/') out += c == 'Z' ? ':' : static_cast<char>(c - 'A' + '!');
        if (s == '%') {
            if (c <= 'E')
                out += static_cast<char>(c - 'A' + 27);
            else if (c <= 'J')
                out += static_cast<char>(c - 'F' + ';');
            else if (c <= 'O')
                out += static_cast<char>(c - 'K' + '[');
            else if (c <= 'T')
                out += static_cast<char>(c - 'P' + '{');
            else
                out += c == 'U' ? '\0' : c == 'V' ? '@' : '`';
        }
    }
    return out;
}

TEST(BarcodeKitDecode, Code39FullAsciiReadsBackAndItsCheckIsTheLastCharacterRead) {
    if (!matrixoracle::have("zbarimg")) GTEST_SKIP() << "zbarimg (package zbar-tools) is not installed";
    testsupport::TempDir dir;
    const std::string path = (dir / "symbol.pbm").string();
    const std::vector<std::string> texts = {"Hello, World!", "a:b;c<d=e>f?g@h[i\\j]k^l_m`n{o|p}q~r\x7F",
                                            "\x01\x1B\x1F $%+-./09AZ", "*"};
    for (const std::string& text : texts)
        for (const int e : {0, 1}) {
            const auto symbol = linearoracle::make(6, text, e, Settings{2, 3, 0});
            ASSERT_FALSE(symbol.bits.empty()) << text;
            linearoracle::writePicture(path, symbol.bits, 60, 40);
            std::string raw = linearoracle::zbarimg(path);
            ASSERT_EQ(raw.rfind("CODE-39:", 0), 0u) << text << ": " << raw;
            raw.erase(0, 8);
            if (e) {
                ASSERT_FALSE(raw.empty());
                EXPECT_EQ(raw.back(), symbol.check) << text;
                raw.pop_back();
            }
            EXPECT_EQ(UndoFullAscii(raw), text) << "e " << e;
        }
}

} // namespace
