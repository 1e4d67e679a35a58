/*
 * Turns the replies of a read-back into the files of one image folder. SaveOnHDWithEscZ9 has to
 * come first: it finds the folder name and hands it back in pstDirDataName, which the other
 * writers need to reach the folder. The request files go through SaveRequestFile, which checks the
 * size of what it wrote. SaveDetailsOnHDWithEscZH walks the object list, lets PlanUpload turn an
 * entry into a request, a reply rule and a path, and stores the reply left in
 * CommAllDevices2004::LastReplyText.
 */
#include "app/objects/PrinterImageWriter.h"

#include "app/core/AllTexts.h"
#include "app/core/Displays.h"
#include "app/core/ErrorMng.h"
#include "app/core/FileManagement.h"
#include "app/core/FormEditFormatText.h"
#include "app/core/TextFunctions.h"
#include "app/core/UiServices.h"
#include "app/link/ClassTVLCommandCommon.h"
#include "app/link/CommAllDevices2004.h"
#include "app/link/ReplyRule.h"
#include "app/link/TVL_Serie2.h"
#include "app/objects/ClassPrinterMemory.h"
#include "app/objects/SavedObject.h"
#include "app/settings/CSettings.h"

#include <exception>
#include <filesystem>
#include <system_error>

namespace {

// The message boxes of a save: two lines and only the close button.
void ShowClosable(const std::string& line1, const std::string& line2) {
    Displays::ShowRemark(line1, line2, "", "", AllTexts::GetText(1317), "");
}

// The box of an upload without reply: the request on its second line, its control bytes (ESC,
// CR, LF) drawn as their visible control pictures as the editor and the viewer draw them.
void ShowFailedRequest(const std::string& request) {
    RemarkRequest box;
    box.line1 = AllTexts::GetText(1810);
    box.line2 = FormEditText::BytesWithControlPictures(request).toStdString();
    box.line2Utf8 = true;
    box.cancelFlag = AllTexts::GetText(1317);
    Ui().ShowRemark(box);
}

// Whether the file now holds exactly the text and its CR LF.
bool Written(const std::string& path, const std::string& text) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // Only the length is compared, not the content: a reply of 10 bytes must give a file of 12. A
    // file whose size cannot be read counts as not written.
    return !ec && size == text.size() + 2;
}

} // namespace

std::optional<PrinterImageWriter::ObjectUpload>
PrinterImageWriter::PlanUpload(const std::string& listedName, const std::string& type,
                               const std::string& imageFolder) {
    // The trimmed name serves both the request and the file name, so blanks that pad a listed name
    // reach neither the printer nor the disk.
    const std::string name = TextFunctions::TrimTrailingBlanks(listedName);
    // A name that would put a file anywhere but in the image folder is neither asked for nor
    // stored.
    if (!SavedObject::IsSafeFileName(name) || imageFolder.empty()) return std::nullopt;
    ObjectUpload upload;
    std::string extension;
    if (type == "4") {
        upload.request = TVL_Serie2::CONST_GetFormat_ESC_F(0, 0, name);
        // Formats are text, so their reply may end at the printer's OK; the two binary kinds below
        // need a rule of their own.
        upload.flags = TVL_Serie2::kReplyUntilOk;
        extension = ".FRM";
    } else if (type == "6") {
        // Graphic and font data may hold "OK" LF: the reply ends only after the size its header
        // declares.
        upload.request = TVL_Serie2::CONST_GetAGraphic_ESC_ZV(0, 0, name);
        upload.flags = TVL_Serie2::kReplyGraphicUpload;
        extension = ".VAR";
    } else if (type == "3") {
        upload.request = TVL_Serie2::CONST_GetAFontInformation_ESC_ZA(0, 0, name);
        upload.flags = TVL_Serie2::kReplyFontUpload;
        extension = ".TTF_SFP";
    } else {
        return std::nullopt;
    }
    if (upload.request.empty()) return std::nullopt;
    std::string fileName = name;
    upload.path = SavedObject::MakeObjectFullFileName(imageFolder, fileName, extension);
    return upload;
}

