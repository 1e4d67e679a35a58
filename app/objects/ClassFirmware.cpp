/*
 * Handles one firmware file: reads a version out of the characters of its name, sends the file to
 * the printer and shows its properties. Initialize_All_Firmware must run first, since sending and
 * the properties box both use the full path it stores. Sending goes from a confirmation through
 * opening the link, an optional command and a wait to the transfer itself. VersionText turns the
 * numbers from TryToGetVersionNumber into the text for display.
 */
#include "app/objects/ClassFirmware.h"

#include "app/core/AllTexts.h"
#include "app/core/Displays.h"
#include "app/core/ErrorMng.h"
#include "app/core/FileManagement.h"
#include "app/core/TextFunctions.h"
#include "app/core/TimeModule.h"
#include "app/link/CommAllDevices2004.h"
#include "app/link/TVL_Serie2.h"
#include "app/objects/FormProperties.h"
#include "app/objects/ObjectSteps.h"

#include <cmath>
#include <exception>

namespace {

// Characters from..to (1-based, inclusive) of the name; shorter names give what they have.
std::string characters(const std::string& name, std::size_t from, std::size_t to) {
    // Needed because substr throws when its start lies beyond the end; a range that merely runs
    // past the end is cut short by substr itself.
    if (from > name.size()) return std::string();
    return name.substr(from - 1, to - from + 1);
}

// A number as the platform writes it: a blank before a number that is not negative.
std::string signedText(int32_t n) {
    return (n >= 0 ? " " : "") + std::to_string(n);
}

} // namespace

void ClassFirmware::Initialize_All_Firmware(const std::string& pstFirmwareName,
                                            const std::string& pstDirectoryFirmware) {
    // The full path serves file access; the bare name is kept apart because the version is read
    // from fixed character positions in it.
    gstFullFileName = FileManagement::BuildFullFileName(pstDirectoryFirmware, pstFirmwareName);
    gstFirmwareName = pstFirmwareName;
}

// Chooses one of three name layouts by the first characters. An empty name leaves the three
// numbers at 0 and the type empty.
void ClassFirmware::TryToGetVersionNumber(const std::string& pstFirmwareNumber, int32_t& plNum01,
                                          int32_t& plNum02, int32_t& plNum03, std::string& pstFirmwareType) {
    plNum01 = plNum02 = plNum03 = 0;
    pstFirmwareType.clear();
    const std::string& name = pstFirmwareNumber;
    if (name.empty()) return;
    const char first = name[0];
    // The layout with a leading letter: "D412003.HEX" splits into "4", "12" and "003" with the
    // type Datamatrix. A leading N uses the same positions but gets no type text.
    if (first == 'A' || first == 'D' || first == 'I' || first == 'N') {
        if (first == 'A') pstFirmwareType = "Datamatrix && Tcp/Ip";
        if (first == 'D') pstFirmwareType = "Datamatrix";
        if (first == 'I') pstFirmwareType = "Tcp/Ip";
        plNum01 = ObjectSteps::NumericValue(characters(name, 2, 2));
        plNum02 = ObjectSteps::NumericValue(characters(name, 3, 4));
        // In a shorter name these positions can reach into the extension: "D41200.HEX" has 10
        // characters and would give "00.", so its third number stays 0.
        if (name.size() > 10) plNum03 = ObjectSteps::NumericValue(characters(name, 5, 7));
    } else if (ObjectSteps::NumericValue(characters(name, 1, 3)) > 0) {
        // The layout that starts with digits: "04120003.HEX" splits into "04", "12" and "0003".
        plNum01 = ObjectSteps::NumericValue(characters(name, 1, 2));
        plNum02 = ObjectSteps::NumericValue(characters(name, 3, 4));
        plNum03 = ObjectSteps::NumericValue(characters(name, 5, 8));
    } else {
        // The remaining layout skips characters 1 and 4, so "V04_12.HEX" gives "04" and "12";
        // there is no third number.
        plNum01 = ObjectSteps::NumericValue(characters(name, 2, 3));
        plNum02 = ObjectSteps::NumericValue(characters(name, 5, 6));
    }
}

