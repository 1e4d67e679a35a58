// The library's message boxes. The library owns no window: the host program registers
// callbacks that show a box or a folder browser and hand back the answer. Without a
// callback a box is written as one line to standard error and takes its default answer
// (OK for a message, No for a question); a folder browser counts as cancelled.
//
// MessageBoxText gives the boxes their words: captions and texts are numbered (or named)
// keys of the current language section of "Language.INI" in the current directory; a
// missing file, section or key shows the key itself.
#pragma once

#include "vazi/commands/LanguageFile.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vazi {

// Box types and answers, with the values the host program's boxes use.
constexpr std::int32_t kBoxOk = 0;
constexpr std::int32_t kBoxYesNoCancel = 3;
constexpr std::int32_t kAnswerOk = 1;
constexpr std::int32_t kAnswerCancel = 2;
constexpr std::int32_t kAnswerYes = 6;
constexpr std::int32_t kAnswerNo = 7;

// caption, text (lines separated by CR LF), box type, context -> answer (0 when not shown).
using MessageBoxCallback = std::int32_t (*)(const char* caption, const char* text, std::int32_t boxType,
                                            void* context);
// title, folder to preselect (empty: none), buffer for the chosen folder and its size,
// context -> 1 when a folder was chosen and written (NUL-terminated) into the buffer, else 0.
using FolderBrowserCallback = std::int32_t (*)(const char* title, const char* startFolder, char* chosen,
                                               std::int32_t chosenSize, void* context);

// Registers (or, with null, removes) the host program's box and browser callbacks.
void SetUserInterfaceCallbacks(MessageBoxCallback box, FolderBrowserCallback browser, void* context);

// Shows one box through the callback (or standard error) and returns the answer.
std::int32_t ShowMessageBox(const std::string& caption, const std::string& text, std::int32_t boxType);

// Shows the folder browser; true and the chosen folder when the user picked one.
bool BrowseForFolder(const std::string& title, const std::string& startFolder, std::string& chosen);

class MessageBoxText {
  public:
    MessageBoxText();

    void Show(long captionNumber, long textNumber);
    void ShowWithDetail(long captionNumber, long textNumber, const std::string& detail);
    // The error box of the library's last error (LastPreviewError); nothing for numbers
    // that have no box.
    void ShowLastError(const std::string& detail);
    void ShowLastError();

    std::int32_t Ask(long captionNumber, long textNumber, std::int32_t boxType, const std::string& detail);
    std::int32_t Ask(long captionNumber, long textNumber, std::int32_t boxType);
    std::int32_t AskNamedCaption(const std::string& captionKey, long textNumber, std::int32_t boxType,
                                 const std::string& detail);
    std::int32_t AskKeys(const std::string& captionKey, const std::string& textKey, std::int32_t boxType,
                         const std::string& detail);
    std::int32_t AskKeys(const std::string& captionKey, const std::string& textKey, std::int32_t boxType);

    void LookUp(const std::string& captionKey, const std::string& textKey, std::string& caption,
                std::string& text) const;
    std::string ReadText(const std::string& section, const std::string& key) const;

    std::string FilePath() const { return language_->GetIniFile().GetFileName(); }
    std::string Section() const { return language_->GetSection(); }

  private:
    std::unique_ptr<LanguageFile> language_;
};

} // namespace vazi
