/*
 * Checks which companion files are present and words the result for the About box. CheckLibraries
 * records the outcome in the one shared version string, and GetLibraryVersionLine later reads it,
 * so the check has to run before the box is shown for the version to appear. That string has three
 * states: text 514, empty, or the version.
 */
#include "app/core/LocalDll.h"

#include "app/core/AllTexts.h"
#include "app/core/ErrorMng.h"
#include "app/core/FileManagement.h"
#include "app/core/LibraryBinder.h"
#include "app/core/Software.h"
#include "app/core/UiServices.h"

#include <unistd.h>

namespace SharedDll {

std::string& SharedLibraryVersion() {
    static std::string version;
    return version;
}

void SetWorkingDirectoryToApp() {
    // The library reads its own box texts from the current folder.
    const std::string folder = Software::GetAppPath();
    // An empty folder is skipped because chdir would fail on it.
    if (!folder.empty()) static_cast<void>(::chdir(folder.c_str()));
}

int16_t CheckSharedLibrary() {
    // Testing for the file first leaves the version string untouched when it is missing, so the
    // text set by CheckLibraries remains.
    if (!FileManagement::FileExistsInDirectory(Software::GetAppPath(), VaziLibrary::kLibraryFileName))
        return -1;
    return ReadSharedLibraryVersion() ? 0 : -1;
}

int16_t CheckLabelProgram() {
    return FileManagement::FileExistsInDirectory(Software::GetAppPath(), kLabelProgramFile) ? 0 : -2;
}

bool ReadSharedLibraryVersion() {
    ErrorMng::FailureScope scope;
    const auto version = VaziLibrary::GetTheVersionString();
    // A failed call stores an empty string, which replaces text 514 and so marks a library that is
    // present but gave no answer.
    SharedLibraryVersion() = version.value_or(std::string());
    return version.has_value();
}

} // namespace SharedDll

namespace LocalDll {
namespace {

// The wording the build gives the program when the identity file gives no comments.
constexpr const char* kBuildComments = "Service tool for thermal-transfer date-coding printers";

} // namespace

int16_t CheckLibraries(int16_t mode) {
    // Comes before any library call, because the library depends on the current folder.
    SharedDll::SetWorkingDirectoryToApp();
    // Resets the result of an earlier check, even in the mode that looks only for the label
    // program.
    SharedDll::SharedLibraryVersion() = AllTexts::GetText(514);
    if (mode == kModeLabelProgramOnly) return SharedDll::CheckLabelProgram() == -2 ? kLabelProgramMissing : 0;
    if (mode == kModeLibraryOnly) return SharedDll::CheckSharedLibrary() == -1 ? kLibraryMissing : 0;
    // The library goes first, so when both files are missing only kLibraryMissing is reported.
    if (SharedDll::CheckSharedLibrary() == -1) return kLibraryMissing;
    return SharedDll::CheckLabelProgram() == -2 ? kLabelProgramMissing : 0;
}

// Every number other than 2 gives the library's line.
std::string GetLibraryVersionLine(int lineNumber) {
    const std::string lead = "    >";
    if (lineNumber == 2) return lead + AllTexts::GetText(517) + "= " + kMinimumLibraryVersion;
    const std::string& version = SharedDll::SharedLibraryVersion();
    // Text 514 serves as the marker for a version never read; an empty version falls through and
    // leaves nothing after the equals sign.
    if (version == AllTexts::GetText(514))
        return lead + VaziLibrary::kLibraryFileName + ", " + AllTexts::GetText(414);
    return lead + VaziLibrary::kLibraryFileName + ", " + AllTexts::GetText(511) + "= " + version;
}

std::string AboutBoxHeading() {
    std::string heading;
    // The company name is added only in the fallback, when there are no comments.
    if (!Software::Comments().empty())
        heading = Software::WindowTitleBase() + " - " + Software::Comments();
    else
        heading = Software::ApplicationTitle() + " - " + kBuildComments + "\r\n" + Software::kCompanyName;
    return heading + "\r\n" + AllTexts::GetText(511) + "= " + Software::kProgramVersion;
}

std::string AboutBoxBody() {
    std::string folder = Software::GetAppPath();
    return AllTexts::GetText(415) + " " + folder + "\r\n" + AllTexts::GetText(512) + ": \r\n" +
           GetLibraryVersionLine(1) + "\r\n" + GetLibraryVersionLine(2) + "\r\n";
}

void ShowAboutBox() {
    ErrorMng::FailureScope scope;
    // Only the OK picture button (Esc), the heading centred.
    RemarkRequest request{AboutBoxHeading(), AboutBoxBody(), std::string(), std::string(), "1",
                          std::string(),     nullptr,        true};
    Ui().ShowRemark(request);
}

} // namespace LocalDll
