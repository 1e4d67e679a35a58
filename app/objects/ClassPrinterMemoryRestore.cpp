// Playing a printer image back to a printer: Restore (reset, then replay) and Add (replay only).
// A restore wipes the printer, so everything that can be checked on disk is checked before the
// user is asked and before the printer hears anything.
#include "app/objects/ClassPrinterMemory.h"

#include "app/core/AllTexts.h"
#include "app/core/Displays.h"
#include "app/core/ErrorMng.h"
#include "app/core/FileManagement.h"
#include "app/core/ShellExe.h"
#include "app/core/Software.h"
#include "app/core/TimeModule.h"
#include "app/core/UiServices.h"
#include "app/link/ClassTVLCommandCommon.h"
#include "app/link/CollectionVariables.h"
#include "app/link/CommAllDevices2004.h"
#include "app/link/TVL_Serie2.h"
#include "app/objects/ByteBuffer.h"
#include "app/objects/ClassFont.h"
#include "app/objects/ClassFormatCommon.h"
#include "app/objects/ClassGraphic.h"
#include "app/objects/ObjectSteps.h"
#include "app/objects/ReplayPlan.h"
#include "app/objects/SavedObject.h"
#include "app/objects/TVL_Control.h"
#include "app/settings/CSettings.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace {

const std::string kObjectList = "Esc_ZH.Req";
const std::string kMecaDump = "Esc_ZY.Req";
const std::string kSysDump = "Esc_ZX.Req";
// The name lists of a printer that does not know the object list: formats, graphics, fonts, in
// the order that, played from the last to the first, sends fonts and graphics before the formats
// that use them (the order an object list gives them in).
const std::array<std::string, 3> kOlderLists = {"Esc_ZF.Req", "Esc_ZV.Req", "Esc_ZA.Req"};
const char* kOptionsFile = "Brevik.ini";

bool isRegularFileIn(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    return fs::is_regular_file(folder / name, ec);
}

// The busy signs of a restore or an add, undone on every way out.
class ReplaySigns {
  public:
    ReplaySigns(QWidget* form, bool withSharedWaiting, std::shared_ptr<WaitingWindow>& own)
        : status_(form, AllTexts::GetText(2400)), hourglass_(form), own_(own) {
        if (withSharedWaiting) shared_.emplace();
    }
    ~ReplaySigns() {
        if (own_) Displays::ShowWaitingForm("OFF", "", "", true, own_);
    }
    void ShowOwnWaiting() { Displays::ShowWaitingForm("ON", "", "", true, own_); }
    ReplaySigns(const ReplaySigns&) = delete;
    ReplaySigns& operator=(const ReplaySigns&) = delete;

  private:
    ObjectSteps::StatusText status_;
    ObjectSteps::Hourglass hourglass_;
    std::optional<ObjectSteps::WaitingWindow> shared_;
    std::shared_ptr<WaitingWindow>& own_;
};

} // namespace

namespace SavedObject {

bool LoadRequestFileInText(const std::string& folder, const std::string& requestName, ByteBuffer& buffer) {
    static const std::array<std::string, 7> names = {"Esc_Z9.Req",   kObjectList,    kSysDump,      kMecaDump,
                                                     kOlderLists[0], kOlderLists[1], kOlderLists[2]};
    if (std::find(names.begin(), names.end(), requestName) == names.end() || folder.empty()) return false;
    const std::string file = FileManagement::BuildFullFileName(folder, requestName);
    if (!FileManagement::FileExists(file)) return false;
    ErrorMng::FailureScope trap; // a file that cannot be read leaves the buffer empty, silently
    buffer.LoadFile(file);
    return true;
}

int16_t GetTimeOutAfterRequest(const std::string& requestName) {
    static const std::array<std::string, 7> lists = {"Esc_ZA.Req", "Esc_ZF.Req", kObjectList, "Esc_ZV.Req",
                                                     kSysDump,     kMecaDump,    "Esc_Z9.Req"};
    if (std::find(lists.begin(), lists.end(), requestName) == lists.end()) return 0;
    std::string key;
    if (requestName == kObjectList) key = "TimeOutAfterZH";
    if (requestName == kSysDump) key = "TimeOutAfterZX";
    if (requestName == kMecaDump) key = "TimeOutAfterZY";
    const std::string options = FileManagement::BuildFullFileName(Software::GetAppPath(), kOptionsFile);
    if (key.empty() || !FileManagement::FileExists(options)) return 2;
    return ShellExe::ReadIniInteger(options, "Settings", key, 2);
}

void WaitAfterRequest(const std::string& requestName, QWidget* form) {
    const int16_t seconds = GetTimeOutAfterRequest(requestName);
    if (seconds > 0) TimeModule::WaitWithHourglass(seconds, false, form);
}

} // namespace SavedObject