std::string ClassFirmware::VersionText(const std::string& pstFirmwareName) {
    int32_t n1 = 0, n2 = 0, n3 = 0;
    std::string type;
    TryToGetVersionNumber(pstFirmwareName, n1, n2, n3, type);
    if (n1 <= 0) return "???";
    std::string text = signedText(n1) + ".";
    if (n2 >= 0) {
        text += signedText(n2);
        if (n3 > 0) text += "." + signedText(n3);
    }
    if (!type.empty()) text += " (" + type + ")";
    return text;
}

// A non-zero pbAutomatic sends a command before the file; zero shows a three-line guide and sends
// the file alone. False means the user declined, the link did not open or an exception occurred.
bool ClassFirmware::SendAFirmware(int16_t pbAutomatic, QWidget* pFormWithStatusBar,
                                  QProgressBar* pProgressBar, ClassComm* pcComm,
                                  ClassGeneralComm* pcCommGeneral) {
    ErrorMng::FailureScope trap;
    bool confirmed = false;
    try {
        if (pbAutomatic) {
            confirmed = Displays::ShowRemark(AllTexts::GetText(2464), "", AllTexts::GetText(308),
                                             AllTexts::GetText(307), "", "");
        } else {
            const std::string guide = AllTexts::GetText(2603) + "\r\n" + AllTexts::GetText(2604) + "\r\n" +
                                      AllTexts::GetText(2605) + "\r\n";
            confirmed = Displays::ShowRemark(AllTexts::GetText(2326), guide, AllTexts::GetText(308),
                                             AllTexts::GetText(307), "", "");
        }
    } catch (const std::exception& e) {
        ErrorMng::TrapException(e);
        ErrorMng::ReportError("372", "", "");
        return false;
    }
    if (!confirmed) return false;

    bool result = false;
    // These three objects live until the method returns, so they are still in place while the
    // final ReportError runs.
    ObjectSteps::Hourglass hourglass(pFormWithStatusBar);
    ObjectSteps::WaitingWindow waiting;
    ObjectSteps::StatusText status(pFormWithStatusBar, AllTexts::GetText(2405));
    try {
        // Stays empty in the manual mode, and an empty command is skipped further down.
        const std::string command = pbAutomatic ? TVL_Serie2::CONST_GetIprog_ESC_CIPROG(0, 0) : std::string();
        if (!ObjectSteps::Open(pcComm, pcCommGeneral, pFormWithStatusBar, pProgressBar)) return false;
        // Created only after a successful open, so the early return above never reaches it. Its
        // scope is the try block, so it is destroyed before a catch handler or the final report
        // runs.
        ObjectSteps::LinkCloser closer(true);
        if (!command.empty()) CommAllDevices2004::SendString(command);
        // The printer needs the time to enter its load mode (and the user to press its keys).
        TimeModule::WaitSeconds(3.0);
        const int16_t code = CommAllDevices2004::SendFile(gstFullFileName, 0, 0, 0);
        if (code == CommAllDevices2004::kFileNotCompleted) ObjectSteps::ShowTransferCancelled();
        // Reached after a cancelled transfer too: the user sees the message and the caller still
        // gets true.
        result = true;
    } catch (const std::exception& e) {
        ErrorMng::TrapException(e);
    }
    ErrorMng::ReportError("372", "", "");
    return result;
}

void ClassFirmware::DisplayProperties() {
    int64_t size = FileManagement::GetFileLength(gstFullFileName);
    FormProperties box;
    box.Initialize(".HEX");
    box.SetFullFileName(gstFullFileName);
    box.SetSize(FileManagement::GetFileSizeText(size, ""));
    std::string created, accessed, modified, attribute;
    // Fills four texts, of which the box shows only the time of the last change.
    FileManagement::GetFileDateAndAttribute(gstFullFileName, created, accessed, modified, attribute);
    box.SetDateTime(modified);
    // The type text doubles its ampersand for a label that reads "&" as a mnemonic mark; this
    // label draws its text as it stands, so it gets the one ampersand meant.
    box.SetVersion(TextFunctions::ReplaceAll("&&", "&", VersionText(gstFirmwareName)));
    box.ShowModal();
}