// The caller's folder wins over the configured one. The result is empty when neither exists:
// SaveRequestFile then fails, while SaveDetailsOnHDWithEscZH treats it as nothing to do.
std::string PrinterImageWriter::StoreFolder(const std::string& pstDirToSave) const {
    if (!pstDirToSave.empty()) return pstDirToSave;
    return settings_.TheDirectories ? settings_.TheDirectories->FromThePrinter : std::string();
}

bool PrinterImageWriter::SaveOnHDWithEscZ9(const std::string& pDataZ9, std::string& pstDirDataName,
                                           const std::string& pstDirToSave) {
    ErrorMng::FailureScope scope;
    try {
        // The resolved store is used for the messages only. The memory object gets the settings
        // and the unresolved pstDirToSave, so an empty argument reaches it as empty.
        const std::string store = StoreFolder(pstDirToSave);
        ClassPrinterMemory memory;
        memory.Initialize_All(settings_, std::string());
        std::string name;
        // The call fills in name, which was empty until now, along with the full path. The same
        // name goes into the index entry and back to the caller.
        const std::string folder = memory.Find_FullPathSubDir_Data(name, pstDirToSave);
        // The folder first: an index entry is written only for an image that has a folder.
        if (folder.empty() || !FileManagement::CreateDirectoryTree(folder)) {
            ErrorMng::ShowRemarkMessage(AllTexts::GetText(407), store);
            return false;
        }
        const auto entry = memory.FileDataIni_Add_NewDir(
            SavedObject::kRootSection, SavedObject::JoinWithComma(SavedObject::TreeKeyPrefix(), name),
            pstDirToSave);
        if (entry != ClassPrinterMemory::IndexWrite::Written) {
            std::error_code ec;
            // The error_code form does not throw, so a folder that cannot be removed does not keep
            // the user from seeing the message about the index below.
            std::filesystem::remove(folder, ec); // only while it is still empty
            if (entry == ClassPrinterMemory::IndexWrite::IndexFull)
                ErrorMng::ShowRemarkMessage(AllTexts::GetText(300), AllTexts::GetText(2620));
            else
                ErrorMng::ShowRemarkMessage(AllTexts::GetText(407),
                                            FileManagement::BuildFullFileName(store, "data.ini"));
            return false;
        }
        // The caller learns the name only once folder and index entry both exist. After an earlier
        // failure its variable is unchanged, and an empty one makes SaveRequestFile refuse the
        // later replies.
        pstDirDataName = name;
        FileManagement::RewriteTextFile(FileManagement::BuildFullFileName(folder, kRequestZ9), pDataZ9);
        return true;
    } catch (const std::exception& e) {
        ErrorMng::TrapException(e);
        ErrorMng::ReportError("32000", "", "");
        return false;
    }
}

bool PrinterImageWriter::SaveRequestFile(const std::string& reply, const std::string& dataName,
                                         const std::string& store, const char* fileName) {
    ErrorMng::FailureScope scope;
    if (dataName.empty() || store.empty()) return false;
    // The path is built in two steps, store, then image folder, then file: "store" and "img1" give
    // "store/img1/Esc_ZH.Req". The folder is not created here, so it must already exist.
    const std::string path =
        FileManagement::BuildFullFileName(FileManagement::BuildFullFileName(store, dataName), fileName);
    FileManagement::RewriteTextFile(path, reply);
    return Written(path, reply);
}

bool PrinterImageWriter::SaveOnHDWithEscZH(const std::string& pDataZH, const std::string& pstDirDataName,
                                           const std::string& pstDirToSave) {
    return SaveRequestFile(pDataZH, pstDirDataName, StoreFolder(pstDirToSave), kRequestZH);
}

bool PrinterImageWriter::SaveOnHDWithEscZX(const std::string& pDataZx, const std::string& pstDirDataName,
                                           const std::string& pstDirToSave) {
    return SaveRequestFile(pDataZx, pstDirDataName, StoreFolder(pstDirToSave), kRequestZX);
}

