// The preview pane: print areas by model, the scripted preview library's results and messages,
// the picture on its frame, the series switch, the temporary file, and one real preview.
#include "EditTestSupport.h"
#include "app/core/LibraryBinder.h"
#include "app/editor/FormatPreviewPane.h"
#include "app/editor/Hardware.h"
#include "app/settings/CSettings.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <cstdlib>
#include <filesystem>

namespace {

// The series in the model name gives the width and the letter or word after it gives the height,
// whatever the case of the name: 209 means 1280 dots, 64 means 640. A 209 with no letter gets the
// same 640 dots of height as 209E, while 64E gets 360.
TEST(PreviewSizes, PrintAreaByModel) {
    struct Case {
        std::string model;
        int16_t width, height;
    };
    const std::vector<Case> cases = {
        {"TV_64M", 640, 1280},         {"TV_209L", 1280, 2000},         {"TV_64E", 640, 360},
        {"TV_64S", 640, 640},          {"TV_209CONTINOUS", 1280, 3000}, {"TV_GENERIC_COMMON", 640, 6000},
        {"tv_64m", 640, 1280},         {"TV_209", 1280, 640},           {"TV_209E", 1280, 640},
        {"TV_64CONTINOUS", 640, 6000},
    };
    for (const Case& c : cases) {
        // Both start at zero, which no case expects, so a value the lookup fails to write shows up
        // as a mismatch.
        int16_t width = 0;
        int16_t height = 0;
        EXPECT_TRUE(Hardware::GetPrintAreaWithModel(c.model, width, height));
        EXPECT_EQ(width, c.width) << c.model;
        EXPECT_EQ(height, c.height) << c.model;
    }
    int16_t width = 0;
    // 77 is no model's height, so finding it afterwards proves that the call did not write the
    // height at all.
    int16_t height = 77;
    Hardware::GetPrintAreaWithModel("64", width, height);
    EXPECT_EQ(height, 77) << "no letter and no 209 leaves the height";
    // The scale is 12 dots to the millimetre, so 1280 dots are about 106.67 mm, the second figure
    // in the size line checked below.
    EXPECT_DOUBLE_EQ(Hardware::DotsToMillimetres(1280), 1280.0 / 12.0);
}

// The stub library in the program folder, its script, and a pane with a size line.
class StubPreview : public ::testing::Test {
  protected:
    // The environment is built with false here and must leave the library's file name free,
    // because create_symlink throws when the target name exists. The link, the script path and the
    // rights are all in place before the pane is built.
    StubPreview() : env(false) {
        std::filesystem::create_symlink(STUB_PREVIEW_LIBRARY, env / VaziLibrary::kLibraryFileName);
        script = (env / "preview.script").string();
        ::setenv("BREVIK_STUB_PREVIEW", script.c_str(), 1);
        settings.Initialize_Allocation();
        // Grant writes its rights to level 1, so the current level has to be the same one for them
        // to count.
        settings.iCurrentLevel = 1;
        Grant(true);
        pane = std::make_unique<FormatPreviewPane>(settings, &host);
        pane->SetSizeLine(&sizeLine);
        pane->SetTextLength(1500);
        host.resize(500, 500);
        host.show();
        // The expected pixel values in the tests come from this size: 400 less 20 leaves 380 for
        // the frame.
        pane->setGeometry(0, 0, 400, 400);
    }
    // The variable belongs to the whole process, so it would outlive the fixture and reach later
    // tests run in it.
    ~StubPreview() override { ::unsetenv("BREVIK_STUB_PREVIEW"); }

    // Rewrites each right of level 1, not just one: all become YYY, except that the preview right
    // becomes NNN when preview is false.
    void Grant(bool preview) {
        ClassLevel& level = settings.TheLevels.Item(1);
        for (const auto& r : ClassPrinterData::Rights())
            level.cDataVisible.*(r.member) =
                (r.rightKey == std::string("DataFormatsPreview") && !preview) ? "NNN" : "YYY";
    }
    // The first line holds the result code and six numbers: width and height in dots, first and
    // last column, first and last row. The second line is the path of the picture to deliver, left
    // empty for results that bring none.
    void Script(int result, const std::string& outputs, const std::string& picture = std::string()) {
        testsupport::writeFile(script, std::to_string(result) + " " + outputs + "\n" + picture + "\n");
    }
    std::string MonoBitmap() {
        QImage image(64, 32, QImage::Format_Mono);
        image.fill(1);
        const std::string file = (env / "picture.bmp").string();
        EXPECT_TRUE(image.save(QString::fromStdString(file), "BMP"));
        return file;
    }
    std::string Format() {
        const std::string file = (env / "A.FRM").string();
        // The literal is split after the escape character because 0, F and A are hex digits, and a
        // \x escape takes in every hex digit that follows it.
        testsupport::writeFile(file, "\x1b"
                                     "0FA\r\n");
        return file;
    }