namespace {

bool isImageFolderOfAStore(const std::string& pstDirSrc) {
    if (pstDirSrc.empty()) return false;
    fs::path folder = fs::path(pstDirSrc).lexically_normal();
    if (folder.filename().empty()) folder = folder.parent_path();
    std::error_code ec;
    return SavedObject::IsImageFolderName(folder.filename().string()) && !fs::is_symlink(folder, ec) &&
           fs::is_directory(folder, ec) && isRegularFileIn(folder.parent_path(), "data.ini");
}

// Some list of the image's objects: enough to offer the image, not always enough to call it whole.
bool hasAnyObjectList(const std::string& folder) {
    if (isRegularFileIn(folder, kObjectList)) return true;
    return std::any_of(kOlderLists.begin(), kOlderLists.end(),
                       [&](const std::string& list) { return isRegularFileIn(folder, list); });
}

// An older printer's object list is its three name lists together: those of them an image
// without "Esc_ZH.Req" lacks.
std::vector<std::string> missingNameLists(const std::string& folder) {
    std::vector<std::string> missing;
    if (isRegularFileIn(folder, kObjectList)) return missing;
    for (const std::string& list : kOlderLists)
        if (!isRegularFileIn(folder, list)) missing.push_back(list);
    return missing;
}

} // namespace

bool ClassPrinterMemory::LoadObjectList(const std::string& folder, ByteBuffer& buffer,
                                        ClassTVLCommandCommon& record) {
    record.cVarNames.RemoveAll();
    if (SavedObject::LoadRequestFileInText(folder, kObjectList, buffer)) {
        std::string text = buffer.Text();
        record.GetCollectionAll_ZH(text);
        return true;
    }
    // An older printer's image: its three name lists make the object list together.
    bool found = false;
    for (const std::string& list : kOlderLists) {
        if (!SavedObject::LoadRequestFileInText(folder, list, buffer)) continue;
        found = true;
        ClassTVLCommandCommon names;
        names.GetCollectionAll_OLD_ESC_Zxx(buffer.Text(), list);
        for (int32_t i = 1; i <= names.cVarNames.Count(); ++i) {
            const ClassVariable& item = names.cVarNames.Item(i);
            // The line end the file adds after the reply is no object.
            if (!item.Name.empty()) record.cVarNames.Add(item.Value, item.Name);
        }
    }
    return found;
}

bool ClassPrinterMemory::IsReplayableImageFolder(const std::string& pstDirSrc,
                                                 bool /*pbWithoutAllVariables*/) {
    // The objects are the heart of an image: without their list a restore would leave the
    // printer empty, whatever variables go.
    return isImageFolderOfAStore(pstDirSrc) && hasAnyObjectList(pstDirSrc);
}

