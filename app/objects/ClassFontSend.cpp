// Sending, deleting and describing a font object.
#include "app/objects/ClassFont.h"

#include "app/core/AllTexts.h"
#include "app/core/Displays.h"
#include "app/core/ErrorMng.h"
#include "app/core/FileManagement.h"
#include "app/core/Software.h"
#include "app/core/TimeModule.h"
#include "app/link/CommAllDevices2004.h"
#include "app/link/TVL_Serie2.h"
#include "app/objects/FontSFP.h"
#include "app/objects/ObjectSteps.h"
#include "app/objects/TreeModel.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include <exception>
#include <filesystem>
#include <fstream>

namespace {

void refuse(int text) {
    Displays::ShowRemark(AllTexts::GetText(text), "", "", "", "-1", "");
}

// Pads only; the result is six characters because the caller has already refused sizes above
// kLargestFont.
std::string sixDigits(int64_t value) {
    std::string digits = std::to_string(value);
    if (digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
    return digits;
}

} // namespace

// Sends a header and then the file's bytes. A prepared file has its first line replaced by a
// rewritten one; any other file gets a header built from the object's fields. Only a file reported
// as completely sent gives true.
bool ClassFont::SendTheFont(int16_t pbWithPortManagement, QWidget* pFormWithStatusBar, QProgressBar* pProgressBar,
                            ClassComm* pcComm, ClassGeneralComm* pcCommGeneral) {
    ErrorMng::FailureScope trap;
    const bool prepared = IsAPreparedFile();
    // The content decides before the name: a file called .TTF or .SFP that already begins with the
    // font-load frame goes out without the dialog. A dialog that is not confirmed ends the call
    // before the link is touched.
    if (!prepared && (IsItATTF() || IsItASFP())) {
        FontSFP dialog;
        dialog.Initialise(*this);
        dialog.EnableChangeNumbers();
        dialog.ShowModal();
        if (!dialog.DisplayConfirmed) return false;
    }
    bool result = false;
    try {
        ObjectSteps::StatusText status(pFormWithStatusBar, AllTexts::GetText(2403));
        // Everything that goes out is read and checked before the link opens: a font that
        // cannot be sent whole is not started.
        std::string header;
        int16_t skipStart = 0;
        int32_t length = 0;
        if (prepared) {
            // Each outcome but Ready ends here with false: a first line that is too long is
            // reported as a file failure, an incomplete file gets its own remark, and an
            // unreadable one adds no box at this point.
            const PreparedHeader file = ReadPreparedHeader();
            if (file.outcome == PreparedHeader::Outcome::LineTooLong) {
                ErrorMng::Trap(ErrorMng::kFailureFile, FullFileName);
                ErrorMng::ReportError("372", "", "");
                return false;
            }
            if (file.outcome == PreparedHeader::Outcome::Incomplete) refuse(2701);
            if (file.outcome != PreparedHeader::Outcome::Ready) return false;
            header = file.header;
            // The file's first line is skipped because the rewritten header has already taken its
            // place.
            skipStart = file.firstLineLength;
            // With a 22-byte first line and 500 bytes declared, 501 bytes are asked for from
            // offset 22 on.
            length = 1 + file.dataLength; // the separating ESC and the data, never the reply's end
        } else {
            // The stream serves only to find out whether the file can be opened; the size comes
            // from the file system.
            std::ifstream in(FullFileName, std::ios::binary);
            std::error_code error;
            const auto size = std::filesystem::file_size(FullFileName, error);
            if (!in || error) {
                ErrorMng::ShowRemarkMessage(AllTexts::GetText(300), AllTexts::GetText(400) + ":" + FullFileName);
                return false;
            }
            // A size of 1000000 would need seven digits and push the rest of the header out of
            // place.
            if (static_cast<int64_t>(size) > kLargestFont) {
                refuse(2702);
                return false;
            }
            // The size is taken again at sending time and must be stored before the header is
            // built, which copies FontLengthOn6. The object keeps the new value afterwards.
            FontLengthOn6 = sixDigits(static_cast<int64_t>(size));
            header = GetCommandSendAFont_ESC_A_NN_HH_LL_ESC(0);
        }
        // An empty header means that no load command was available; leaving here keeps the link
        // closed.
        if (header.empty()) return false;

        // The closer is armed only after this method has opened the link itself, so a link the
        // caller holds open is left to the caller.
        ObjectSteps::LinkCloser closer(false);
        if (pbWithPortManagement) {
            if (!ObjectSteps::Open(pcComm, pcCommGeneral, pFormWithStatusBar, pProgressBar)) return false;
            closer.Arm();
        }
        ObjectSteps::Hourglass hourglass(pFormWithStatusBar);
        ObjectSteps::WaitingWindow waiting;
        // The header has to go first. A raw font's header ends with the separating ESC; for a
        // prepared file that ESC is the first byte SendFile is asked to send.
        CommAllDevices2004::SendString(header);
        const int16_t code = CommAllDevices2004::SendFile(FullFileName, skipStart, 0, length);
        // Any code other than these two leaves the result false without a box from here.
        if (code == CommAllDevices2004::kFileSent)
            result = true;
        else if (code == CommAllDevices2004::kFileNotCompleted)
            ObjectSteps::ShowTransferCancelled();
    } catch (const std::exception& e) {
        ErrorMng::TrapException(e);
    }
    // Reached after a normal run and after a trapped exception alike; the early returns above do
    // not pass here.
    ErrorMng::ReportError("372", "", "");
    return result;
}

bool ClassFont::DeleteTheFont(int16_t pbWithConfirmDialogBox, int16_t pbDeleteOnPort, int16_t pbDeleteOnHD,
                              QWidget* pFormWithStatusBar, ClassComm* pcComm, ClassGeneralComm* pcCommGeneral) {
    ErrorMng::FailureScope trap;
    if (pbWithConfirmDialogBox && !Displays::AskYesNo(AllTexts::GetText(2455), FontNameWithNoSpace)) return false;
    // The printer part is handed over as a function, so it can be left out when only the disk file
    // is to go. It answers false without opening the link when no delete command is available.
    const auto onPrinter = [&] {
        const std::string command = TVL_Serie2::CONST_GetDeleteAFont_ESC_DA(0, 0, FontNameWithNoSpace);
        if (command.empty()) return false;
        ObjectSteps::StatusText status(pFormWithStatusBar, AllTexts::GetText(2404));
        ObjectSteps::Hourglass hourglass(pFormWithStatusBar);
        const bool opened = ObjectSteps::SendOnce(command, pcComm, pcCommGeneral, pFormWithStatusBar);
        TimeModule::WaitWithHourglass(1.0, false, pFormWithStatusBar);
        // A printer that could not be reached deleted nothing: no refresh is to follow.
        return opened;
    };
    return ObjectSteps::DeleteOnPrinterAndDisk(pbDeleteOnPort != 0, onPrinter, pbDeleteOnHD != 0,
                                               FullFileName);
}

bool ClassFont::DeleteAllFonts(int16_t pbWithConfirmDialogBox, int16_t pbDeleteOnPort, int16_t pbDeleteOnHD,
                               QWidget* pFormWithStatusBar, TreeModel* pTree, ClassComm* pcComm,
                               ClassGeneralComm* pcCommGeneral) {
    // The question names the printer or the disk case by pbDeleteOnPort; with both flags set, the
    // printer's text is shown. A No leaves everything as it is.
    if (pbWithConfirmDialogBox && !Displays::AskYesNo(AllTexts::GetText(pbDeleteOnPort ? 2452 : 2458), ""))
        return false;
    bool result = false;
    // One command covers all fonts of the printer, so no list of names is needed.
    if (pbDeleteOnPort) {
        const std::string command = TVL_Serie2::CONST_GetDeleteAllFonts_ESC_DA(0, 0);
        if (ObjectSteps::SendOnce(command, pcComm, pcCommGeneral, pFormWithStatusBar)) result = true;
    }
    // Without a disk part, or without a tree, the answer is the printer's alone. Past this point
    // the method returns true, whatever the single files gave and even if no node is selected.
    if (!pbDeleteOnHD || !pTree) return result;
    if (const TreeNode* selected = pTree->Selected())
        for (const TreeNode* child = selected->FirstChild(); child; child = child->NextSibling()) {
            ClassFont file;
            // The Tag is passed as the full path too, and a full path that is not empty makes the
            // directory argument irrelevant.
            file.Initialize_All_Font(child->Caption(), child->Tag.Text(), child->Tag.Text(), 0);
            // Asks no question for the single file and leaves the printer out, which is why the
            // null link and form pointers are enough. The nodes themselves stay in the tree.
            file.DeleteTheFont(0, 0, -1, nullptr, nullptr, nullptr);
        }
    return true;
}

// Takes the size from one of three places: the length field for a raw font, the disk for another
// file, or the printer itself. Only the printer's way can end without showing the box.
void ClassFont::PropertiesTheFont(int16_t pbDirectFromPrinter, QWidget* pFormWithStatusBar, ClassComm* pcComm,
                                  ClassGeneralComm* pcCommGeneral) {
    ErrorMng::FailureScope trap;
    try {
        FontSFP dialog;
        dialog.Initialise(*this);
        dialog.Title->setPlainText(AllTexts::ToDisplay(AllTexts::GetText(1905) + ": " + FontNameWithNoSpace));
        // The box only informs here, so there is nothing to confirm.
        dialog.CmdYES->setVisible(false);
        int64_t size = 0;
        bool show = true;
        if (IsItATTF() || IsItASFP()) {
            size = ObjectSteps::NumericValue(FontLengthOn6);
        } else if (!pbDirectFromPrinter) {
            size = FileManagement::GetFileLength(FullFileName);
        } else {
            show = false;
            {
                // These helpers live in an inner block, so they are gone before the modal box
                // appears.
                ObjectSteps::Hourglass hourglass(pFormWithStatusBar);
                ObjectSteps::StatusText status(pFormWithStatusBar, AllTexts::GetText(2400));
                ObjectSteps::WaitingWindow waiting;
                const std::string request = TVL_Serie2::CONST_GetAFontInformation_ESC_ZA(0, 0, FontNameWithNoSpace);
                if (!request.empty() && ObjectSteps::Open(pcComm, pcCommGeneral, pFormWithStatusBar)) {
                    // A result under 15 is not taken as the size; the number in the text of the
                    // last reply is used instead.
                    size = CommAllDevices2004::SendAndReceive(request, 0);
                    // The link is closed before the box opens, so it is not held while the user
                    // reads.
                    CommAllDevices2004::CloseComm();
                    if (size < 15) size = ObjectSteps::NumericValue(CommAllDevices2004::LastReplyText);
                    show = true;
                } else {
                    CommAllDevices2004::CloseComm();
                }
            }
            // A cancelled wait suppresses the box even if an answer did arrive.
            if (Displays::IsWaitingCanceled()) show = false;
            if (show) Software::PrepareFormLook(&dialog, "", "");
        }
        if (show) {
            dialog.FileSize->setText(AllTexts::ToDisplay(FileManagement::GetFileSizeText(size, "")));
            dialog.ShowModal();
        }
    } catch (const std::exception& e) {
        ErrorMng::TrapException(e);
    }
    ErrorMng::ReportError("372", "", "");
}

// The same box without a size and without loading a font into the dialog: neither a file nor the
// link is used.
void ClassFont::PropertiesTheFonts() {
    ErrorMng::FailureScope trap;
    try {
        FontSFP dialog;
        dialog.Title->setPlainText(AllTexts::ToDisplay(AllTexts::GetText(1905) + ": " + FontNameWithNoSpace));
        dialog.CmdYES->setVisible(false);
        dialog.FileSize->setVisible(false);
        dialog.ShowModal();
    } catch (const std::exception& e) {
        ErrorMng::TrapException(e);
    }
    ErrorMng::ReportError("372", "", "");
}
