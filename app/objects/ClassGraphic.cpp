/*
 * Sends, deletes and describes one graphic, taking its data size from the first line of its file.
 * Initialize_All_Graphic has to come first, since the other methods work from the names and path
 * it stores. Sending reads the header, opens the link if asked, sends a start command and then the
 * file. Deletion joins an optional printer command with the removal of the file, and deleting all
 * graphics repeats the disk half with a fresh object for each child of the selected tree node.
 */
#include "app/objects/ClassGraphic.h"

#include "app/core/AllTexts.h"
#include "app/core/Displays.h"
#include "app/core/ErrorMng.h"
#include "app/core/FileManagement.h"
#include "app/core/TimeModule.h"
#include "app/link/CommAllDevices2004.h"
#include "app/link/TVL_Serie2.h"
#include "app/objects/FormProperties.h"
#include "app/objects/ObjectSteps.h"
#include "app/objects/TreeModel.h"

#include <QGroupBox>
#include <QWidget>

#include <charconv>
#include <exception>

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The size field of a header line: characters 24-29 when character 24 is a digit (sizes of six
// digits), else 25-29; only digits count.
bool readSize(const std::string& line, int32_t& size) {
    // Index 28 is the last one read below, so a shorter line has no complete size field.
    if (line.size() < 29) return false;
    // Indexes are zero-based: "123456" from index 23 gives 123456, while a blank there followed by
    // "01234" gives 1234.
    const std::size_t start = isDigit(line[23]) ? 23 : 24;
    const char* first = line.data() + start;
    const char* last = line.data() + 29;
    // from_chars stops quietly at the first non-digit and would read "12 45" as 12, so the whole
    // field is checked beforehand.
    for (const char* p = first; p < last; ++p)
        if (!isDigit(*p)) return false;
    return std::from_chars(first, last, size).ec == std::errc();
}

} // namespace

// When the dot or blank is missing, find gives npos and substr keeps the whole text. "LOGO 1.VAR"
// gives GraphicName "LOGO 1" and GraphicNameWithNoSpace "LOGO".
void ClassGraphic::Initialize_All_Graphic(const std::string& pstName, const std::string& pstFullFileName) {
    GraphicName = pstName.substr(0, pstName.find('.'));
    FullFileName = pstFullFileName;
    GraphicNameWithNoSpace = GraphicName.substr(0, GraphicName.find(' '));
    GraphicTextToEdit.clear();
}

bool ClassGraphic::GetInfoInBinaryFile(std::string& pstName, int32_t& pSize, int16_t& pOffsetStartGraphic) const {
    std::string line;
    if (!FileManagement::ReadFileUpToMarker(FullFileName, "\n", line)) return false;
    if (!readSize(line, pSize)) {
        ErrorMng::Trap(ErrorMng::kFailureGeneral, "size");
        return false;
    }
    // readSize has made sure of at least 29 characters, so this cut is in range and full length.
    // Blanks inside the ten characters are kept.
    pstName = line.substr(4, 10);
    pOffsetStartGraphic = kOffsetStartGraphic;
    return true;
}

// The header is read before the link is opened, so an unreadable file never reaches the printer.
// The early returns rely on the destructors of the local objects to clear the status text and
// waiting window.
bool ClassGraphic::SendTheGraphic(int16_t pbWithPortManagement, QWidget* pFormWithStatusBar,
                                  QProgressBar* pProgressBar, ClassComm* pcComm, ClassGeneralComm* pcCommGeneral) {
    ErrorMng::FailureScope trap;
    bool result = false;
    {
        ObjectSteps::StatusText status(pFormWithStatusBar, AllTexts::GetText(405));
        ObjectSteps::WaitingWindow waiting;
        std::string name;
        int32_t size = 0;
        int16_t offset = 0;
        if (!GetInfoInBinaryFile(name, size, offset)) {
            ErrorMng::ReportError("372", "", "");
            return false;
        }
        // The header share is added to the data size: 1000 data bytes make a count of 1029.
        const int32_t count = size + offset;
        // Armed only after this method has opened the link itself, so a link managed by the caller
        // stays open. Being declared after the busy signs, it is destroyed before them.
        ObjectSteps::LinkCloser closer(false);
        if (pbWithPortManagement) {
            if (!ObjectSteps::Open(pcComm, pcCommGeneral, pFormWithStatusBar, pProgressBar)) return false;
            closer.Arm();
        }
        const std::string start = TVL_Serie2::CONST_GetStartOnly_ESC_NN_0(0, 0);
        if (!start.empty()) {
            ObjectSteps::Hourglass hourglass(pFormWithStatusBar);
            // The start command has to go out before the file, over the same link; when it is
            // empty, nothing is sent and the result stays false.
            CommAllDevices2004::SendString(start);
            const int16_t code = CommAllDevices2004::SendFile(FullFileName, 2, 0, count);
            if (code == CommAllDevices2004::kFileSent)
                result = true;
            else if (code == CommAllDevices2004::kFileNotCompleted)
                ObjectSteps::ShowTransferCancelled();
        }
    }
    ErrorMng::ReportError("372", "", "");
    return result;
}

