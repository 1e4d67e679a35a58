#include "app/editor/FileTextForm.h"

#include "app/link/ReplyRule.h"
#include "app/objects/ClassFormatCommonRules.h"

#include <cstddef>

namespace {

// CR LF when most lines of the text end so, else LF.
std::string dominantLineEnd(const std::string& text) {
    std::size_t crLf = 0;
    std::size_t lf = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n') continue;
        if (i > 0 && text[i - 1] == '\r')
            ++crLf;
        else
            ++lf;
    }
    return crLf > 0 && crLf >= lf ? "\r\n" : "\n";
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

void FileTextForm::Remember(const std::string& read, const std::string& shown) {
    known_ = true;
    read_ = read;
    shown_ = shown;
    lineEnd_ = dominantLineEnd(read);
    uploadEnd_.clear();
    // The editable form dropped a last line "OK" (with whatever line ends follow it): the same
    // bytes close the text again.
    if (FormatTextRules::UploadEndLength(FormatTextRules::CollapseCrBeforeLf(read)) > 0)
        uploadEnd_ = read.substr(read.rfind("OK"));
}

std::string FileTextForm::ForFile(const std::string& shown, const std::string& converted,
                                  bool fromEditableForm) const {
    if (!known_) return converted;
    if (shown == shown_) return read_;
    if (!fromEditableForm) return converted;
    std::string body = converted;
    const std::string okEnd = TVL_Serie2::GetReplyOkText();
    if (!okEnd.empty() && endsWith(body, okEnd)) body.resize(body.size() - okEnd.size());
    std::string out;
    if (lineEnd_ == "\n") {
        out = std::move(body);
    } else {
        out.reserve(body.size() + body.size() / 16);
        // The conversion leaves no CR before an LF, so every LF is a line end of its own.
        for (const char c : body) {
            if (c == '\n')
                out += lineEnd_;
            else
                out += c;
        }
    }
    return out + uploadEnd_;
}