std::vector<std::string> ClassPrinterMemory::MissingFromImage(const std::string& pstDirSrc,
                                                              bool pbWithVariables) {
    std::vector<std::string> missing;
    ByteBuffer buffer;
    ClassTVLCommandCommon record;
    ErrorMng::FailureScope trap; // an unreadable list counts as missing, silently
    if (!LoadObjectList(pstDirSrc, buffer, record)) {
        missing.push_back(kObjectList);
    } else {
        // The objects of a missing name list would be left out without a word.
        const std::vector<std::string> lists = missingNameLists(pstDirSrc);
        missing.insert(missing.end(), lists.begin(), lists.end());
        std::vector<std::string> leftOut;
        ReplayPlan::PlanObjects(record.cVarNames, pstDirSrc, leftOut);
        // Planned from the last to the first: named back in the list's own order.
        missing.insert(missing.end(), leftOut.rbegin(), leftOut.rend());
    }
    if (pbWithVariables) {
        if (!isRegularFileIn(pstDirSrc, kMecaDump)) missing.push_back(AllTexts::GetText(2365));
        if (!isRegularFileIn(pstDirSrc, kSysDump)) missing.push_back(AllTexts::GetText(2366));
    }
    return missing;
}

std::string ClassPrinterMemory::ImageEntryCaption(const std::string& pstEntry, const std::string& pstDirSrc) {
    if (MissingFromImage(pstDirSrc, true).empty()) return pstEntry;
    return pstEntry + " (" + AllTexts::GetText(2761) + ")";
}

bool ClassPrinterMemory::RefuseUnusableImage(const std::string& pstDirSrc,
                                             bool /*pbWithoutAllVariables*/) const {
    if (!isImageFolderOfAStore(pstDirSrc)) {
        ErrorMng::ShowRemarkMessage(AllTexts::GetText(2741), pstDirSrc);
        return true;
    }
    if (!hasAnyObjectList(pstDirSrc)) {
        ErrorMng::ShowRemarkMessage(AllTexts::GetText(2763), pstDirSrc);
        return true;
    }
    return false;
}

void ClassPrinterMemory::TargetPrinter(int16_t piNetworkNumberDest) {
    GlobalNetworkPrinter = piNetworkNumberDest;
    // The settings object is the program's one; only the link's own state changes through it.
    LocalComm = &const_cast<CSettings*>(LocalSettings)->AffectAllValuesForComm(piNetworkNumberDest);
}

void ClassPrinterMemory::ReportLeftOut() {
    if (leftOut_.empty()) return;
    std::string names;
    for (const auto& name : leftOut_)
        names += (names.empty() ? "" : ", ") + name;
    leftOut_.clear();
    ErrorMng::ShowRemarkMessage(AllTexts::GetText(2742), names);
}

ClassGeneralComm* ClassPrinterMemory::ReadyToReplay(int16_t piNetworkNumberDest,
                                                    const std::string& pstPrinterMemoryName,
                                                    QWidget* pFormWithStatusBar, const std::string& pstDirSrc,
                                                    bool pbWithoutAllVariables) {
    if (!LocalSettings) return nullptr;
    TargetPrinter(piNetworkNumberDest);
    if (RefuseUnusableImage(pstDirSrc, pbWithoutAllVariables)) return nullptr;
    // An incomplete image (a save that broke off) is still offered, but the question says what
    // it lacks before the printer is touched.
    std::string question = pstPrinterMemoryName;
    const std::vector<std::string> missing = MissingFromImage(pstDirSrc, !pbWithoutAllVariables);
    if (!missing.empty()) {
        std::string names;
        for (const auto& name : missing)
            names += (names.empty() ? "" : ", ") + name;
        question += "\n" + AllTexts::GetText(2762) + " " + names;
    }
    if (!Displays::AskYesNo(AllTexts::GetText(2450), question)) return nullptr;
    ClassGeneralComm* general = LocalSettings->TheCommGeneral.get();
    std::string noText;
    if (!general ||
        !TVL_Control::ControlPrinterErrors(*LocalComm, *general, pFormWithStatusBar, noText, nullptr))
        return nullptr;
    return general;
}