// The question shows the name cut at the first blank, but the printer command uses the full
// GraphicName.
bool ClassGraphic::DeleteTheGraphic(int16_t pbWithConfirmDialogBox, int16_t pbDeleteOnPort, int16_t pbDeleteOnHD,
                                    ClassComm* pcComm, ClassGeneralComm* pcCommGeneral,
                                    QWidget* pFormWithStatusBar) {
    ErrorMng::FailureScope trap;
    if (pbWithConfirmDialogBox && !Displays::AskYesNo(AllTexts::GetText(2462), GraphicNameWithNoSpace)) return false;
    const auto onPrinter = [&] {
        const std::string command = TVL_Serie2::CONST_GetDeleteAGraphic_ESC_DV(0, 0, GraphicName);
        if (command.empty()) return false;
        ObjectSteps::StatusText status(pFormWithStatusBar, AllTexts::GetText(2402));
        ObjectSteps::Hourglass hourglass(pFormWithStatusBar);
        // A failed send returns at once, without the wait that gives the printer time after a
        // command.
        if (!ObjectSteps::SendOnce(command, pcComm, pcCommGeneral, pFormWithStatusBar)) return false;
        TimeModule::WaitWithHourglass(1.0, false, pFormWithStatusBar);
        return true;
    };
    return ObjectSteps::DeleteOnPrinterAndDisk(pbDeleteOnPort != 0, onPrinter, pbDeleteOnHD != 0,
                                               FullFileName);
}

// The printer part is one command for all graphics; the disk part walks the children of the
// selected node. Once the disk part is reached the result is true, otherwise it tells whether the
// printer command was sent.
bool ClassGraphic::DeleteAllGraphics(int16_t pbWithConfirmDialogBox, int16_t pbDeleteOnPort, int16_t pbDeleteOnHD,
                                     TreeModel* pTree, ClassComm* pcComm, ClassGeneralComm* pcCommGeneral,
                                     QWidget* pFormWithStatusBar) {
    if (pbWithConfirmDialogBox && !Displays::AskYesNo(AllTexts::GetText(pbDeleteOnPort ? 2461 : 2460), ""))
        return false;
    bool result = false;
    if (pbDeleteOnPort) {
        const std::string command = TVL_Serie2::CONST_GetDeleteAllGraphics_ESC_DV(0, 0);
        if (ObjectSteps::SendOnce(command, pcComm, pcCommGeneral, pFormWithStatusBar)) result = true;
    }
    if (!pbDeleteOnHD || !pTree) return result;
    if (const TreeNode* selected = pTree->Selected())
        for (const TreeNode* child = selected->FirstChild(); child; child = child->NextSibling()) {
            ClassGraphic file;
            file.Initialize_All_Graphic(child->Caption(), child->Tag.Text());
            // Disk only and without a question, since the user was asked at most once above; the
            // printer step is off, so null links are enough.
            file.DeleteTheGraphic(0, 0, -1, nullptr, nullptr, nullptr);
        }
    return true;
}

// The box is shown in every case: when the request is empty or the link does not open, the size is
// simply 0.
void ClassGraphic::DisplayProperties(int16_t pbDirectFromPrinter, ClassComm* pcComm,
                                     ClassGeneralComm* pcCommGeneral, QWidget* pFormWithStatusBar) {
    int64_t size = 0;
    if (pbDirectFromPrinter) {
        ObjectSteps::Hourglass hourglass(pFormWithStatusBar);
        ObjectSteps::StatusText status(nullptr, AllTexts::GetText(2400));
        const std::string request = TVL_Serie2::CONST_GetAGraphic_ESC_ZV(0, 0, GraphicNameWithNoSpace);
        if (!request.empty() && ObjectSteps::Open(pcComm, pcCommGeneral, pFormWithStatusBar)) {
            size = CommAllDevices2004::SendAndReceive(request, 0);
            // Reached only after a successful opening, so each link opened here is closed before
            // the box appears.
            CommAllDevices2004::CloseComm();
        }
    } else {
        size = FileManagement::GetFileLength(FullFileName);
    }
    FormProperties::ShowObject(".VAR", pbDirectFromPrinter != 0, GraphicNameWithNoSpace, FullFileName, size);
}
