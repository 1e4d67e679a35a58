// Deleting a format object on the printer and on disk, its properties box, and the variable
// records of its file.
#include "app/objects/ClassFormatCommon.h"

#include "app/core/AllTexts.h"
#include "app/core/Displays.h"
#include "app/core/ErrorMng.h"
#include "app/core/FileManagement.h"
#include "app/core/TextFunctions.h"
#include "app/core/TimeModule.h"
#include "app/link/CollectionVariables.h"
#include "app/link/CommAllDevices2004.h"
#include "app/link/TVL_Serie2.h"
#include "app/objects/FormProperties.h"
#include "app/objects/ObjectSteps.h"
#include "app/objects/TreeModel.h"

#include <QGroupBox>
#include <QWidget>

#include <exception>

// Asks first when told to, then hands the printer step and the disk path together to
// ObjectSteps::DeleteOnPrinterAndDisk, whose answer is the result. The int16_t flags count as set
// for any non-zero value, so the -1 passed by DeleteAllFormats means yes. A refusal, or an
// exception while asking, returns false before anything is deleted.
bool ClassFormatCommon::DeleteTheFormat(int16_t pbWithConfirmDialogBox, int16_t pbDeleteOnPort,
                                        int16_t pbDeleteOnHD, QWidget* pFormWithStatusBar, ClassComm* pcComm,
                                        ClassGeneralComm* pcCommGeneral) {
    ErrorMng::FailureScope trap;
    try {
        if (pbWithConfirmDialogBox &&
            !Displays::AskYesNo(AllTexts::GetText(GlobalItsACustomData ? 2466 : 2454), FormatNameWithNoSpace))
            return false;
    } catch (const std::exception& e) {
        ErrorMng::TrapException(e);
        ErrorMng::ReportError("372", "", "");
        return false;
    }
    // Captures by reference, so it must not be kept beyond this call. An empty command ends it
    // with false before any status text or link is touched.
    const auto onPrinter = [&] {
        const std::string command = TVL_Serie2::CONST_GetDeleteAFormat_ESC_DF(0, 1, FormatName);
        if (command.empty()) return false;
        ObjectSteps::StatusText status(nullptr, AllTexts::GetText(2402));
        // The outcome is kept in a variable because the wait below comes between the send and the
        // return.
        const bool opened = ObjectSteps::SendOnce(command, pcComm, pcCommGeneral, pFormWithStatusBar);
        TimeModule::WaitWithHourglass(1.0, false, pFormWithStatusBar);
        // A printer that could not be reached deleted nothing: no refresh is to follow.
        return opened;
    };
    return ObjectSteps::DeleteOnPrinterAndDisk(pbDeleteOnPort != 0, onPrinter, pbDeleteOnHD != 0,
                                               FullFileName);
}

// Clears the printer with one command, but the disk file by file, through the children of the
// selected tree node. When the disk part is not wanted or there is no tree, the result is that of
// the printer send; otherwise it is true.
bool ClassFormatCommon::DeleteAllFormats(int16_t pbWithConfirmDialogBox, int16_t pbDeleteOnPort,
                                         int16_t pbDeleteOnHD, QWidget* pFormWithStatusBar, TreeModel* pTree,
                                         ClassComm* pcComm, ClassGeneralComm* pcCommGeneral) {
    if (pbWithConfirmDialogBox) {
        // Customised data takes 2467 whatever the target; for other formats the question is 2453
        // when the printer is included and 2459 for the disk alone.
        const int text = GlobalItsACustomData ? 2467 : (pbDeleteOnPort ? 2453 : 2459);
        if (!Displays::AskYesNo(AllTexts::GetText(text), "")) return false;
    }
    bool printerDone = false;
    if (pbDeleteOnPort) {
        const std::string command = TVL_Serie2::CONST_GetDeleteAllFormats_ESC_DF(0, 1);
        if (ObjectSteps::SendOnce(command, pcComm, pcCommGeneral, pFormWithStatusBar)) printerDone = true;
    }
    if (!pbDeleteOnHD || !pTree) return printerDone;
    const TreeNode* selected = pTree->Selected();
    if (!selected) return true;
    // Only the customised-data flag of this object is kept: each child is deleted as a file.
    for (const TreeNode* child = selected->FirstChild(); child; child = child->NextSibling()) {
        ClassFormatCommon file;
        file.Initialize_All_Format(child->Caption(), child->Tag.Text(), 0);
        // The flags 0, 0, -1 mean no question, no printer and disk only, which is why the form and
        // both links can be null. The tree nodes are left in place, so the walk to the next
        // sibling stays valid.
        file.DeleteTheFormat(0, 0, -1, nullptr, nullptr, nullptr);
    }
    return true;
}

void ClassFormatCommon::DisplayProperties(int16_t pbDirectFromPrinter, ClassComm* pcComm,
                                          ClassGeneralComm* pcCommGeneral, QWidget* pFormWithStatusBar) {
    int64_t size = 0;
    bool show = true;
    if (pbDirectFromPrinter) {
        // Stays false until the link has opened, so an empty request or a failed opening shows no
        // box at all.
        show = false;
        {
            // These three live only in this inner block, so the busy signs end before the
            // properties box is opened.
            ObjectSteps::Hourglass hourglass(pFormWithStatusBar);
            ObjectSteps::StatusText status(pFormWithStatusBar, AllTexts::GetText(2400));
            ObjectSteps::WaitingWindow waiting;
            const std::string request = TVL_Serie2::CONST_GetFormat_ESC_F(0, 0, FormatNameWithNoSpace);
            if (!request.empty() && ObjectSteps::Open(pcComm, pcCommGeneral, pFormWithStatusBar)) {
                size = CommAllDevices2004::SendAndReceive(request, 0);
                CommAllDevices2004::CloseComm();
                show = true;
            }
        }
        // A cancel wins even over a reply that was received.
        if (Displays::IsWaitingCanceled()) show = false;
    } else {
        size = FileManagement::GetFileLength(FullFileName);
    }
    if (!show) return;
    FormProperties::ShowObject(GlobalItsACustomData ? ".CTM" : ".FRM", pbDirectFromPrinter != 0, FormatName,
                               FullFileName, size);
}

// Returns the number of names added, counting a name again each time it occurs; a missing or
// unreadable file gives 0 and leaves the collection as it was.
int32_t ClassFormatCommon::GetAllVariablesFromTheFormatFile(CollectionVariables& pstVariables) {
    std::string text;
    if (!FileManagement::FileExists(FullFileName) || !FileManagement::ReadWholeFile(FullFileName, text)) return 0;
    PrepareTextToEdit(text, 0);
    int32_t added = 0;
    // The literals are split because "\x1b0" would be read as one longer hex escape. Neither
    // marker is the beginning of the other, so no field is counted twice; the names of the first
    // marker are all added before those of the second.
    for (const char* marker : {"\x1b" "0GE", "\x1b" "0E"}) {
        std::size_t position = 1;
        std::string name;
        // The loop relies on ExtractBetween moving the position forward on each hit.
        while (position <= text.size() && TextFunctions::ExtractBetween(marker, " ", position, text, name)) {
            pstVariables.Add("", name);
            ++added;
        }
    }
    return added;
}
