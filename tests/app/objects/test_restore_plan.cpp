// What a replay would send, worked out on disk alone: values, pauses from the options file, the
// request files it loads and the folders it accepts as images.
#include "ObjectsTestSupport.h"

#include "app/core/Software.h"
#include "app/objects/ByteBuffer.h"
#include "app/objects/ClassPrinterMemory.h"
#include "app/objects/ReplayPlan.h"
#include "app/objects/SavedObject.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

TEST(ReplayValues, OnlyDateTimeAndCountValuesLoseTheirSeparators) {
    const struct {
        const char* saved;
        const char* sent;
    } cases[] = {{"05/03/2024", "05032024"},
                 {"12:30:05", "123005"},
                 {"1 000", "1000"},
                 {"Line 3, Packing", "Line 3, Packing"},
                 {"A/B", "A/B"},
                 {"//: ", ""},
                 {"", ""},
                 {"150", "150"}};
    for (const auto& c : cases)
        EXPECT_EQ(ReplayPlan::ValueToSend(c.saved), c.sent) << c.saved;
}

class ReplayFiles : public ::testing::Test {
  protected:
    // No separator is added here, so GetAppPath has to end in one for the file to lie inside the
    // program folder.
    std::string Options() const { return Software::GetAppPath() + "Brevik.ini"; }
    // Creates the folder as well as naming it, and may be called again for the same name. The path
    // has no slash at its end, so callers put one before a file name.
    std::string Image(const std::string& name = "Data001") {
        fs::create_directories(env.StorePath(name));
        return env.StorePath(name);
    }
    objtest::Env env;
};

TEST_F(ReplayFiles, PausesComeFromTheOptionsFileOnlyForTheirThreeRequests) {
    // Without the file, the names below fall back to a pause of 2.
    fs::remove(Options());
    for (const char* name : {"Esc_ZH.Req", "Esc_ZX.Req", "Esc_ZY.Req", "Esc_Z9.Req", "Esc_ZA.Req"})
        EXPECT_EQ(SavedObject::GetTimeOutAfterRequest(name), 2) << name;
    // Names are matched by case, and an unknown one gets 0, not the default of 2.
    EXPECT_EQ(SavedObject::GetTimeOutAfterRequest("esc_zh.req"), 0);
    testsupport::writeFile(Options(),
                           "[Settings]\r\nTimeOutAfterZH=0\r\nTimeOutAfterZX=7s\r\nTimeOutAfterZY=-1\r\n"
                           "TimeOutAfterZ9=9\r\n");
    // A 0 in the file is a real value and is not replaced by the default.
    EXPECT_EQ(SavedObject::GetTimeOutAfterRequest("Esc_ZH.Req"), 0);
    // The leading number counts: "7s" gives 7.
    EXPECT_EQ(SavedObject::GetTimeOutAfterRequest("Esc_ZX.Req"), 7);
    EXPECT_EQ(SavedObject::GetTimeOutAfterRequest("Esc_ZY.Req"), -1);
    // The file does hold a TimeOutAfterZ9 of 9, but that key is not read and the default stays.
    EXPECT_EQ(SavedObject::GetTimeOutAfterRequest("Esc_Z9.Req"), 2);
    EXPECT_TRUE(env.ui().remarks.empty());
}

TEST_F(ReplayFiles, OnlyTheRequestFilesAreLoaded) {
    const std::string image = Image();
    // F.FRM is really on disk, so its refusal below comes from its name and not from a missing
    // file.
    for (const char* name : {"Esc_ZH.Req", "Esc_ZF.Req", "F.FRM"})
        testsupport::writeFile(image + "/" + name, std::string("bytes of ") + name);
    ByteBuffer buffer;
    EXPECT_TRUE(SavedObject::LoadRequestFileInText(image, "Esc_ZH.Req", buffer));
    EXPECT_EQ(buffer.Text(), "bytes of Esc_ZH.Req");
    // An older printer's name list is a request file of its image too.
    EXPECT_TRUE(SavedObject::LoadRequestFileInText(image, "Esc_ZF.Req", buffer));
    // The same buffer is used again, so a load has to replace the earlier text and not append to
    // it.
    EXPECT_EQ(buffer.Text(), "bytes of Esc_ZF.Req");
    EXPECT_FALSE(SavedObject::LoadRequestFileInText(image, "esc_zf.req", buffer));
    EXPECT_FALSE(SavedObject::LoadRequestFileInText(image, "F.FRM", buffer));
    EXPECT_FALSE(SavedObject::LoadRequestFileInText(image, "Esc_ZX.Req", buffer));
    EXPECT_FALSE(SavedObject::LoadRequestFileInText("", "Esc_ZH.Req", buffer));
}

TEST_F(ReplayFiles, AnImageFolderLiesBesideTheIndexAndHoldsWhatTheReplaySends) {
    fs::create_directories(env.Store());
    testsupport::writeFile(env.Ini(), "[FunctionGet]\r\n");
    testsupport::writeFile(Image("Data001") + "/Esc_ZH.Req", "A4\nOK\n");
    testsupport::writeFile(Image("Data002") + "/Esc_ZX.Req", "OK\n");
    Image("Data003");
    testsupport::writeFile(Image("Data005") + "/Esc_ZA.Req", "OK\n");
    // This folder has the same content as Data001, so its refusal comes down to its name.
    testsupport::writeFile(Image("6117") + "/Esc_ZH.Req", "A4\nOK\n");
    // Data004 has a fitting name and content but lies outside the store folder.
    fs::create_directories(env.Scratch() / "Data004");
    testsupport::writeFile(env.Scratch() / "Data004" / "Esc_ZH.Req", "A4\nOK\n");
    // Data002 holds Esc_ZX.Req alone, so it is refused with variables and also without them, when
    // nothing is left to send. Data003 exists but is empty, and Data009 does not exist.
    const struct {
        std::string folder;
        bool withoutVariables;
        bool accepted;
    } cases[] = {{env.StorePath("Data001"), false, true},
                 {env.StorePath("Data001") + "/", true, true},
                 // Variables without the object list would restore an empty printer.
                 {env.StorePath("Data002"), false, false},
                 {env.StorePath("Data002"), true, false},
                 {env.StorePath("Data005"), true, true},
                 {env.StorePath("Data003"), false, false},
                 {env.StorePath("6117"), false, false},
                 {(env.Scratch() / "Data004").string(), false, false},
                 {"", false, false},
                 {env.StorePath("Data009"), false, false}};
    for (const auto& c : cases)
        EXPECT_EQ(ClassPrinterMemory::IsReplayableImageFolder(c.folder, c.withoutVariables), c.accepted)
            << c.folder << " " << c.withoutVariables;
}

} // namespace