    // Members are destroyed in reverse order, so the pane goes before the size line, the host and
    // the settings it was given. A host destroyed first would delete its child pane, and the
    // unique_ptr would then delete it again.
    edittest::Env env;
    std::string script;
    CSettings settings;
    QWidget host;
    QLineEdit sizeLine;
    std::unique_ptr<FormatPreviewPane> pane;
};

TEST_F(StubPreview, SuccessShowsThePictureOnAFrameScaledToTheModel) {
    Script(1000, "1280 2000 2 11 100 299", MonoBitmap());
    pane->stPrinterModel = "TV_64M";
    // Hidden beforehand, so that the visible pane below is the work of the successful preview.
    pane->hide();
    const std::string format = Format();
    EXPECT_TRUE(pane->GetAndDisplayPreview(format));
    EXPECT_EQ(pane->stImagePreviewFullFilename, format + ".Bmp");
    EXPECT_TRUE(std::filesystem::exists(format + ".Bmp"));
    EXPECT_FALSE(pane->isHidden());
    EXPECT_FALSE(pane->ImageFormat->pixmap().isNull());
    // The script reported 1280 x 2000, but a model that is set decides the area, here 640 x 1280
    // for TV_64M.
    EXPECT_EQ(pane->iGlobImageWidth, 640);
    EXPECT_EQ(pane->iGlobImageHeight, 1280);
    EXPECT_EQ(pane->stPrinterModel, "TV_64M");
    // Height binds: 380 px for 1280 dots.
    const double f = (400.0 - 20) / 1280;
    const QRect frame = pane->FrameImagePrinter->geometry();
    EXPECT_EQ(frame.height(), 380);
    EXPECT_EQ(frame.width(), static_cast<int>(640 * f));
    const QRect picture = pane->ImageFormat->geometry();
    // Columns are 16 dots wide and both ends count, so columns 2 to 11 are 10 columns. With a
    // factor of 0.296875 the left edge is 9.5, cut to 9, and the width 47.5, cut to 47. Rows are
    // single dots: 100 to 299 are 200 rows, giving 29 and 59.
    EXPECT_EQ(picture.x(), static_cast<int>(f * 2 * 16));
    EXPECT_EQ(picture.width(), static_cast<int>(f * 10 * 16));
    EXPECT_EQ(picture.y(), static_cast<int>(f * 100));
    EXPECT_EQ(picture.height(), static_cast<int>(f * 200));
    EXPECT_EQ(sizeLine.text().toStdString(), "1.5 KB(1500 bytes)  [53.33mm-106.67mm]");
    EXPECT_TRUE(env.ui().remarks.empty());

    QSignalSpy clicked(pane.get(), &FormatPreviewPane::PictureDoubleClicked);
    QTest::mouseDClick(pane->ImageFormat, Qt::LeftButton);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toString().toStdString(), format + ".Bmp");

    // Shrunk to almost nothing, the pane keeps what it shows.
    pane->resize(50, 50);
    // Less the 20 pixel margin these sizes would be negative, so the layout must be left alone;
    // the frame keeps the 30 pixels it got at 50.
    pane->resize(1, 1);
    pane->resize(0, 0);
    EXPECT_EQ(pane->FrameImagePrinter->geometry().height(), static_cast<int>(1280 * (50.0 - 20) / 1280));
}

TEST_F(StubPreview, FailureResultsGiveTheirMessages) {
    struct Case {
        int code;
        std::string title, bodyPart;
    };
    const std::string format = Format();
    const std::string bitmap = format + ".Bmp";
    // The body names what the code is about: the bitmap for 1051, the format for 1057 and 1054, a
    // font for 1060. Code 0 gets the general error text.
    const std::vector<Case> cases = {
        {1051, "Communication error", "File error:" + bitmap},
        {1057, "Cannot open", "File not found:" + format},
        {1060, "Font problem", "File not found:ARIAL.TTF"},
        {1062, "Communication error", "Nothing to print"},
        {1054, "Communication error", "Not a format:" + format},
        {0, "Communication error", "Error:" + format},
    };
    for (const Case& c : cases) {
        Script(c.code, "1280 2000 0 0 0 0");
        // Emptied for each code, so that the count of one and the box at index 0 belong to this
        // preview.
        env.ui().remarks.clear();
        pane->show();
        EXPECT_FALSE(pane->GetAndDisplayPreview(format)) << c.code;
        ASSERT_EQ(env.ui().remarks.size(), 1u) << c.code;
        const auto& box = env.ui().remarks[0];
        EXPECT_EQ(box.line1, c.title) << c.code;
        EXPECT_EQ(box.line2, c.bodyPart) << c.code;
        EXPECT_FALSE(pane->isHidden()) << "the pane keeps its visibility";
    }
}

