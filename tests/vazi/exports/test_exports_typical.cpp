// A typical pack format (a text, an EAN-13, a Code 39, a QR Code, a Data Matrix, a PDF417 and a
// graphic) previewed through the library's export, as the main program asks for it: every
// symbol, cut from the preview bitmap, decodes to the format's data, and the bitmap is the same
// byte for byte on every run, after other previews and under a German locale.
#include "support/GermanLocale.h"
#include "vazi/exports/Vazi_TVL.h"

#include "support/TempDir.h"
#include "vazi/emulator/ImageOracle.h"
#include "vazi/emulator/MatrixOracle.h"
#include "vazi/emulator/Pdf417Oracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

const std::string kEan = "590123412345";
const std::string kCode39 = "ABC123";
const std::string kQr = "https://example.com/lot/4711?best-before=2027-12-18";
const std::string kMatrix = "LOT4711 BB181227";
const std::string kPdf = "Lot 4711, best before 18.12.2027, line 3, shift B, 0123456789012345";

// Where each symbol is placed, and a rectangle of the page that holds it and nothing else.
struct Place {
    int x0, y0, x1, y1;
};
const Place kEanArea{0, 150, 640, 450};
const Place kCode39Area{640, 150, 1280, 450};
const Place kQrArea{0, 550, 640, 1050};
const Place kMatrixArea{640, 550, 1280, 1050};
const Place kPdfArea{0, 1100, 1280, 1450};
const Place kLogoArea{640, 1500, 1280, 2000};

std::string typicalFormat(const oracle::Picture& logo) {
    // Linear: type, x, y, height, turn, module, ratio, human-readable, check digit, 0, text.
    // QR Code: type, x, y, module, level, version, turn, 0, mode, case, text.
    // Data Matrix: type, x, y, format, level, turn, option, automatic size, two sizes, kit,
    // module. PDF417: type, x, y, level, turn, 0, 0, row height, module, columns, rows.
    return oracle::line("FTYPICAL") +
           oracle::line("TPACK      0040010012000Lot 4711 best before 18.12.2027") +
           oracle::line("B01008002000120020110" + kEan) + oracle::line("B05070002000120021110" + kCode39) +
           oracle::line("B22008006000005M0000b0" + kQr) +
           oracle::line("B200720060013300100000106" + kMatrix) +
           oracle::line("B21008011500200006030000" + kPdf) +
           oracle::embeddedGraphic("LOGO", logo, 0, oracle::payloadRaw(logo)) +
           oracle::graphicObject("LOGO", 700, 1550, 1, 0) + oracle::line("K");
}

// Another format, previewed in between: other symbols in other places.
std::string otherFormat() {
    return oracle::line("FOTHER") + oracle::line("B01030009000080120110" + "4006381333931"s.substr(0, 12)) +
           oracle::line("B2205000300008H0010b0Other pack") + oracle::line("K");
}

using testsupport::GermanLocale;

class TypicalFormat : public ::testing::Test {
  protected:
    void SetUp() override {
        logo = oracle::magickPicture((dir / "logo.pbm").string(), 64, 40,
                                     "-draw 'rectangle 0,0 63,5' -draw 'circle 32,22 32,10'");
        format = (dir / "TVL.TMP").string();
        bitmap = format + ".Bmp";
    }

    // The bitmap file's bytes after previewing text through the export; outputs in out.
    std::string preview(const std::string& text, std::array<int16_t, 6>& out) {
        testsupport::writeFile(format, text);
        out.fill(-1);
        EXPECT_EQ(TVL_GetPreviewFromFormat_XY(format.c_str(), bitmap.c_str(), 1, &out[0], &out[1], &out[2],
                                              &out[3], &out[4], &out[5]),
                  1000);
        return testsupport::readFile(bitmap);
    }
    std::string preview(const std::string& text) {
        std::array<int16_t, 6> out{};
        return preview(text, out);
    }

