/*
 * Asks a printer for its status and answers true only when a reply was read as a status and holds
 * no error. The short entry point lends a record of its own and runs the full check with messages
 * on. The full check opens the link, sends the request, has the record take apart the shared
 * LastReplyText, then closes the link. The result starts as false and is set at one place only, so
 * a failed opening, a missing reply or an exception leaves it false.
 */
#include "app/objects/TVL_Control.h"

#include "app/core/AllTexts.h"
#include "app/core/Displays.h"
#include "app/core/ErrorMng.h"
#include "app/core/TimeModule.h"
#include "app/link/ClassTVLCommandCommon.h"
#include "app/link/CommAllDevices2004.h"
#include "app/link/TVL_Serie2.h"
#include "app/settings/ClassComm.h"
#include "app/settings/ClassGeneralComm.h"

#include <exception>

namespace TVL_Control {
namespace {

// JoinErrors tests this after GetNextError has moved the position on, so the item that brings the
// position to 1000 or beyond is dropped and ends the list.
constexpr std::size_t kErrorListLimit = 1000;

void box(const std::string& line1, const std::string& line2) {
    Displays::ShowRemark(line1, line2, "", "", "-1", "");
}

} // namespace

std::string JoinErrors(const ClassTVLCommandCommon& record) {
    std::string joined;
    std::size_t position = 1;
    std::string item;
    while (record.GetNextError(position, item) && position < kErrorListLimit) {
        if (!joined.empty()) joined += ",";
        joined += item;
    }
    return joined;
}

bool ControlPrinterErrors(ClassComm& pcComm, ClassGeneralComm& pcCommGeneral, QWidget* pForm,
                          std::string& pstText, TcpSocketControl* pSocket) {
    // This record ends with the call, so the errors would be lost if not shown; hence the silent
    // flag is 0.
    ClassTVLCommandCommon record;
    int16_t silent = 0;
    return ControlPrinterErrorsWithCommand(pcComm, pcCommGeneral, pForm, pstText, pSocket, &record, silent);
}

bool ControlPrinterErrorsWithCommand(ClassComm& pcComm, ClassGeneralComm& pcCommGeneral, QWidget* pForm,
                                     std::string& pstText, TcpSocketControl* pSocket,
                                     ClassTVLCommandCommon* pcRecord, int16_t& pbSilent) {
    ErrorMng::FailureScope trap;
    const bool silent = pbSilent != 0;
    bool result = false;
    if (!silent) Displays::ShowWaitingForm("ON");
    bool opened = false;
    try {
        const std::string request = TVL_Serie2::CONST_GetGroupInformation_ESC_Z9(0, 0);
        // Emptied before the exchange, so that text left by an earlier one cannot pass for this
        // printer's reply.
        CommAllDevices2004::LastReplyText.clear();
        if (pSocket) CommAllDevices2004::PrepareComm(ClassComm::kTypeTcpIp, pcCommGeneral, nullptr, pSocket);
        // OpenComm reports success as -1. The flag is kept outside the try block so that the link
        // is closed below exactly when it was opened here, even after an exception.
        opened = CommAllDevices2004::OpenComm(pcComm, &pcCommGeneral, pForm, nullptr, 0) == -1;
        if (opened) {
            const int32_t length = CommAllDevices2004::SendAndReceive(request, 0);
            if (length <= 0) {
                TimeModule::Yield();
                if (Displays::IsWaitingCanceled())
                    box(AllTexts::GetText(1837), "");
                else
                    box(AllTexts::GetText(2501), AllTexts::GetText(1500));
            } else if (CommAllDevices2004::LastReplyText.empty()) {
                box(AllTexts::GetText(2501), AllTexts::GetText(2230));
            } else if (pcRecord) {
                // Only a reply that reads as a status can say that the printer is free of errors.
                const bool parsed = pcRecord->GetCollectionAll(CommAllDevices2004::LastReplyText, 0, 0);
                if (!parsed || !pcRecord->bStatusRead) {
                    box(AllTexts::GetText(2501), AllTexts::GetText(2230));
                } else if (!pcRecord->IsThereError()) {
                    result = true;
                } else {
                    // The caller's text takes the place of the printer's own list: with "E5" in
                    // pstText the message is text 2561 followed by ": E5".
                    const std::string errors = !pstText.empty()
                                                   ? AllTexts::GetText(2561) + ": " + pstText
                                                   : JoinErrors(*pcRecord);
                    if (silent)
                        pcRecord->stAllErrors = errors;
                    else
                        box(AllTexts::GetText(373), errors);
                }
            }
        }
    } catch (const std::exception& e) {
        // The exception ends here so that the steps below still run: the link is closed and the
        // waiting window taken down.
        ErrorMng::TrapException(e);
    }
    ErrorMng::ReportError("32000", "", "");
    if (opened) CommAllDevices2004::CloseComm();
    if (!silent) Displays::ShowWaitingForm("OFF");
    return result;
}

} // namespace TVL_Control