bool PrinterImageWriter::SaveOnHDWithEscZY(const std::string& pDataZy, const std::string& pstDirDataName,
                                           const std::string& pstDirToSave) {
    return SaveRequestFile(pDataZy, pstDirDataName, StoreFolder(pstDirToSave), kRequestZY);
}

bool PrinterImageWriter::SaveOnHDWithOlderList(const std::string& pReply, const std::string& pstRequestName,
                                               const std::string& pstDirDataName,
                                               const std::string& pstDirToSave) {
    // The text is compared with the three known names, and the matching constant, not the caller's
    // string, becomes the file name. No other file can be written this way.
    for (const char* list : {kRequestZF, kRequestZA, kRequestZV})
        if (pstRequestName == list)
            return SaveRequestFile(pReply, pstDirDataName, StoreFolder(pstDirToSave), list);
    return false;
}

bool PrinterImageWriter::SaveDetailsOnHDWithEscZH(const std::string& pstDirDataName,
                                                  ClassTVLCommandCommon& pcThePrintCmd,
                                                  const std::string& pstDirToSave) {
    // Whether a cancel was told is this save's own: a writer used again starts untold.
    cancelShown_ = false;
    const std::string store = StoreFolder(pstDirToSave);
    // With no store or no image folder there is nothing to upload into. That counts as success, so
    // the caller does not take it for a broken conversation.
    if (store.empty() || pstDirDataName.empty()) return true;
    const std::string imageFolder = FileManagement::BuildFullFileName(store, pstDirDataName);
    const int32_t count = pcThePrintCmd.cVarNames.Count();
    // Items are numbered from 1. The try block sits inside the loop, so an exception costs only
    // the current object and the next one is still fetched; a missing reply, in contrast, ends the
    // whole loop.
    for (int32_t i = 1; i <= count; ++i) {
        ErrorMng::FailureScope scope;
        try {
            const ClassVariable& item = pcThePrintCmd.cVarNames.Item(i);
            const auto upload = PlanUpload(item.Name, item.Value, imageFolder);
            if (!upload) continue;
            // Names that differ only in letter case share one file: the first keeps it.
            std::error_code ec;
            // This check comes before the request, so no time on the link is spent on an object
            // that could not be stored. If the check itself fails, exists gives false and the
            // upload goes ahead.
            if (std::filesystem::exists(upload->path, ec)) {
                namesNotSaved_.push_back(TextFunctions::TrimTrailingBlanks(item.Name));
                continue;
            }
            // The reply text is shared static state. It is emptied before the send so that text
            // found afterwards belongs to this request and not to the object before it.
            CommAllDevices2004::LastReplyText.clear();
            if (CommAllDevices2004::SendAndReceive(upload->request, upload->flags) == 0) {
                // The link's last error is looked at only after a send that returned 0. It tells a
                // cancel, which gets its own box and sets cancelShown_, from the other failures,
                // which show the request.
                if (CommAllDevices2004::LinkLastError == CommAllDevices2004::kCancelledByUser) {
                    ShowClosable(AllTexts::GetText(1837), "");
                    cancelShown_ = true;
                } else {
                    ShowFailedRequest(upload->request);
                }
                CommAllDevices2004::LastReplyText.clear();
                return false;
            }
            // A send that succeeded with an empty reply leaves no file and is not a failure: the
            // loop simply goes on.
            if (!CommAllDevices2004::LastReplyText.empty()) {
                FileManagement::RewriteTextFile(upload->path, CommAllDevices2004::LastReplyText);
                CommAllDevices2004::LastReplyText.clear();
            }
        } catch (const std::exception& e) {
            ErrorMng::TrapException(e);
            ErrorMng::ReportError("32000", "", "");
        }
    }
    return true;
}

void PrinterImageWriter::ShowNamesNotSaved() const {
    if (namesNotSaved_.empty()) return;
    std::string names;
    // The separator is chosen before the name is appended, so the first name gets none: A and B
    // become "A, B".
    for (const auto& name : namesNotSaved_)
        names += (names.empty() ? "" : ", ") + name;
    ShowClosable(AllTexts::GetText(2630), names);
}
