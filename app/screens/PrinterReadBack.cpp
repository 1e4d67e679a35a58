#include "app/screens/PrinterReadBack.h"

#include "app/core/AllTexts.h"
#include "app/core/Displays.h"
#include "app/core/ErrorMng.h"
#include "app/link/ClassTVLCommandCommon.h"
#include "app/link/CommAllDevices2004.h"
#include "app/link/PrinterConversation.h"
#include "app/link/ReplyRule.h"
#include "app/link/TVL_Serie2.h"
#include "app/objects/PrinterImageWriter.h"
#include "app/objects/SavedObject.h"
#include "app/settings/CSettings.h"

#include <exception>

namespace {

enum class Request { Z9, ZH, ZF, ZA, ZV, ZX, ZY, None };

const char* NameOf(Request r) {
    switch (r) {
    case Request::Z9:
        return PrinterReadBack::kZ9;
    case Request::ZH:
        return PrinterReadBack::kZH;
    case Request::ZF:
        return PrinterReadBack::kZF;
    case Request::ZA:
        return PrinterReadBack::kZA;
    case Request::ZV:
        return PrinterReadBack::kZV;
    case Request::ZX:
        return PrinterReadBack::kZX;
    case Request::ZY:
        return PrinterReadBack::kZY;
    case Request::None:
        break;
    }
    return "";
}

// Every request goes out without a network address: the printer is reached through its own link.
std::string CommandOf(Request r) {
    switch (r) {
    case Request::Z9:
        return TVL_Serie2::CONST_GetGroupInformation_ESC_Z9(0, 0);
    case Request::ZH:
        return TVL_Serie2::CONST_GetGroupInformation_ESC_ZH(0, 0);
    case Request::ZF:
        return TVL_Serie2::CONST_GetRequestFormats_ESC_ZF(0, 0);
    case Request::ZA:
        return TVL_Serie2::CONST_GetRequestFonts_ESC_ZA(0, 0);
    case Request::ZV:
        return TVL_Serie2::CONST_GetRequestGraphics_ESC_ZV(0, 0);
    case Request::ZX:
        return TVL_Serie2::CONST_GetRequestOrSendSystemVariables(0, 0, std::string());
    case Request::ZY:
        return TVL_Serie2::CONST_GetMechanicalVariables_ESC_ZY(0, 0);
    case Request::None:
        break;
    }
    return std::string();
}

Request NextOf(Request r) {
    switch (r) {
    case Request::Z9:
        return Request::ZH;
    case Request::ZH:
        return Request::ZX;
    case Request::ZF:
        return Request::ZA;
    case Request::ZA:
        return Request::ZV;
    case Request::ZV:
        return Request::ZX;
    case Request::ZX:
        return Request::ZY;
    case Request::ZY:
    case Request::None:
        break;
    }
    return Request::None;
}

// The read-back's messages: two lines and only the close button.
void Message(const std::string& line1, const std::string& line2) {
    Displays::ShowRemark(line1, line2, "", "", AllTexts::GetText(1317), "");
}
void Message(int line1, int line2) {
    Message(AllTexts::GetText(line1), AllTexts::GetText(line2));
}

// A step of the finishing that fails is told and the next step runs.
template <typename Step> void Finish(Step step) {
    try {
        step();
    } catch (const std::exception&) {
        ErrorMng::ShowRemarkMessage(AllTexts::GetText(1213), AllTexts::GetText(300));
    }
}

} // namespace

int16_t PrinterReadBack::GetPrinterWindowIndex(int16_t printerNumber) {
    try {
        const CPrinterNetwork& printer = settings_.ThePrinterNetwork.Item(printerNumber);
        if (printer.bDisplayed && host_.PrinterInSlot(printer.iDocumentNumber) == printerNumber)
            return printer.iDocumentNumber;
    } catch (const std::exception&) {
    }
    return host_.OpenPrinterWindow(printerNumber);
}