bool ClassPrinterMemory::RestoreToPrinter(int16_t piNetworkNumberDest,
                                          const std::string& pstPrinterMemoryName,
                                          ByteBuffer& prRichTextToUse, QWidget* pFormWithStatusBar,
                                          QProgressBar* pProgressBar, const std::string& pstDirSrc,
                                          bool pbWithoutAllVariables) {
    ErrorMng::FailureScope trap;
    ClassGeneralComm* general = ReadyToReplay(piNetworkNumberDest, pstPrinterMemoryName, pFormWithStatusBar,
                                              pstDirSrc, pbWithoutAllVariables);
    if (!general) return false;

    bool result = false;
    bool resetSent = true;
    {
        ReplaySigns signs(pFormWithStatusBar, true, ownWaiting_);
        const std::string reset = TVL_Serie2::CONST_GetInit_ESC_CINIT(0, 0);
        if (!reset.empty()) {
            const bool open =
                CommAllDevices2004::OpenComm(*LocalComm, general, pFormWithStatusBar, nullptr, 0) != 0;
            if (!open) {
                CommAllDevices2004::CloseComm();
                return false;
            }
            // A replay onto a printer that was not reset would mix the image with what it holds.
            resetSent = CommAllDevices2004::SendString(reset) != 0;
            // The pause comes before the close: closing a serial line drops what it has not sent
            // yet, and the reset must reach the printer before the replay.
            if (resetSent) TimeModule::WaitWithHourglass(2.0, true, pFormWithStatusBar);
            CommAllDevices2004::CloseComm();
        } else {
            TimeModule::WaitWithHourglass(2.0, true, pFormWithStatusBar);
        }
        if (resetSent) {
            signs.ShowOwnWaiting();
            result = ReplayPrinterMemory(piNetworkNumberDest, prRichTextToUse, pFormWithStatusBar,
                                         pProgressBar, pstDirSrc, pbWithoutAllVariables);
        }
    }
    // The link has told why; the user still needs to know that the printer kept what it held.
    if (!resetSent) {
        ErrorMng::ShowRemarkMessage(AllTexts::GetText(2767), pstPrinterMemoryName);
        return false;
    }
    // The printer was reset: a replay that broke off leaves it with only what reached it.
    if (!result)
        ErrorMng::ShowRemarkMessage(AllTexts::GetText(2764),
                                    AllTexts::GetText(2765) + " " + std::to_string(objectsSent_) + " " +
                                        AllTexts::GetText(2766) + " " + std::to_string(objectsPlanned_));
    ReportLeftOut();
    return result;
}

bool ClassPrinterMemory::AddToPrinter(int16_t piNetworkNumberDest, const std::string& pstPrinterMemoryName,
                                      ByteBuffer& prRichTextToUse, QWidget* pFormWithStatusBar,
                                      QProgressBar* pProgressBar, const std::string& pstDirSrc,
                                      bool pbWithoutAllVariables) {
    if (!ReadyToReplay(piNetworkNumberDest, pstPrinterMemoryName, pFormWithStatusBar, pstDirSrc,
                       pbWithoutAllVariables))
        return false;
    bool result = false;
    {
        ReplaySigns signs(pFormWithStatusBar, false, ownWaiting_);
        signs.ShowOwnWaiting();
        result = ReplayPrinterMemory(piNetworkNumberDest, prRichTextToUse, pFormWithStatusBar, pProgressBar,
                                     pstDirSrc, pbWithoutAllVariables);
    }
    ReportLeftOut();
    return result;
}

