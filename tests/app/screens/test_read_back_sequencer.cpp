// The read-back as a plain sequencer: a host that only records what the windows were asked, the
// fake printer on 127.0.0.1 answering.
#include "PrinterScripts.h"
#include "ScreensTestSupport.h"

#include "app/core/LibraryBinder.h"
#include "app/link/PrinterConversation.h"
#include "app/screens/PrinterReadBack.h"

#include <filesystem>
#include <map>

#include <gtest/gtest.h>

namespace {

using namespace screentest;

// Runs PrinterReadBack against a host without windows, so that two orders can be checked apart:
// the requests the fake printer received and the calls the host got. SaveDisplayPrinterData drives
// both, and the host writes its calls to events as short texts. The two flags make the host refuse
// an object list or a new window, and have to be set, like the printer's script, before the run
// starts.
class RecordingHost : public ReadBackHost {
  public:
    std::map<int16_t, int16_t> windows; // slot -> printer its window shows
    std::vector<std::string> events;
    bool takesObjectList = true;
    bool canOpen = true;

    int16_t PrinterInSlot(int16_t slot) const override {
        const auto it = windows.find(slot);
        // 0 can stand for "no printer" because printer numbers begin at 1.
        return it == windows.end() ? int16_t{0} : it->second;
    }
    int16_t OpenPrinterWindow(int16_t printerNumber) override {
        events.push_back("open " + std::to_string(printerNumber));
        // The attempt is recorded before the refusal, so a failed open still appears in events.
        if (!canOpen) return -1;
        // The next slot is the number of windows so far: 0 for an empty map, 1 when only slot 4 is
        // filled.
        const auto slot = static_cast<int16_t>(windows.size());
        windows[slot] = printerNumber;
        return slot;
    }
    bool FillPrinterWindow(int16_t slot, std::string&, const std::string& request) override {
        events.push_back("fill " + std::to_string(slot) + " " + request);
        // Looks at the request alone, not at the reply; just the ZH list can be refused.
        return request != PrinterReadBack::kZH || takesObjectList;
    }
    void ShowPrinterWindow(int16_t slot) override { events.push_back("show " + std::to_string(slot)); }
    std::optional<SaveImageChoice> AskSaveImage(int16_t, bool) override { return SaveImageChoice{"T", ""}; }
    QStatusBar* StatusBar() override { return nullptr; }
    QWidget* StatusForm() override { return nullptr; }
    void SetHourglass(bool on) override { events.push_back(on ? "hourglass" : "pointer"); }
};

class Sequencer : public ::testing::Test {
  protected:
    Bench bench;
    RecordingHost host;
    // Has to stay the last member: it is constructed from bench and host, and members are built in
    // the order they are declared.
    PrinterReadBack readBack{bench.settings(), host};
};

TEST_F(Sequencer, AnObjectListTheWindowCannotTakeIsAskedAgainAsTheOlderLists) {
    ScriptHealthy(bench.tcp);
    bench.tcp.On(Command("ZF"), Answer::Bytes(ObjectList({"LABEL"})));
    bench.tcp.On(Command("ZA"), Answer::Bytes(ObjectList({})));
    bench.tcp.On(Command("ZV"), Answer::Bytes(ObjectList({})));
    host.takesObjectList = false;
    EXPECT_TRUE(readBack.SaveDisplayPrinterData(1, "Display"));
    // The refused ZH is followed by the three older lists, then the run goes on with the variables
    // as usual.
    EXPECT_EQ(Transcript(bench.tcp.Received()),
              (std::vector<std::string>{"Z9", "ZH", "ZF", "ZA", "ZV", "ZX", "ZY"}));
    EXPECT_EQ(host.events,
              (std::vector<std::string>{"hourglass", "open 1", "fill 0 Esc_Z9.Req", "fill 0 Esc_ZH.Req",
                                        "fill 0 Esc_ZF.Req", "fill 0 Esc_ZA.Req", "fill 0 Esc_ZV.Req",
                                        "fill 0 Esc_ZX.Req", "fill 0 Esc_ZY.Req", "pointer", "show 0"}));
    EXPECT_TRUE(bench.TakeMessages().empty());
    EXPECT_EQ(bench.ui().statusTexts, (std::vector<std::string>{"ON:" + Text(2400), "OFF:"}));
}

TEST_F(Sequencer, AWindowThatShowsThePrinterIsReusedAndAnyOtherIsNot) {
    ScriptHealthy(bench.tcp);
    CPrinterNetwork& one = bench.settings().ThePrinterNetwork.Item(1);
    one.bDisplayed = true;
    one.iDocumentNumber = 4;
    // Reuse needs both sides to agree: the settings name document 4 as displayed, and the host
    // confirms that slot 4 shows printer 1.
    host.windows[4] = 1;
    EXPECT_EQ(readBack.GetPrinterWindowIndex(1), 4);
    host.windows[4] = 2;
    // Slot 4 now shows printer 2, so a window is opened. The map held one entry, which makes the
    // new slot 1.
    EXPECT_EQ(readBack.GetPrinterWindowIndex(1), 1);
    one.bDisplayed = false;
    host.windows[4] = 1;
    // The slot is right again but the printer is not marked as displayed, so another window opens;
    // with slots 1 and 4 in the map it gets 2.
    EXPECT_EQ(readBack.GetPrinterWindowIndex(1), 2);
    EXPECT_EQ(host.events, (std::vector<std::string>{"open 1", "open 1"}));
}

TEST_F(Sequencer, NoWindowToFillEndsTheRunAfterTheGroupReply) {
    ScriptHealthy(bench.tcp);
    host.canOpen = false;
    // True even though nothing could be filled: the result tells that the run was started, not
    // that it succeeded.
    EXPECT_TRUE(readBack.SaveDisplayPrinterData(1, "Display"));
    EXPECT_EQ(Transcript(bench.tcp.Received()), (std::vector<std::string>{"Z9"}));
    EXPECT_EQ(host.events, (std::vector<std::string>{"hourglass", "open 1", "pointer"}));
}

TEST_F(Sequencer, APrinterNumberOutsideTheListOrABusyLinkStartsNothing) {
    ScriptHealthy(bench.tcp);
    // The bench's list holds two printers, so 3 lies just past its end and 0 just before its
    // start.
    EXPECT_FALSE(readBack.SaveDisplayPrinterData(3, "Display"));
    EXPECT_FALSE(readBack.SaveDisplayPrinterData(0, "Save"));
    {
        PrinterConversation other;
        EXPECT_FALSE(readBack.SaveDisplayPrinterData(1, "Display"));
    }
    EXPECT_EQ(bench.tcp.ReceivedCount(), 0u);
    // Refused before the first step: not even the hourglass was set.
    EXPECT_TRUE(host.events.empty());
}

TEST_F(Sequencer, WithoutTheLibraryNoCommandIsBuiltAndNothingIsSent) {
    ScriptHealthy(bench.tcp);
    // Unloaded first and then deleted, so the next use has to load the library from disk and finds
    // no file.
    VaziLibrary::Unload();
    std::filesystem::remove(std::filesystem::path(Software::GetAppPath()) / VaziLibrary::kLibraryFileName);
    EXPECT_TRUE(readBack.SaveDisplayPrinterData(1, "Display"));
    EXPECT_EQ(bench.tcp.ReceivedCount(), 0u);
    const auto messages = bench.TakeMessages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), Text(2505) + " / Esc_Z9.Req");
    // No "open 1" here: the window is opened after the group reply, which never came. The pointer
    // is still restored.
    EXPECT_EQ(host.events, (std::vector<std::string>{"hourglass", "pointer"}));
}

} // namespace