bool PrinterReadBack::SaveDisplayPrinterData(int16_t printerNumber, const std::string& requestedMode) {
    Global_PrinterMemorySaved_DataName.clear();
    Global_PrinterMemorySaved_Title.clear();
    if (PrinterConversation::IsBusy()) return false;
    ClassComm* link = nullptr;
    try {
        link = &settings_.ThePrinterNetwork.Item(printerNumber).TheComm;
    } catch (const std::exception&) {
        return false;
    }
    std::string mode = requestedMode;
    const bool display = mode == "Display";
    std::string title;
    std::string store; // empty: the configured store
    if (mode == "Save" || mode == "Export") {
        const auto choice = host_.AskSaveImage(printerNumber, mode == "Export");
        if (!choice) return false;
        title = choice->title;
        if (mode == "Export") store = choice->folder;
    }

    PrinterConversation conversation;
    Displays::SetStatusPanelText("ON", AllTexts::GetText(2400), host_.StatusBar());
    Displays::ShowWaitingForm("ON", "", "");
    host_.SetHourglass(true);
    if (CommAllDevices2004::OpenComm(*link, settings_.TheCommGeneral.get(), host_.StatusForm(), nullptr, 0) !=
        -1) {
        CommAllDevices2004::CloseComm();
        Displays::SetStatusPanelText("OFF", AllTexts::GetText(2400), host_.StatusBar());
        Displays::ShowWaitingForm("OFF", "", "");
        host_.SetHourglass(false);
        return false;
    }

    PrinterImageWriter writer(settings_);
    ClassTVLCommandCommon record;
    Request current = Request::Z9;
    bool stop = false;
    bool handled = true;
    int16_t slot = -1;
    std::string dataName;
    // A backup is recorded only for an image that holds everything the printer gave.
    bool uploadFailed = false;
    bool zxSaved = false;
    bool zySaved = false;
    try {
        while (!stop) {
            handled = true;
            const std::string command = CommandOf(current);
            Request next = Request::None;
            bool zyFailed = false;
            if (Displays::IsWaitingCanceled()) {
                handled = false;
                stop = true;
            }
            if (handled) {
                CommAllDevices2004::LastReplyText.clear();
                if (command.empty()) {
                    Message(AllTexts::GetText(2505), NameOf(current));
                    handled = false;
                    stop = true;
                } else if (CommAllDevices2004::SendAndReceive(command, TVL_Serie2::kReplyUntilOk) == 0) {
                    handled = false;
                    const int32_t error = CommAllDevices2004::LinkLastError;
                    if (error == CommAllDevices2004::kShortWrite ||
                        error == CommAllDevices2004::kCancelledByUser) {
                        stop = true;
                    } else if (current == Request::ZH) {
                        Message(2509, 2510);
                        next = Request::ZF;
                    } else if (current == Request::ZA || current == Request::ZV) {
                        next = Request::ZX;
                    } else if (current == Request::ZY) {
                        stop = true;
                        Message(2509, 2510);
                        handled = true;
                        zyFailed = true;
                    } else {
                        Message(2501, 2230);
                        stop = true;
                    }
                }
            }
            if (Displays::IsWaitingCanceled()) {
                handled = false;
                stop = true;
            }
            if (handled) {
                next = NextOf(current);
                std::string reply = CommAllDevices2004::LastReplyText;
                const std::string name = NameOf(current);
                if (display) {
                    if (current == Request::Z9) {
                        slot = GetPrinterWindowIndex(printerNumber);
                        if (slot < 0) {
                            handled = false;
                            stop = true;
                        }
                    }
                    if (slot >= 0 && !host_.FillPrinterWindow(slot, reply, name) && current == Request::ZH)
                        next = Request::ZF;
                } else if (current == Request::Z9) {
                    SavedObject::SetTreeKeyPrefix(title);
                    if (!writer.SaveOnHDWithEscZ9(reply, dataName, store)) {
                        stop = true;
                    } else if (mode == "Save") {
                        Global_PrinterMemorySaved_DataName = dataName;
                        Global_PrinterMemorySaved_Title = title;
                    } else {
                        mode = "Save"; // an export goes on as a save into its own folder
                    }
                } else if (current == Request::ZH) {
                    if (!writer.SaveOnHDWithEscZH(reply, dataName, store)) stop = true;
                    record.GetCollectionAll_ZH(reply);
                    CommAllDevices2004::LastReplyText.clear();
                    if (!writer.SaveDetailsOnHDWithEscZH(dataName, record, store)) {
                        stop = true;
                        uploadFailed = true;
                    }
                } else if (current == Request::ZF || current == Request::ZA || current == Request::ZV) {
                    // Without its name lists an older printer's image could not be restored.
                    if (!writer.SaveOnHDWithOlderList(reply, name, dataName, store)) stop = true;
                    record.GetCollectionAll_OLD_ESC_Zxx(reply, name);
                    if (!writer.SaveDetailsOnHDWithEscZH(dataName, record, store)) {
                        stop = true;
                        uploadFailed = true;
                    }
                } else if (current == Request::ZX) {
                    zxSaved = writer.SaveOnHDWithEscZX(reply, dataName, store);
                } else if (current == Request::ZY && !zyFailed) {
                    // A dump cut short is no backup of the variables: nothing is written.
                    zySaved = writer.SaveOnHDWithEscZY(reply, dataName, store);
                }
            }
            current = next;
            if (current == Request::None) stop = true;
        }
    } catch (const std::exception&) {
        // A run-time failure ends the requests; the finishing runs with the flags as they stand.
        ErrorMng::ClearPendingFailure();
    }

    const bool cancelled = Displays::IsWaitingCanceled();
    Finish([&] {
        if (!cancelled) return;
        Displays::ShowWaitingForm("on", "", "");
        CommAllDevices2004::ResetReception();
    });
    Finish([] { CommAllDevices2004::CloseComm(); });
    Finish([&] { host_.SetHourglass(false); });
    Finish([&] {
        if (!cancelled) return;
        // One cancel, one box: an upload the cancel ended has shown it already.
        if (!writer.CancelShown()) Message(AllTexts::GetText(1837), "");
        handled = false;
    });
    Finish([] { Displays::ShowWaitingForm("OFF", "", ""); });
    Finish([&] {
        if (!handled) return;
        if (display && slot >= 0)
            host_.ShowPrinterWindow(slot);
        else if (mode == "Save" && !uploadFailed && zxSaved && zySaved)
            settings_.SaveTheActualBackupDate();
    });
    Finish([&] { Displays::SetStatusPanelText("OFF", "$", host_.StatusBar()); });
    Finish([&] { writer.ShowNamesNotSaved(); });
    return true;
}
