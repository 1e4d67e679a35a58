#include "app/objects/ClassFormatCommon.h"

#include "app/core/AllTexts.h"
#include "app/core/Displays.h"
#include "app/core/ErrorMng.h"
#include "app/core/FileManagement.h"
#include "app/core/TextFunctions.h"
#include "app/link/ReplyRule.h"
#include "app/link/TVL_Serie2.h"

#include <exception>
#include <utility>
#include <vector>

namespace {

const std::string kLf = "\n";
const std::string kCrLf = "\r\n";
const std::string kUploadEnd = TVL_Serie2::GetReplyOkText();
const std::string kFrameStart = "\x1b"
                                "0";

using Swap = std::pair<std::string, std::string>;

// Bytes that a text control loses, and the escape each is written as, in the order the
// conversion to the editable form applies them.
const std::vector<Swap>& byteEscapes() {
    static const std::vector<Swap> table = {
        {std::string(1, '\0'), "\\0"},
        {"\x01", "\\1"},
        {"\x8d", "\\xA"},
        {"\x8e", "\\xB"},
        {"\x8f", "\\xC"},
        {"\x7f", "\\xFNC1"},
        {"\x80", "\\xFNC2"},
        {"\x81", "\\xFNC3"},
        {"\x9d", "\\xFNC4"},
        {"\x90", "\\xSHIFT"},
    };
    return table;
}

// The way back, in its own order.
std::string escapesBack(std::string text) {
    static const std::vector<Swap> order = {
        {"\\0", std::string(1, '\0')}, {"\\xA", "\x8d"},    {"\\xB", "\x8e"},    {"\\xC", "\x8f"},
        {"\\xFNC1", "\x7f"},           {"\\xFNC2", "\x80"}, {"\\xFNC3", "\x81"}, {"\\xFNC4", "\x9d"},
        {"\\xSHIFT", "\x90"},          {"\\1", "\x01"},
    };
    for (const auto& [escape, byte] : order)
        text = TextFunctions::ReplaceAll(escape, byte, text);
    return text;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void dropEnd(std::string& text, const std::string& end) {
    if (endsWith(text, end)) text.resize(text.size() - end.size());
}

} // namespace

void ClassFormatCommon::Initialize_All_Format(const std::string& pstFormatName,
                                              const std::string& pstFullFileName, int16_t pbIstACustomData) {
    FullFileName = pstFullFileName;
    GlobalItsACustomData = pbIstACustomData != 0;
    FormatName = pstFormatName.substr(0, pstFormatName.find('.'));
    FormatNameWithNoSpace = FormatName.substr(0, FormatName.find(' '));
    FormatTextToEdit.clear();
    FormatTextState = kEditableForm;
    static const char* const names[32] = {
        "{NUL}", "{SOH}", "{STX}", "{ETX}", "{EOT}", "{ENQ}", "{ACK}", "{BEL}", "{BS}",  "{HT}",  "{LF}",
        "{VT}",  "{FF}",  "{CR}",  "{SO}",  "{SI}",  "{DLE}", "{DC1}", "{DC2}", "{DC3}", "{DC4}", "{NAK}",
        "{SYN}", "{ETB}", "{CAN}", "{EM}",  "{SUB}", "{ESC}", "{FS}",  "{GS}",  "{RS}",  "{US}"};
    for (std::size_t i = 0; i < controlCodeNames_.size(); ++i)
        controlCodeNames_[i] = names[i];
}

bool ClassFormatCommon::PrepareTextFromFile(int16_t pbChangeNothing) {
    std::string text;
    if (!FileManagement::ReadWholeFile(FullFileName, text)) return false;
    PrepareTextToEdit(text, pbChangeNothing);
    return true;
}

std::string ClassFormatCommon::Transform_Text_WithSpecialCodes(int16_t pbItsForScreen,
                                                               int16_t pbDontSwapEditChar,
                                                               const std::string& pstTextBinaryEdit) const {
    std::string text = pstTextBinaryEdit;
    for (int code = 0; code < 32; ++code) {
        if (pbDontSwapEditChar && code >= 10 && code <= 28) continue;
        const std::string& name = controlCodeNames_[static_cast<std::size_t>(code)];
        if (name.empty()) continue; // not initialised: no names to swap
        const std::string byte(1, static_cast<char>(code));
        text = pbItsForScreen ? TextFunctions::ReplaceAll(byte, name, text)
                              : TextFunctions::ReplaceAll(name, byte, text);
    }
    return text;
}

bool ClassFormatCommon::PrepareTextToEdit(const std::string& pstTextBinaryHDForm, int16_t pbChangeNothing) {
    if (pbChangeNothing) {
        FormatTextToEdit = pstTextBinaryHDForm;
        FormatTextState = kKeptOnRequest;
        return false;
    }
    {
        // A text with an embedded variable or data block holds bytes that must reach the printer
        // exactly as they are: it is kept unchanged.
        ErrorMng::FailureScope trap;
        const std::string variableStart = TVL_Serie2::CONST_GetVariable_ESC_V(0, 1, "", 0);
        const std::string blockStart = TVL_Serie2::CONST_GetCounter_ESC_H(0, 1, "");
        if ((!variableStart.empty() && pstTextBinaryHDForm.find(variableStart, 1) != std::string::npos) ||
            (!blockStart.empty() && pstTextBinaryHDForm.find(blockStart) != std::string::npos)) {
            FormatTextToEdit = pstTextBinaryHDForm;
            FormatTextState = kKeptHoldsEmbeddedBlock;
            return false;
        }
    }
    try {
        std::string text = TextFunctions::ReplaceAll(kCrLf, kLf, pstTextBinaryHDForm);
        text = TextFunctions::ReplaceAll(kUploadEnd, "", text);
        text = TextFunctions::ReplaceAll(kFrameStart, "", text);
        for (const auto& [byte, escape] : byteEscapes())
            text = TextFunctions::ReplaceAll(byte, escape, text);
        FormatTextToEdit = Transform_Text_WithSpecialCodes(-1, -1, text);
    } catch (const std::exception&) {
        ErrorMng::ShowRemarkMessage(AllTexts::GetText(309), AllTexts::GetText(2306));
    }
    return true;
}

bool ClassFormatCommon::PrepareTextTo(const std::string& pstStateDest, std::string& pstTextDest) {
    const bool toSend = pstStateDest == "FormatToSend";
    if (!toSend && pstStateDest != "FormatToSave") return false;
    if (FormatTextState == kKeptOnRequest) {
        pstTextDest = FormatTextToEdit;
        return true;
    }
    std::string start;
    if (toSend) {
        ErrorMng::FailureScope trap;
        start = TVL_Serie2::CONST_GetStartOnly_ESC_NN_0(0, 1);
        if (ErrorMng::ReportError("309", "PREPARE TEXT", "") != 0) return false;
        if (start.empty()) {
            // Without its frame start no line would be a command for the printer: send nothing.
            Displays::ShowRemark(AllTexts::GetText(2505), "TVLCommandStartLine_ESC_NN_0", "", "", "", "");
            return false;
        }
    }
    if (FormatTextState == kKeptHoldsEmbeddedBlock) {
        pstTextDest = FormatTextToEdit;
        if (toSend) dropEnd(pstTextDest, kUploadEnd);
        return true;
    }
    std::string text;
    if (toSend) {
        text = TextFunctions::ReplaceAll("\r", "", start + FormatTextToEdit);
        text = TextFunctions::ReplaceAll(kLf, kLf + start, text);
        dropEnd(text, start);
    } else {
        text = TextFunctions::ReplaceAll(kCrLf, kLf, kFrameStart + FormatTextToEdit);
        text = TextFunctions::ReplaceAll(kLf + kLf, kLf, text);
        text = TextFunctions::ReplaceAll(kLf, kLf + kFrameStart, text);
        text = TextFunctions::ReplaceAll(kFrameStart + kLf, kLf, text);
        dropEnd(text, kFrameStart);
    }
    text = Transform_Text_WithSpecialCodes(0, -1, escapesBack(text));
    if (!toSend) text += kUploadEnd;
    pstTextDest = text;
    return true;
}
