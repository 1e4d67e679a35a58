/*
 * Shows message boxes, questions and a folder browser through host callbacks, with words taken
 * from the language file. The callbacks are shared by the whole process and guarded by a mutex, so
 * they should be registered before the first box is due; until then boxes go to standard error.
 * MessageBoxText turns numbers into decimal keys, reads caption and text from the current section
 * and ends in ShowMessageBox, which needs no such object and can be called directly.
 */
#include "vazi/commands/MessageBoxText.h"

#include "vazi/commands/FileHelper.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace vazi {
namespace {

struct Callbacks {
    MessageBoxCallback box = nullptr;
    FolderBrowserCallback browser = nullptr;
    void* context = nullptr;
};

std::mutex& callbackMutex() {
    // A function-local static is built on first use, so registering callbacks works even during
    // the static initialisation of another source file.
    static std::mutex m;
    return m;
}

Callbacks& callbacks() {
    static Callbacks c;
    return c;
}

// Returns a copy so that the lock is released before a callback runs. A callback that registers
// new callbacks would otherwise lock the same non-recursive mutex twice. Copying all three
// pointers together also keeps each function with its own context.
Callbacks currentCallbacks() {
    std::lock_guard<std::mutex> lock(callbackMutex());
    return callbacks();
}

std::string oneLine(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // CR LF counts as one line break: "a\r\nb" becomes "a b", whereas "a\n\nb" gets two
            // blanks.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

std::string decimalKey(long n) {
    return std::to_string(n);
}

} // namespace

void SetUserInterfaceCallbacks(MessageBoxCallback box, FolderBrowserCallback browser, void* context) {
    std::lock_guard<std::mutex> lock(callbackMutex());
    callbacks() = Callbacks{box, browser, context};
}

std::int32_t ShowMessageBox(const std::string& caption, const std::string& text, std::int32_t boxType) {
    const Callbacks cb = currentCallbacks();
    if (cb.box) return cb.box(caption.c_str(), text.c_str(), boxType, cb.context);
    const std::string line = oneLine(caption) + ": " + oneLine(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    return boxType == kBoxOk ? kAnswerOk : kAnswerNo;
}

bool BrowseForFolder(const std::string& title, const std::string& startFolder, std::string& chosen) {
    const Callbacks cb = currentCallbacks();
    if (!cb.browser) return false;
    // The buffer starts zero-filled, so a callback that reports success without writing anything
    // yields an empty name, which counts as cancelled.
    std::vector<char> buf(4096, '\0');
    const std::int32_t ok = cb.browser(title.c_str(), startFolder.c_str(), buf.data(),
                                       static_cast<std::int32_t>(buf.size()), cb.context);
    if (!ok) return false;
    buf.back() = '\0'; // a careless callback cannot make us read past the buffer
    chosen = buf.data();
    return !chosen.empty();
}

// The relative name is taken in the current directory; the language object resolves the
// current section (and repairs a missing selection) at once.
MessageBoxText::MessageBoxText() : language_(std::make_unique<LanguageFile>("Language.INI")) {}

void MessageBoxText::Show(long captionNumber, long textNumber) {
    std::string caption, text;
    // Text number 1000 means no text: the empty key makes ReadText return an empty string, and the
    // box shows its caption alone.
    LookUp(decimalKey(captionNumber), textNumber == 1000 ? std::string() : decimalKey(textNumber), caption,
           text);
    ShowMessageBox(caption, text, kBoxOk);
}

void MessageBoxText::ShowWithDetail(long captionNumber, long textNumber, const std::string& detail) {
    std::string caption, text;
    LookUp(decimalKey(captionNumber), decimalKey(textNumber), caption, text);
    ShowMessageBox(caption, text + "\r\n" + detail, kBoxOk);
}

void MessageBoxText::ShowLastError(const std::string& detail) {
    // The listed error numbers are also text keys: 1050 shows the text of key 1050 under the
    // caption of key 1001. The error isn't reset here, so a second call shows the same box again.
    switch (LastPreviewError) {
    case 1050:
    case 1051:
    case 1052:
    case 1056:
    case 1057:
    case 1058:
    case 1065:
    case 1067:
    case 1102:
        ShowWithDetail(1001, LastPreviewError, detail);
        break;
    default:
        break;
    }
}

void MessageBoxText::ShowLastError() {
    ShowLastError(std::string());
}

std::int32_t MessageBoxText::Ask(long captionNumber, long textNumber, std::int32_t boxType,
                                 const std::string& detail) {
    return AskKeys(decimalKey(captionNumber), decimalKey(textNumber), boxType, detail);
}

std::int32_t MessageBoxText::Ask(long captionNumber, long textNumber, std::int32_t boxType) {
    return Ask(captionNumber, textNumber, boxType, std::string());
}

std::int32_t MessageBoxText::AskNamedCaption(const std::string& captionKey, long textNumber,
                                             std::int32_t boxType, const std::string& detail) {
    return AskKeys(captionKey, decimalKey(textNumber), boxType, detail);
}

std::int32_t MessageBoxText::AskKeys(const std::string& captionKey, const std::string& textKey,
                                     std::int32_t boxType, const std::string& detail) {
    const std::string section = Section();
    const std::string caption = ReadText(section, captionKey);
    std::string message;
    // Without a text key the detail is the whole message; with one, the detail follows on its own
    // line, and an empty detail adds no line break.
    if (!textKey.empty()) {
        message = ReadText(section, textKey);
        if (!detail.empty()) message += "\r\n" + detail;
    } else {
        message = detail;
    }
    // Only yes/no/cancel boxes have their answer checked below. For other box types the callback's
    // value is returned unchanged, so the caller may receive 0.
    const std::int32_t answer = ShowMessageBox(caption, message, boxType);
    // A box that could not be shown (0) or an answer the question does not offer counts as No.
    if (boxType == kBoxYesNoCancel && answer != kAnswerYes && answer != kAnswerNo && answer != kAnswerCancel)
        return kAnswerNo;
    return answer;
}

std::int32_t MessageBoxText::AskKeys(const std::string& captionKey, const std::string& textKey,
                                     std::int32_t boxType) {
    return AskKeys(captionKey, textKey, boxType, std::string());
}

void MessageBoxText::LookUp(const std::string& captionKey, const std::string& textKey, std::string& caption,
                            std::string& text) const {
    const std::string section = Section();
    caption = ReadText(section, captionKey);
    text = ReadText(section, textKey);
}

std::string MessageBoxText::ReadText(const std::string& section, const std::string& key) const {
    if (key.empty()) return std::string();
    // Reads the INI file directly instead of using GetStringInSection, which would answer keys
    // such as "12" with built-in display texts rather than the words of the boxes.
    return language_->GetIniFile().ReadString(section, key, key);
}

} // namespace vazi