bool ClassPrinterMemory::SendImageVariables(int16_t piNetworkNumberDest, const std::string& pstVariablesFile,
                                            bool pbItsSystemVariable, ByteBuffer& prRichTextToUse,
                                            QWidget* pFormWithStatusBar, QProgressBar* pProgressBar) {
    ErrorMng::FailureScope trap;
    if (!LocalSettings) return false;
    TargetPrinter(piNetworkNumberDest);
    const fs::path file(pstVariablesFile);
    // The dump's own name tells the prefix its lines get; any other file is not sent.
    const std::string& dump = pbItsSystemVariable ? kSysDump : kMecaDump;
    std::error_code ec;
    if (file.filename() != dump || !fs::is_regular_file(file, ec) ||
        !SavedObject::LoadRequestFileInText(file.parent_path().string(), dump, prRichTextToUse)) {
        ErrorMng::ShowRemarkMessage(AllTexts::GetText(2741), pstVariablesFile);
        return false;
    }
    ClassTVLCommandCommon record;
    bool ok = false;
    try {
        std::string text = prRichTextToUse.Text();
        record.GetCollectionAllVariables(text, pbItsSystemVariable ? -1 : 0);
        ok = SendWithEscZX_Z9(true, pbItsSystemVariable, record, prRichTextToUse, pFormWithStatusBar,
                              pProgressBar);
    } catch (const std::exception& e) {
        // A send that breaks off is never taken for one that went through.
        ErrorMng::TrapException(e);
        ErrorMng::ReportError("372", "", "");
        ok = false;
    }
    prRichTextToUse.Clear();
    ReportLeftOut();
    return ok;
}

bool ClassPrinterMemory::ReplayPrinterMemory(int16_t piNetworkNumberDest, ByteBuffer& prRichTextToUse,
                                             QWidget* pFormWithStatusBar, QProgressBar* pProgressBar,
                                             const std::string& pstDirSrc, bool pbWithoutAllVariables) {
    ErrorMng::FailureScope trap;
    TargetPrinter(piNetworkNumberDest);
    objectsSent_ = 0;
    objectsPlanned_ = 0;
    if (pstDirSrc.empty()) return true;
    // The object list is read before the link opens, so that a replay that breaks off (even at
    // the open) can say how many of the image's objects there were.
    ClassTVLCommandCommon record;
    const bool listed = LoadObjectList(pstDirSrc, prRichTextToUse, record);
    if (listed) {
        std::vector<std::string> ignored;
        objectsPlanned_ =
            static_cast<int32_t>(ReplayPlan::PlanObjects(record.cVarNames, pstDirSrc, ignored).size());
    }
    ClassGeneralComm* general = LocalSettings->TheCommGeneral.get();
    // A link that does not open sends nothing; the link layer has told the user.
    const bool open =
        CommAllDevices2004::OpenComm(*LocalComm, general, pFormWithStatusBar, pProgressBar, 0) != 0;
    ObjectSteps::LinkCloser closer(true);
    if (!open) return false;

    bool ok = true;
    try {
        if (listed) {
            ok = SendWithEscZH(record, pstDirSrc, pFormWithStatusBar, pProgressBar);
            if (ok) SavedObject::WaitAfterRequest(kObjectList, pFormWithStatusBar);
        }
        const std::array<std::pair<std::string, bool>, 2> dumps = {{{kMecaDump, false}, {kSysDump, true}}};
        for (const auto& [request, system] : dumps) {
            if (!ok || pbWithoutAllVariables) break;
            if (!SavedObject::LoadRequestFileInText(pstDirSrc, request, prRichTextToUse)) continue;
            std::string text = prRichTextToUse.Text();
            record.GetCollectionAllVariables(text, system ? -1 : 0);
            ok = SendWithEscZX_Z9(false, system, record, prRichTextToUse, pFormWithStatusBar, pProgressBar);
            if (ok) SavedObject::WaitAfterRequest(request, pFormWithStatusBar);
        }
    } catch (const std::exception& e) {
        // A replay that breaks off is never taken for one that went through.
        ErrorMng::TrapException(e);
        ErrorMng::ReportError("372", "", "");
        ok = false;
    }
    return ok;
}