    // One area of the page as PBM with a white border, for an outside reader.
    std::string cut(const oracle::Picture& page, const Place& a, const std::string& name) const {
        const int w = a.x1 - a.x0;
        const int h = a.y1 - a.y0;
        const std::size_t rowBytes = static_cast<std::size_t>((w + 7) / 8);
        std::vector<std::uint8_t> rows(rowBytes * static_cast<std::size_t>(h), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (page.at(a.x0 + x, a.y0 + y))
                    rows[static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x / 8)] |=
                        static_cast<std::uint8_t>(0x80 >> (x % 8));
        const std::string path = (dir / (name + ".pbm")).string();
        matrixoracle::writePbm(path, rows.data(), w, h, 20);
        return path;
    }

    static int dotsIn(const oracle::Picture& page, const Place& a) {
        int n = 0;
        for (int y = a.y0; y < a.y1; ++y)
            for (int x = a.x0; x < a.x1; ++x)
                n += page.at(x, y) ? 1 : 0;
        return n;
    }

    testsupport::TempDir dir;
    oracle::Picture logo;
    std::string format, bitmap;
};

TEST_F(TypicalFormat, EverySymbolOfThePreviewDecodesToTheFormatsData) {
    for (const char* tool : {"zbarimg", "dmtxread", "convert"})
        if (!matrixoracle::have(tool)) GTEST_SKIP() << tool << " is not installed (see the README)";
    if (!pdf417oracle::available()) GTEST_SKIP() << "python3-zxing-cpp is not installed";
    std::array<int16_t, 6> out{};
    ASSERT_GT(preview(typicalFormat(logo), out).size(), 1000u);
    EXPECT_EQ(out[0], 1280);
    EXPECT_EQ(out[1], 2000);
    const std::string pagePath = (dir / "page.pbm").string();
    oracle::fullPage(bitmap, out[2], out[4], pagePath);
    const oracle::Picture page = oracle::readPbm(pagePath);
    ASSERT_EQ(page.width, 1280);
    ASSERT_EQ(page.height, 2000);

    // The text and the graphic are drawn where the format puts them.
    EXPECT_GT(dotsIn(page, Place{0, 0, 1280, 140}), 200);
    int logoDots = 0;
    for (int y = 0; y < logo.height; ++y)
        for (int x = 0; x < logo.width; ++x)
            logoDots += logo.at(x, y) ? 1 : 0;
    EXPECT_EQ(dotsIn(page, kLogoArea), 4 * logoDots);
    for (int y = 0; y < logo.height * 2; ++y)
        for (int x = 0; x < logo.width * 2; ++x)
            ASSERT_EQ(page.at(700 + x, 1550 + y), logo.at(x / 2, y / 2)) << x << "," << y;

    // Each symbol alone in its area, read by its outside reader.
    EXPECT_EQ(matrixoracle::zbarimg(cut(page, kEanArea, "ean")), "5901234123457");
    EXPECT_EQ(matrixoracle::zbarimg(cut(page, kCode39Area, "code39")), "ABC123$");
    EXPECT_EQ(matrixoracle::zbarimg(cut(page, kQrArea, "qr")), kQr);
    EXPECT_EQ(matrixoracle::dmtxread(cut(page, kMatrixArea, "matrix")), kMatrix);
    EXPECT_EQ(pdf417oracle::read(dir, {cut(page, kPdfArea, "pdf417")}), std::vector<std::string>{kPdf});
}

TEST_F(TypicalFormat, ThePreviewBitmapIsTheSameEveryTimeAfterOtherPreviewsAndUnderAGermanLocale) {
    const std::string typical = typicalFormat(logo);
    const std::string first = preview(typical);
    ASSERT_GT(first.size(), 1000u);
    EXPECT_EQ(preview(typical), first);
    EXPECT_EQ(preview(typical), first);
    const std::string other = preview(otherFormat());
    EXPECT_NE(other, first);
    EXPECT_EQ(preview(typical), first);
    EXPECT_EQ(preview(otherFormat()), other);
    {
        GermanLocale german;
        ASSERT_TRUE(german.Active()) << "the de_DE.UTF-8 locale is missing (scripts/setup.sh generates it)";
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
        EXPECT_EQ(preview(typical), first);
        EXPECT_EQ(preview(otherFormat()), other);
        EXPECT_EQ(preview(typical), first);
    }
    EXPECT_EQ(preview(typical), first);
}

} // namespace
