#include "app/core/LibraryBoxes.h"

#include "app/core/AllTexts.h"
#include "app/core/LibraryBinder.h"
#include "app/core/UiServices.h"

#include <cstring>
#include <exception>

namespace LibraryBoxes {
namespace {

constexpr int32_t kAnswerOk = 1;
constexpr int32_t kAnswerCancel = 2;
constexpr int32_t kAnswerYes = 6;
constexpr int32_t kAnswerNo = 7;
constexpr int32_t kBoxYesNoCancel = 3;

// The library calls these through plain C pointers: nothing may be thrown back into it.
int32_t boxEntry(const char* caption, const char* text, int32_t boxType, void*) {
    try {
        return ShowLibraryBox(caption ? caption : "", text ? text : "", boxType);
    } catch (const std::exception&) {
        return 0;
    }
}

int32_t folderEntry(const char* title, const char* startFolder, char* chosen, int32_t chosenSize, void*) {
    try {
        return ChooseLibraryFolder(title ? title : "", startFolder ? startFolder : "", chosen, chosenSize);
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace

int32_t ShowLibraryBox(const std::string& caption, const std::string& text, int32_t boxType) {
    // Every box has the OK picture button (Esc); a question adds NO and YES.
    RemarkRequest request{caption, text, std::string(), std::string(), "1", std::string(), nullptr};
    if (boxType != kBoxYesNoCancel) {
        Ui().ShowRemark(request);
        return kAnswerOk;
    }
    request.noCaption = AllTexts::GetText(308);
    request.yesCaption = AllTexts::GetText(307);
    const RemarkResult result = Ui().ShowRemark(request);
    if (result.canceled) return kAnswerCancel;
    return result.confirmed ? kAnswerYes : kAnswerNo;
}

int32_t ChooseLibraryFolder(const std::string& title, const std::string& startFolder, char* chosen,
                            int32_t chosenSize) {
    if (!chosen || chosenSize <= 0) return 0;
    const std::string folder = Ui().ChooseFolder(nullptr, title, startFolder);
    // A folder that does not fit the library's buffer is not cut short: it counts as no choice.
    if (folder.empty() || folder.size() >= static_cast<std::size_t>(chosenSize)) return 0;
    std::memcpy(chosen, folder.c_str(), folder.size() + 1);
    return 1;
}

bool Register() {
    auto* set = VAZI_BIND(TVL_SetUserInterfaceCallbacks);
    if (!set) return false;
    set(&boxEntry, &folderEntry, nullptr);
    return true;
}

} // namespace LibraryBoxes