bool ClassPrinterMemory::SendWithEscZH(ClassTVLCommandCommon& pcThePrintCmd, const std::string& pDirDataSrc,
                                       QWidget* pFormWithStatusBar, QProgressBar* pProgressBar) {
    if (!GlobObjectFormat) GlobObjectFormat = std::make_shared<ClassFormatCommon>();
    if (!GlobObjectGrafic) GlobObjectGrafic = std::make_shared<ClassGraphic>();
    if (!GlobObjectFont) GlobObjectFont = std::make_shared<ClassFont>();
    ClassGeneralComm* general = LocalSettings ? LocalSettings->TheCommGeneral.get() : nullptr;
    for (const auto& object : ReplayPlan::PlanObjects(pcThePrintCmd.cVarNames, pDirDataSrc, leftOut_)) {
        if (ownWaiting_ && ownWaiting_->DisplayCanceled()) return false;
        switch (object.kind) {
        case ReplayPlan::ObjectKind::Format:
            GlobObjectFormat->Initialize_All_Format(object.name, object.file, 0);
            GlobObjectFormat->PrepareTextFromFile(0);
            if (!GlobObjectFormat->SendTheFormat(0, pFormWithStatusBar, pProgressBar, LocalComm, general, 0))
                return false;
            ++objectsSent_;
            TimeModule::WaitWithHourglass(1.0, true, pFormWithStatusBar);
            break;
        case ReplayPlan::ObjectKind::Graphic:
            GlobObjectGrafic->Initialize_All_Graphic(object.name, object.file);
            if (!GlobObjectGrafic->SendTheGraphic(0, pFormWithStatusBar, pProgressBar, nullptr, nullptr))
                return false;
            ++objectsSent_;
            break;
        case ReplayPlan::ObjectKind::Font:
            GlobObjectFont->Initialize_All_Font(object.name, "", object.file, -1);
            // A font of an image is one the printer uploaded; anything else would need the
            // font dialog in the middle of the replay.
            if (!GlobObjectFont->IsAPreparedFile()) {
                leftOut_.push_back(object.name);
                continue;
            }
            if (!GlobObjectFont->SendTheFont(0, pFormWithStatusBar, pProgressBar, nullptr, nullptr))
                return false;
            ++objectsSent_;
            break;
        }
    }
    return true;
}

bool ClassPrinterMemory::SendWithEscZX_Z9(bool pbWithPortManagement, bool pbItsSystemVariable,
                                          ClassTVLCommandCommon& pcThePrintCmd, ByteBuffer& prRichTextToUse,
                                          QWidget* pFormWithStatusBar, QProgressBar* pProgressBar) {
    ClassGeneralComm* general = LocalSettings ? LocalSettings->TheCommGeneral.get() : nullptr;
    if (!general || !LocalComm) return false;
    if (pbWithPortManagement) {
        std::string noText;
        if (!TVL_Control::ControlPrinterErrors(*LocalComm, *general, pFormWithStatusBar, noText, nullptr))
            return false;
    }
    if (pcThePrintCmd.cVarNames.Count() == 0) return true;
    std::string excluded;
    CollectionVariables::GetAllVariablesToExclude(kOptionsFile, "ExcludeVariables", excluded);
    prRichTextToUse.Clear();
    prRichTextToUse.SetText(
        ReplayPlan::VariableLines(pcThePrintCmd.cVarNames, pbItsSystemVariable, excluded, leftOut_));
    bool result = true;
    // Nothing left to set: an empty file would only be noise on the line.
    if (!prRichTextToUse.Text().empty()) {
        const std::string temp = FileManagement::PrepareTempFile("");
        result = false;
        if (!temp.empty()) {
            {
                std::ofstream out(temp, std::ios::binary | std::ios::trunc);
                out << prRichTextToUse.Text();
            }
            ClassFormatCommon sender;
            sender.Initialize_All_Format("", temp, -1);
            if (sender.PrepareTextFromFile(0))
                result = sender.SendTheFormat(pbWithPortManagement ? -1 : 0, pFormWithStatusBar, pProgressBar,
                                              LocalComm, general, 0);
            if (FileManagement::FileExists(temp)) FileManagement::DeleteFileByShell(temp);
        }
    }
    prRichTextToUse.Clear();
    return result;
}
