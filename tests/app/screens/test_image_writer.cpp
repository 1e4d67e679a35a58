// The image writers on their own, over a link held open to the fake printer on 127.0.0.1.
#include "PrinterScripts.h"
#include "ScreensTestSupport.h"

#include "app/core/ShellExe.h"
#include "app/link/ClassTVLCommandCommon.h"
#include "app/objects/PrinterImageWriter.h"
#include "app/objects/SavedObject.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace {

using namespace screentest;
namespace fs = std::filesystem;

class ImageWriter : public ::testing::Test {
  protected:
    Bench bench;
    PrinterImageWriter writer{bench.settings()};

    void SetUp() override {
        SavedObject::SetTreeKeyPrefix("Title");
        ASSERT_EQ(CommAllDevices2004::OpenComm(bench.settings().ThePrinterNetwork.Item(1).TheComm,
                                               bench.settings().TheCommGeneral.get(), nullptr, nullptr, 0),
                  -1);
    }
    void TearDown() override {
        CommAllDevices2004::CloseComm();
        SavedObject::SetTreeKeyPrefix("");
    }
    std::string Entry(const std::string& key) {
        return ShellExe::ReadIniString(bench.Store() + "/data.ini", "FunctionGet", key, "<none>");
    }
    ClassTVLCommandCommon List(const std::vector<std::pair<std::string, std::string>>& items) {
        ClassTVLCommandCommon record;
        for (const auto& [name, type] : items)
            record.cVarNames.Add(type, name);
        return record;
    }
};

TEST_F(ImageWriter, TheFirstSaveMakesTheStoreItsIndexAndDataFolderAndASecondGetsItsOwn) {
    std::string name;
    ASSERT_TRUE(writer.SaveOnHDWithEscZ9("group", name, ""));
    EXPECT_EQ(name, "Data001");
    EXPECT_EQ(bench.ReadImageFile("Esc_Z9.Req"), "group\r\n");
    EXPECT_EQ(Entry("1"), "Title,Data001");
    ASSERT_TRUE(writer.SaveOnHDWithEscZ9("group 2", name, ""));
    EXPECT_EQ(name, "Data002");
    EXPECT_EQ(Entry("2"), "Title,Data002");
    EXPECT_TRUE(writer.SaveOnHDWithEscZX("sys", name, ""));
    EXPECT_EQ(bench.ReadImageFile("Esc_ZX.Req", "Data002"), "sys\r\n");
    EXPECT_TRUE(bench.TakeMessages().empty());
}

TEST_F(ImageWriter, AStoreThatCannotBeMadeGetsNoEntryAndSaysSo) {
    testsupport::writeFile(bench.Scratch() / "plain", "a file, not a folder");
    const std::string store = (bench.Scratch() / "plain" / "store").string();
    std::string name;
    EXPECT_FALSE(writer.SaveOnHDWithEscZ9("group", name, store));
    EXPECT_TRUE(name.empty());
    EXPECT_EQ(bench.TakeMessages(), (std::vector<std::string>{Text(407) + " / " + store}));
}

TEST_F(ImageWriter, AFullIndexStopsTheSaveAndRemovesTheNewFolder) {
    std::string ini = "[FunctionGet]\r\n";
    for (int key = 1; key <= 999; ++key)
        ini += std::to_string(key) + "=Directory " + std::to_string(key) + "\r\n";
    fs::create_directories(bench.Store());
    testsupport::writeFile(bench.Store() + "/data.ini", ini);
    std::string name;
    EXPECT_FALSE(writer.SaveOnHDWithEscZ9("group", name, ""));
    EXPECT_FALSE(fs::exists(bench.Image()));
    EXPECT_EQ(bench.TakeMessages(), (std::vector<std::string>{Text(300) + " / " + Text(2620)}));
}

TEST_F(ImageWriter, UploadsFormatsGraphicsAndFontsUnderTheirFileNamesAndSkipsOtherTypes) {
    bench.tcp.On(Command("ZVLOGO"), Answer::Bytes(GraphicReply("LOGO")));
    bench.tcp.On(Command("ZF" + Padded("Main")), Answer::Bytes("ERROR 12\nOK\n"));
    bench.tcp.On(Command("ZAArial.ttf"), Answer::Bytes(FontReply("Arial.ttf")));
    bench.tcp.On(Command("ZADATE"), Answer::Bytes(FontReply("DATE")));
    std::string name;
    ASSERT_TRUE(writer.SaveOnHDWithEscZ9("group", name, ""));
    auto record = List({{"LOGO", "6"}, {"Main", "4"}, {"X", "9"}, {"Arial.ttf", "3"}, {"DATE  ", "3"}});
    EXPECT_TRUE(writer.SaveDetailsOnHDWithEscZH(name, record, ""));
    EXPECT_EQ(Transcript(bench.tcp.Received()),
              (std::vector<std::string>{"ZVLOGO", "ZF" + Padded("Main"), "ZAArial.ttf", "ZADATE"}));
    EXPECT_EQ(bench.ReadImageFile("LOGO.VAR"), GraphicReply("LOGO") + "\r\n");
    // A reply that reports an error is stored all the same.
    EXPECT_EQ(bench.ReadImageFile("MAIN.FRM"), "ERROR 12\nOK\n\r\n");
    EXPECT_EQ(bench.ReadImageFile("ARIAL.TTF"), FontReply("Arial.ttf") + "\r\n");
    EXPECT_EQ(bench.ReadImageFile("DATE.TTF_SFP"), FontReply("DATE") + "\r\n");
    EXPECT_FALSE(fs::exists(bench.Image() + "/X"));
}

TEST_F(ImageWriter, AnUploadWithoutReplyStopsTheRestAndKeepsWhatWasWritten) {
    bench.tcp.On(Command("ZVONE"), Answer::Bytes(GraphicReply("ONE")));
    bench.tcp.On(Command("ZVTHREE"), Answer::Bytes(GraphicReply("THREE")));
    std::string name;
    ASSERT_TRUE(writer.SaveOnHDWithEscZ9("group", name, ""));
    auto record = List({{"ONE", "6"}, {"TWO", "6"}, {"THREE", "6"}});
    EXPECT_FALSE(writer.SaveDetailsOnHDWithEscZH(name, record, ""));
    EXPECT_EQ(Transcript(bench.tcp.Received()), (std::vector<std::string>{"ZVONE", "ZVTWO"}));
    EXPECT_TRUE(fs::exists(bench.Image() + "/ONE.VAR"));
    EXPECT_FALSE(fs::exists(bench.Image() + "/TWO.VAR"));
    // The request's control bytes as their visible control pictures, the line shown as it stands.
    ASSERT_EQ(bench.ui().remarks.size(), 1u);
    EXPECT_TRUE(bench.ui().remarks[0].line2Utf8);
    EXPECT_EQ(bench.TakeMessages(), (std::vector<std::string>{Text(1810) + " / \u241B0ZVTWO\u240D\u240A"}));
}

TEST_F(ImageWriter, AFontCutInsideItsDataIsNoReply) {
    const std::string reply = FontReply("DATE");
    bench.tcp.On(Command("ZADATE"), Answer::Bytes(reply.substr(0, reply.size() - 6)));
    std::string name;
    ASSERT_TRUE(writer.SaveOnHDWithEscZ9("group", name, ""));
    auto record = List({{"DATE", "3"}});
    EXPECT_FALSE(writer.SaveDetailsOnHDWithEscZH(name, record, ""));
    EXPECT_FALSE(fs::exists(bench.Image() + "/DATE.TTF_SFP"));
}

} // namespace
