// Restoring and adding a printer image on fake printers: an image saved from one printer played
// back to the other over both lines, the waits between the steps, and every way a restore must
// stop before the printer hears anything.
#include "../screens/PrinterScripts.h"
#include "../screens/ScreensTestSupport.h"

#include "app/link/CollectionVariables.h"
#include "app/link/CommTcpIp2005.h"
#include "app/link/QtTcpSocketControl.h"
#include "app/objects/ClassPrinterMemory.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>

namespace {

using namespace screentest;
namespace fs = std::filesystem;
using Action = ScriptedUi::RemarkAnswer::Action;

// Where `part` stands in `bytes`, npos when it is missing.
std::size_t At(const std::string& bytes, const std::string& part) {
    return bytes.find(part);
}

class Restore : public ::testing::TestWithParam<int16_t> {
  protected:
    int16_t source() const { return GetParam(); }
    int16_t target() const { return static_cast<int16_t>(3 - GetParam()); }

    // The image of the source printer, saved through the printer list; the target only answers
    // the status request, healthy.
    void SaveSource() {
        ScriptHealthy(bench.PrinterOn(source()));
        bench.Select(source());
        bench.List().MenuRightClickSymbol_Click(FormAllNetwork::MenuAction::Save);
        ASSERT_TRUE(fs::exists(bench.Image() + "/Esc_ZH.Req"));
        bench.PrinterOn(target()).On(Command("Z9"), Answer::Bytes(GroupReply()));
        bench.waits.clear();
        bench.ui().remarks.clear();
        // A recorded pause takes no time: the printer is given the moment the real pause gives
        // it to take what was sent before (a reopened serial line drops what was not read).
        TimeModule::SetWaitRecorder([this](double seconds) {
            bench.waits.push_back(seconds);
            FakePrinter& printer = bench.PrinterOn(target());
            printer.WaitForReceived(printer.ReceivedCount() + 1, 100ms);
        });
    }
    // The image of a source printer that does not answer the object list request, saved through
    // its three name lists; the target as for SaveSource.
    void SaveOlderSource() {
        FakePrinter& older = bench.PrinterOn(source());
        older.On(Command("Z9"), Answer::Bytes(GroupReply()));
        older.On(Command("ZF"), Answer::Bytes(ObjectList({"LABEL"})));
        older.On(Command("ZA"), Answer::Bytes(ObjectList({"Arial.ttf"})));
        older.On(Command("ZV"), Answer::Bytes(ObjectList({"Logo"})));
        older.On(Command("ZF" + Padded("LABEL")), Answer::Bytes(FormatReply("LABEL")));
        older.On(Command("ZVLogo"), Answer::Bytes(GraphicReply("Logo")));
        older.On(Command("ZAArial.ttf"), Answer::Bytes(FontReply("Arial.ttf")));
        older.On(Command("ZX"), Answer::Bytes(kSystemVariables));
        older.On(Command("ZY"), Answer::Bytes(kMechanicalVariables));
        bench.Select(source());
        bench.List().MenuRightClickSymbol_Click(FormAllNetwork::MenuAction::Save);
        for (const char* list : {"Esc_ZF.Req", "Esc_ZA.Req", "Esc_ZV.Req"})
            ASSERT_TRUE(fs::exists(bench.Image() + "/" + list)) << list;
        ASSERT_FALSE(fs::exists(bench.Image() + "/Esc_ZH.Req"));
        bench.PrinterOn(target()).On(Command("Z9"), Answer::Bytes(GroupReply()));
        bench.ui().remarks.clear();
        bench.waits.clear();
        TimeModule::SetWaitRecorder([this](double seconds) {
            bench.waits.push_back(seconds);
            FakePrinter& printer = bench.PrinterOn(target());
            printer.WaitForReceived(printer.ReceivedCount() + 1, 100ms);
        });
    }
    bool Play(bool restore, const std::string& folder, bool withoutVariables = false, bool confirm = true) {
        bench.ui().remarkAnswers.push_back({confirm ? Action::Yes : Action::No, ""});
        ClassPrinterMemory memory;
        memory.Initialize_All(bench.settings(), "");
        ByteBuffer& buffer = bench.List().RichTextBoxTemp;
        return restore ? memory.RestoreToPrinter(target(), "Backup", buffer, bench.main.get(), nullptr,
                                                 folder, withoutVariables)
                       : memory.AddToPrinter(target(), "Backup", buffer, bench.main.get(), nullptr, folder,
                                             withoutVariables);
    }
    // What the target received, once `last` has arrived (bytes may still be on their way when a
    // send returns), or after two seconds.
    std::string Received(const std::string& last = std::string()) {
        FakePrinter& printer = bench.PrinterOn(target());
        for (int i = 0; i < 200 && !last.empty() && printer.Received().find(last) == std::string::npos; ++i)
            printer.WaitForReceived(printer.ReceivedCount() + 1, 10ms);
        return printer.Received();
    }
    void WriteOptions(const std::string& text) {
        testsupport::writeFile(Software::GetAppPath() + "Brevik.ini", text);
    }