// A preview that fails leaves the picture shown before it where it was, also after a resize.
TEST_F(StubPreview, AFailedPreviewLeavesTheShownPictureAlone) {
    Script(1000, "1280 2000 2 11 100 299", MonoBitmap());
    pane->stPrinterModel = "TV_64M";
    const std::string format = Format();
    ASSERT_TRUE(pane->GetAndDisplayPreview(format));
    // The cache key identifies the pixmap itself, so an equal key means the label was not given a
    // new picture, not even an identical one.
    const qint64 shown = pane->ImageFormat->pixmap().cacheKey();
    const QRect where = pane->ImageFormat->geometry();
    for (const int code : {1062, 1051, 1057, 1060, 1054, 0}) {
        Script(code, "1280 2000 0 0 0 0");
        env.ui().remarks.clear();
        EXPECT_FALSE(pane->GetAndDisplayPreview(format)) << code;
        EXPECT_EQ(env.ui().remarks.size(), 1u) << code;
        // Going to another size and back forces a new layout. Had the failed preview's zero
        // columns and rows been stored, the picture would come back at a different place.
        pane->resize(300, 300);
        pane->resize(400, 400);
        EXPECT_EQ(pane->ImageFormat->pixmap().cacheKey(), shown) << code;
        EXPECT_EQ(pane->ImageFormat->geometry(), where) << code;
        EXPECT_FALSE(pane->isHidden()) << code;
    }
}

// The library reports success here and only the picture is bad, so unlike a failure result this
// one hides the pane as well as giving a message.
TEST_F(StubPreview, AnUnreadableBitmapHidesThePane) {
    const std::string garbage = (env / "garbage.bmp").string();
    testsupport::writeFile(garbage, "BM not a picture at all");
    Script(1000, "1280 2000 0 3 0 10", garbage);
    pane->show();
    const std::string format = Format();
    EXPECT_FALSE(pane->GetAndDisplayPreview(format));
    ASSERT_EQ(env.ui().remarks.size(), 1u);
    EXPECT_EQ(env.ui().remarks[0].line1, "Preview");
    EXPECT_EQ(env.ui().remarks[0].line2, "The preview picture cannot be read (" + format + ".Bmp)");
    EXPECT_TRUE(pane->isHidden());
}

TEST_F(StubPreview, ALastColumnBeyondThe64SeriesSelects209) {
    // The 64 series is 640 / 16 = 40 columns wide, so column 50 needs the wider head. Option 1 is
    // selected first to show that the preview itself moves the choice to option 0.
    Script(1000, "1280 2000 0 50 0 99", MonoBitmap());
    pane->SelectOption(1);
    EXPECT_TRUE(pane->GetAndDisplayPreview(Format()));
    EXPECT_TRUE(pane->OptionPrinter[0]->isChecked());
    EXPECT_EQ(pane->iGlobImageWidth, 1280);
    EXPECT_EQ(pane->iGlobImageHeight, 2000);
    EXPECT_TRUE(pane->stPrinterModel.empty());
    // Column 40 is the 64 series' last: the empty model keeps 640 x 640.
    Script(1000, "1280 2000 0 40 0 99", MonoBitmap());
    EXPECT_TRUE(pane->GetAndDisplayPreview(Format()));
    // The preview before left option 0 checked, so the width of 640 shows that the series is also
    // switched back when the columns fit.
    EXPECT_EQ(pane->iGlobImageWidth, 640);
    EXPECT_EQ(pane->iGlobImageHeight, 640);
    // Selecting a series changes the area at once, without another preview; index 5 then changes
    // nothing.
    pane->SelectOption(0);
    EXPECT_EQ(pane->iGlobImageHeight, 2000);
    pane->SelectOption(5);
    EXPECT_EQ(pane->iGlobImageHeight, 2000);
}

TEST_F(StubPreview, TheTextGoesThroughTheTemporaryFileOnlyWithThePreviewRight) {
    Script(1000, "1280 2000 0 3 0 10", MonoBitmap());
    pane->ManageThePreview("\x1b"
                           "0FTEST");
    // The stub leaves a copy of the format it was handed beside the script. The text was passed
    // without a line end, and the temporary file adds CR LF.
    EXPECT_EQ(testsupport::readFile(script + ".format"), "\x1b"
                                                         "0FTEST\r\n");
    EXPECT_EQ(pane->stImagePreviewFullFilename, env.path() + "TVL.TMP.Bmp");
    // Removed so that its absence after the second call proves the library was not reached.
    std::filesystem::remove(script + ".format");
    Grant(false);
    pane->ManageThePreview("other");
    EXPECT_FALSE(std::filesystem::exists(script + ".format"));
}

TEST(RealPreview, AFrameOfTheRealLibraryShowsOnThePane) {
    edittest::Env env;
    CSettings settings;
    settings.Initialize_Allocation();
    QWidget host;
    FormatPreviewPane pane(settings, &host);
    pane.resize(400, 400);
    const std::string format = env.path() + "BOX.FRM";
    testsupport::writeFile(format, "\x1b"
                                   "0FLABEL\r\n\x1b"
                                   "0L0020004004000200000400004\r\n\x1b"
                                   "0K\r\n");
    ASSERT_TRUE(pane.GetAndDisplayPreview(format))
        << (env.ui().remarks.empty() ? "" : env.ui().remarks[0].line2);
    // The start is counted in columns and the heights in dots, both ends included: rows 40 to 239
    // are 200 rows.
    EXPECT_EQ(pane.iGlobImageStartWidth, 1);
    EXPECT_EQ(pane.iGlobImageStartHeight, 40);
    EXPECT_EQ(pane.iGlobImageEndHeight, 239);
    EXPECT_FALSE(pane.ImageFormat->pixmap().isNull());
}

} // namespace