    Bench bench;
};

TEST_P(Restore, PlaysTheSavedImageBackAfterTheResetInItsOrderWithItsWaits) {
    SaveSource();
    fs::remove(Software::GetAppPath() + "Brevik.ini");
    ASSERT_TRUE(Play(true, bench.Image()));
    const std::string got = Received("XSYSLANG 2");
    const std::string font = bench.ReadImageFile("ARIAL.TTF");
    const std::string graphicData = GraphicData();
    // The status check, the reset, then the objects from the last listed to the first, then
    // the mechanical and the system variables.
    const std::vector<std::size_t> order = {At(got, Command("Z9")),
                                            At(got, Command("CINIT")),
                                            At(got, "glyphsOK\n" + std::string(1, '\0') + "more"),
                                            At(got, graphicData),
                                            At(got, "T1,hello"),
                                            At(got, "XPOFFSET 12"),
                                            At(got, "XSYSSPEED 150"),
                                            At(got, "XSYSLANG 2")};
    for (std::size_t i = 0; i < order.size(); ++i)
        ASSERT_NE(order[i], std::string::npos) << "part " << i << " missing";
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_EQ(order[0], 0u);
    EXPECT_EQ(At(got, Command("Z9")), got.rfind(Command("Z9"))) << "one status request only";
    // The reset's pause, the pause after the format only, then one pause per request file.
    EXPECT_EQ(bench.waits, (std::vector<double>{2.0, 1.0, 2.0, 2.0, 2.0}));
    EXPECT_TRUE(bench.ui().remarks.size() == 1) << "only the question";
    EXPECT_TRUE(bench.List().RichTextBoxTemp.Text().empty());
    EXPECT_FALSE(fs::exists(Software::GetAppPath() + "TVL.TMP"));
}

TEST_P(Restore, AddSendsNoResetAndObjectsOnlyWithoutVariables) {
    SaveSource();
    WriteOptions("[Settings]\r\nTimeOutAfterZH=0\r\n");
    // Without variables the dumps are not even read: a broken dump cannot matter.
    fs::remove(bench.Image() + "/Esc_ZY.Req");
    fs::create_directory(bench.Image() + "/Esc_ZY.Req");
    ASSERT_TRUE(Play(false, bench.Image(), true));
    const std::string got = Received("T1,hello");
    EXPECT_EQ(At(got, Command("CINIT")), std::string::npos);
    EXPECT_NE(At(got, "T1,hello"), std::string::npos);
    EXPECT_EQ(At(got, "XP"), std::string::npos);
    EXPECT_EQ(At(got, "XSYS"), std::string::npos);
    EXPECT_EQ(bench.waits, (std::vector<double>{1.0}))
        << "no 2-second reset pause, no pause after the objects";
}

TEST_P(Restore, ExcludedVariablesAndSeparatorsFollowTheOptionsFile) {
    SaveSource();
    testsupport::writeFile(bench.Image() + "/Esc_ZX.Req", "\x1B"
                                                          "0XSYSDATE 05/03/2024\n\x1B"
                                                          "0XSYSTIME 12:30\n\x1B"
                                                          "0XSYSLINE Line 3, Packing\n"
                                                          "\x1B"
                                                          "0XSYSSEP //: \n\x1B"
                                                          "0XSYSSPEED 150\n\x1B"
                                                          "0XSYSSPEEDMAX 9\n"
                                                          "\x1B"
                                                          "0XSYSLANG 2\n\x1B"
                                                          "0XSYSCLOCK 10:00\n\x1B"
                                                          "0XSYSBAD a\x1B"
                                                          "0CINIT\nOK\n");
    WriteOptions("[Settings]\r\nTimeOutAfterZX=-3\r\n[ExcludeVariables]\r\n1=SPEED\r\n2=LANG\r\n3=CLOCK\r\n"
                 "6=DATE\r\n");
    ASSERT_TRUE(Play(true, bench.Image()));
    const std::string got = Received("XSYSTIME 1230");
    EXPECT_NE(At(got, "XSYSDATE 05032024"), std::string::npos) << "a name under key 6 is not read";
    EXPECT_NE(At(got, "XSYSTIME 1230"), std::string::npos);
    EXPECT_NE(At(got, "XSYSLINE Line 3, Packing"), std::string::npos) << "a text keeps its separators";
    EXPECT_NE(At(got, "XSYSSPEEDMAX 9"), std::string::npos) << "only the exact name is kept out";
    for (const char* out : {"XSYSSEP", "XSYSSPEED ", "XSYSLANG", "XSYSCLOCK", "XSYSBAD", "CINIT"})
        EXPECT_EQ(At(got.substr(At(got, "XSYS")), out), std::string::npos) << out;
    EXPECT_EQ(bench.waits, (std::vector<double>{2.0, 1.0, 2.0, 2.0}))
        << "no pause after the system variables";
    ASSERT_EQ(bench.ui().remarks.size(), 2u);
    EXPECT_EQ(bench.ui().remarks[1].line1, Text(2742));
    EXPECT_EQ(bench.ui().remarks[1].line2, "BAD");
}

// A printer that does not answer the object list request is saved through its three name
// lists; the image restores every object it holds onto the other printer.
TEST_P(Restore, AnOlderPrintersImageRestoresEveryObjectFromItsNameLists) {
    SaveOlderSource();
    fs::remove(Software::GetAppPath() + "Brevik.ini");
    EXPECT_EQ(ClassPrinterMemory::ImageEntryCaption("Backup,Data001", bench.Image()), "Backup,Data001");

    ASSERT_TRUE(Play(true, bench.Image()));
    const std::string got = Received("XSYSLANG 2");
    // Fonts and graphics before the formats that use them, as from an object list.
    const std::vector<std::size_t> order = {
        At(got, Command("CINIT")), At(got, "glyphsOK\n" + std::string(1, '\0') + "more"),
        At(got, GraphicData()),    At(got, "T1,hello"),
        At(got, "XPOFFSET 12"),    At(got, "XSYSSPEED 150")};
    for (std::size_t i = 0; i < order.size(); ++i)
        ASSERT_NE(order[i], std::string::npos) << "part " << i << " missing";
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_EQ(bench.ui().remarks.size(), 1u) << "only the question: nothing is left out";
}

// The shipped options keep the printer's clock: no restore or add sends the saved date or time.
TEST_P(Restore, TheShippedOptionsNeverSendTheSavedClock) {
    SaveSource();
    fs::copy_file(fs::path(TEST_SOURCE_ROOT) / "resources" / "Brevik.ini",
                  Software::GetAppPath() + "Brevik.ini", fs::copy_options::overwrite_existing);
    std::string excluded;
    ASSERT_TRUE(CollectionVariables::GetAllVariablesToExclude("Brevik.ini", "ExcludeVariables", excluded));
    EXPECT_EQ(excluded, ",DATE,TIME,");
    testsupport::writeFile(bench.Image() + "/Esc_ZX.Req", "\x1B"
                                                          "0XSYSDATE 25/03/2024\n\x1B"
                                                          "0XSYSTIME 09:30\n\x1B"
                                                          "0XSYSSPEED 150\nOK\n\r\n");
    for (bool restore : {true, false}) {
        SCOPED_TRACE(restore ? "restore" : "add");
        bench.PrinterOn(target()).ForgetReceived();
        ASSERT_TRUE(Play(restore, bench.Image()));
        const std::string got = Received("XSYSSPEED 150");
        EXPECT_NE(At(got, "XSYSSPEED 150"), std::string::npos);
        EXPECT_EQ(At(got, "XSYSDATE"), std::string::npos);
        EXPECT_EQ(At(got, "XSYSTIME"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, Restore, ::testing::Values(int16_t{1}, int16_t{2}),
                         [](const auto& info) { return info.param == 1 ? "TcpToPty" : "PtyToTcp"; });

class RestoreTcp : public Restore {};

TEST_P(RestoreTcp, UnusableImagesAreRefusedBeforeTheQuestion) {
    SaveSource();
    fs::create_directories(bench.Store() + "/Data002");
    fs::create_directories(bench.Scratch() / "elsewhere" / "Data003");
    fs::copy_file(bench.Image() + "/Esc_ZH.Req", bench.Scratch() / "elsewhere" / "Data003" / "Esc_ZH.Req");
    fs::create_directories(bench.Store() + "/6117");
    fs::copy_file(bench.Image() + "/Esc_ZH.Req", bench.Store() + "/6117/Esc_ZH.Req");
    // An image saved without any object list (its variables and objects are all there).
    fs::create_directories(bench.Store() + "/Data004");
    for (const char* file : {"Esc_Z9.Req", "Esc_ZX.Req", "Esc_ZY.Req", "LABEL.FRM", "LOGO.VAR"})
        fs::copy_file(bench.Image() + "/" + file, bench.Store() + "/Data004/" + file);
    struct Case {
        std::string folder;
        int text;
    };
    for (const Case& c : std::vector<Case>{{std::string(), 2741},
                                           {bench.Store() + "/Data002", 2763},
                                           {bench.Store() + "/Data004", 2763},
                                           {bench.Store() + "/6117", 2741},
                                           {(bench.Scratch() / "elsewhere" / "Data003").string(), 2741}}) {
        for (bool restore : {true, false}) {
            for (bool withoutVariables : {false, true}) {
                bench.ui().remarks.clear();
                EXPECT_FALSE(Play(restore, c.folder, withoutVariables)) << c.folder;
                ASSERT_EQ(bench.ui().remarks.size(), 1u) << c.folder;
                EXPECT_EQ(bench.ui().remarks[0].line1, Text(c.text));
                EXPECT_EQ(bench.ui().remarks[0].line2, c.folder);
                bench.ui().remarkAnswers.clear();
            }
        }
    }
    EXPECT_EQ(bench.PrinterOn(target()).ReceivedCount(), 0u);
    EXPECT_TRUE(bench.waits.empty());
}

TEST_P(RestoreTcp, APrinterInErrorOrSilentIsNotReset) {
    SaveSource();
    FakePrinter& printer = bench.PrinterOn(target());
    printer.ClearScript();
    std::vector<std::string> fields = replies::healthyFields();
    fields[9] = "S6117,Error";
    fields[10] = replies::items({"e1", "e2"});
    printer.On(Command("Z9"), Answer::Bytes(replies::groupInformation("91", fields)));
    EXPECT_FALSE(Play(true, bench.Image()));
    EXPECT_EQ(Received(), Command("Z9"));
    ASSERT_EQ(bench.ui().remarks.size(), 2u);
    EXPECT_EQ(bench.ui().remarks[1].line1, Text(373));
    EXPECT_EQ(bench.ui().remarks[1].line2, "e1,e2");

    printer.ClearScript();
    printer.ForgetReceived();
    bench.ui().remarks.clear();
    EXPECT_FALSE(Play(true, bench.Image()));
    EXPECT_EQ(Received(), Command("Z9"));
    ASSERT_EQ(bench.ui().remarks.size(), 2u);
    EXPECT_EQ(bench.ui().remarks[1].line1, Text(2501));
    EXPECT_EQ(bench.ui().remarks[1].line2, Text(1500));
    EXPECT_TRUE(bench.waits.empty());
}

TEST_P(RestoreTcp, DeclinedRestoreSendsNothing) {
    SaveSource();
    EXPECT_FALSE(Play(true, bench.Image(), false, false));
    EXPECT_EQ(bench.PrinterOn(target()).ReceivedCount(), 0u);
}

TEST_P(RestoreTcp, NamesLeavingTheImageAreNeverSent) {
    SaveSource();
    // A distinctive file two levels up, and one the listing would reach by an absolute name.
    testsupport::writeFile(bench.Scratch() / "F.FRM", "\x1B"
                                                      "0FSECRET\r\nOK\n");
    testsupport::writeFile(bench.Image() + "/Esc_ZH.Req", "LABEL4\n../../f4\n/etc/passwd4\nOK\n");
    ASSERT_TRUE(Play(true, bench.Image(), true));
    const std::string got = Received("T1,hello");
    EXPECT_EQ(At(got, "SECRET"), std::string::npos);
    EXPECT_EQ(At(got, "root:"), std::string::npos);
    EXPECT_NE(At(got, "T1,hello"), std::string::npos) << "the sound object still goes";
    ASSERT_EQ(bench.ui().remarks.size(), 2u);
    EXPECT_EQ(bench.ui().remarks[1].line1, Text(2742));
    EXPECT_EQ(bench.ui().remarks[1].line2, "/etc/passwd, ../../f");
}

TEST_P(RestoreTcp, CancelStopsBeforeTheNextObject) {
    SaveSource();
    testsupport::writeFile(bench.Image() + "/Esc_ZH.Req", "LABEL4\nLABEL4\nOK\n");
    // The cancel button of the restore's own window is pressed during the pause after the
    // first format.
    TimeModule::SetWaitRecorder([this](double seconds) {
        bench.waits.push_back(seconds);
        if (seconds == 1.0) bench.ui().waitingWindows.back()->canceled = true;
    });
    EXPECT_FALSE(Play(true, bench.Image()));
    const std::string got = Received("T1,hello");
    ASSERT_NE(At(got, "T1,hello"), std::string::npos);
    EXPECT_EQ(got.find("T1,hello", At(got, "T1,hello") + 1), std::string::npos) << "the second is not sent";
    EXPECT_EQ(At(got, "XP"), std::string::npos);
    EXPECT_EQ(bench.waits, (std::vector<double>{2.0, 1.0}));
}

// The link is reset while the third of six objects goes: the restore says it did not complete,
// how many objects reached the printer, and that the printer may hold fewer than before.
TEST_P(RestoreTcp, ALinkResetMidwayNamesTheObjectsThatReachedThePrinter) {
    SaveSource();
    const std::vector<std::string> names = {"GA", "GB", "GC", "GD", "GE", "GF"};
    std::string list;
    for (const auto& name : names) {
        list += name + "6\n";
        // From the last listed to the first: GD is the third to go. A block has left once the
        // system has taken it, and the system takes up to 4 MB of a connection before the far end
        // reads any of it, so GD is twice that: the reset its first bytes bring always comes before
        // its last block can leave, however late the fake printer reads.
        const std::string data =
            name == "GD" ? "THIRD-MARK" + std::string(8 * 1024 * 1024, 'x') : "data of " + name;
        testsupport::writeFile(bench.Image() + "/" + name + ".VAR",
                               fakeprinter::GraphicUploadReply(name, data) + "\r\n");
    }
    testsupport::writeFile(bench.Image() + "/Esc_ZH.Req", list + "OK\n\r\n");
    bench.PrinterOn(target()).On("THIRD-MARK", Answer::Silent().AndThen(fakeprinter::Then::Reset));
    EXPECT_FALSE(Play(true, bench.Image()));
    const std::string got = Received();
    EXPECT_NE(At(got, "data of GF"), std::string::npos);
    EXPECT_NE(At(got, "data of GE"), std::string::npos);
    EXPECT_EQ(At(got, "data of GC"), std::string::npos);
    EXPECT_EQ(At(got, "XP"), std::string::npos);
    ASSERT_FALSE(bench.ui().remarks.empty());
    EXPECT_EQ(bench.ui().remarks.back().line1, Text(2764));
    EXPECT_EQ(bench.ui().remarks.back().line2, Text(2765) + " 2 " + Text(2766) + " 6");
}

// An older printer's image holds its object list only with all three name lists: one that lacks
// some is marked incomplete and its question names them; confirmed, it sends what the lists it
// has name, as with a missing object file.
TEST_P(RestoreTcp, AnOlderImageWithoutAllItsNameListsSaysWhichItLacks) {
    SaveOlderSource();
    const std::string font = "glyphsOK\n" + std::string(1, '\0') + "more";
    const std::string format = "T1,hello";
    const struct {
        const char* folder;
        std::vector<std::string> kept; // the name lists left in the image
        const char* lacks;             // as the mark and the question name them; empty: whole
    } cases[] = {
        {"Data002", {"Esc_ZF.Req"}, "Esc_ZV.Req, Esc_ZA.Req"},
        {"Data003", {"Esc_ZF.Req", "Esc_ZA.Req"}, "Esc_ZV.Req"},
        {"Data004", {"Esc_ZA.Req", "Esc_ZV.Req"}, "Esc_ZF.Req"},
        {"Data005", {"Esc_ZF.Req", "Esc_ZA.Req", "Esc_ZV.Req"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const std::string image = bench.Image(c.folder);
        fs::copy(bench.Image(), image);
        for (const char* list : {"Esc_ZF.Req", "Esc_ZA.Req", "Esc_ZV.Req"})
            if (std::find(c.kept.begin(), c.kept.end(), list) == c.kept.end()) fs::remove(image + "/" + list);
        const std::string lacks = c.lacks;
        const std::string entry = std::string("Backup,") + c.folder;
        EXPECT_EQ(ClassPrinterMemory::ImageEntryCaption(entry, image),
                  lacks.empty() ? entry : entry + " (" + Text(2761) + ")");

        bench.PrinterOn(target()).ForgetReceived();
        bench.ui().remarks.clear();
        ASSERT_TRUE(Play(true, image, true));
        const auto has = [&](const char* list) {
            return std::find(c.kept.begin(), c.kept.end(), list) != c.kept.end();
        };
        // Played from the last listed to the first: the format, when listed, goes last.
        const std::string got = Received(has("Esc_ZF.Req")   ? format
                                         : has("Esc_ZV.Req") ? GraphicData()
                                                             : font);
        EXPECT_EQ(At(got, font) != std::string::npos, has("Esc_ZA.Req"));
        EXPECT_EQ(At(got, GraphicData()) != std::string::npos, has("Esc_ZV.Req"));
        EXPECT_EQ(At(got, format) != std::string::npos, has("Esc_ZF.Req"));
        ASSERT_EQ(bench.ui().remarks.size(), 1u) << "only the question";
        EXPECT_EQ(bench.ui().remarks[0].line1, Text(2450));
        EXPECT_EQ(bench.ui().remarks[0].line2,
                  lacks.empty() ? "Backup" : "Backup\n" + Text(2762) + " " + lacks);
    }
}

// The printer's socket as the link layer drives it, except that the printer resets the
// connection just as the reset command is handed over, so the command is never taken.
class ResetBeforeTheResetCommand : public TcpSocketControl {
  public:
    explicit ResetBeforeTheResetCommand(FakePrinter& printer)
        : printer_(printer), acceptedBefore_(printer.Connections()) {}
    ~ResetBeforeTheResetCommand() override { CommTcpIp2005::ForgetControl(this); }
    void SetRemotePort(int32_t port) override { inner_.SetRemotePort(port); }
    void SetRemoteHost(const std::string& host) override { inner_.SetRemoteHost(host); }
    int16_t State() const override { return inner_.State(); }
    int32_t BytesReceived() const override { return inner_.BytesReceived(); }
    void Connect() override {
        ++connects_;
        inner_.Connect();
    }
    void Close() override { inner_.Close(); }
    std::string GetData(int32_t maxLength) override { return inner_.GetData(maxLength); }
    void SendData(const std::string& bytes) override {
        if (bytes == Command("CINIT")) {
            // The reset must hit this connection: the system may have completed it before the
            // fake printer took it in, and a reset sent then would end the one before.
            for (int i = 0; i < 2000 && printer_.Connections() < acceptedBefore_ + connects_; ++i)
                std::this_thread::sleep_for(5ms);
            printer_.Send(Answer::Silent().AndThen(fakeprinter::Then::Reset));
            // Until the socket has seen the reset (bounded, should it never come).
            for (int i = 0; i < 2000 && inner_.State() == kStateConnected; ++i) {
                QCoreApplication::processEvents();
                std::this_thread::sleep_for(5ms);
            }
        }
        inner_.SendData(bytes);
    }
    void SetEvents(Events events) override { inner_.SetEvents(std::move(events)); }

  private:
    FakePrinter& printer_;
    const int acceptedBefore_;
    int connects_ = 0;
    QtTcpSocketControl inner_;
};

TEST_P(RestoreTcp, AResetThatCannotBeSentStopsTheRestoreBeforeAnyObject) {
    SaveSource();
    FakePrinter& printer = bench.PrinterOn(target());
    ResetBeforeTheResetCommand socket(printer);
    CommAllDevices2004::PrepareComm(ClassComm::kTypeTcpIp, *bench.settings().TheCommGeneral, nullptr,
                                    &socket);
    EXPECT_FALSE(Play(true, bench.Image()));
    EXPECT_EQ(Received(), Command("Z9")) << "the error check only: no reset, no object, no variable";
    EXPECT_TRUE(bench.waits.empty()) << "neither the reset's pause nor a replay's";
    // The question, the link's own report, then what the restore did not do.
    ASSERT_EQ(bench.ui().remarks.size(), 3u);
    EXPECT_EQ(bench.ui().remarks[1].line2.rfind(Text(1800), 0), 0u) << bench.ui().remarks[1].line2;
    EXPECT_EQ(bench.ui().remarks[2].line1, Text(2767));
    EXPECT_EQ(bench.ui().remarks[2].line2, "Backup");
    CommAllDevices2004::PrepareComm(ClassComm::kTypeTcpIp, *bench.settings().TheCommGeneral, nullptr,
                                    bench.main->SocketControl());
}

INSTANTIATE_TEST_SUITE_P(Line, RestoreTcp, ::testing::Values(int16_t{2}),
                         [](const auto&) { return std::string("PtyToTcp"); });

} // namespace
