/*
 * Turns printer text into a form that can be edited, and back into text to send or save. On the
 * way in, the text is either converted or, if the way back could not restore it, kept unchanged;
 * FormatTextState tells the way back which it was. Initialize_All_Format has to run first, because
 * it resets that state and fills the control-code names both directions use. The escape table is
 * shared by both directions too, so a change to it affects reading, sending and saving alike.
 */
#include "app/objects/ClassFormatCommon.h"

#include "app/core/AllTexts.h"
#include "app/core/Displays.h"
#include "app/core/ErrorMng.h"
#include "app/core/FileManagement.h"
#include "app/core/TextFunctions.h"
#include "app/objects/ClassFormatCommonRules.h"
#include "app/link/ReplyRule.h"
#include "app/link/TVL_Serie2.h"

#include <exception>
#include <utility>
#include <vector>

namespace {

using FormatTextRules::MultiReplace;

const std::string kLf = "\n";
// Written in two pieces because the 0 would otherwise be read as a further digit of the hex
// escape.
const std::string kFrameStart = "\x1b"
                                "0";

// Bytes that a text control loses, and the escape each is written as.
const std::vector<std::pair<std::string, std::string>>& byteEscapes() {
    // Code 0 needs the counted constructor: a plain literal would end at the zero byte and give an
    // empty string. The table is built once, at the first call.
    static const std::vector<std::pair<std::string, std::string>> table = {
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

// The codes 10 to 28 are left as bytes. LF and CR are among them and have to go on dividing the
// lines, and so is ESC (27), with which commands begin.
bool isEditCharacter(int code) {
    return code < 10 || code > 28;
}

// The count must not exceed the text's length, or the unsigned subtraction wraps round and the
// resize fails.
void dropEnd(std::string& text, std::size_t count) {
    text.resize(text.size() - count);
}

} // namespace

void ClassFormatCommon::Initialize_All_Format(const std::string& pstFormatName,
                                              const std::string& pstFullFileName, int16_t pbIstACustomData) {
    FullFileName = pstFullFileName;
    GlobalItsACustomData = pbIstACustomData != 0;
    // "LABEL 1.FRM" gives the name "LABEL 1" and then "LABEL". Where no dot or blank is found, the
    // whole text is kept.
    FormatName = pstFormatName.substr(0, pstFormatName.find('.'));
    FormatNameWithNoSpace = FormatName.substr(0, FormatName.find(' '));
    FormatTextToEdit.clear();
    FormatTextState = kEditableForm;
    // A name's position is its code: {HT} stands at 9 and {ESC} at 27.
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
    // The answer is dropped on purpose of the contract: true here means that the file was read,
    // not that its text was converted.
    PrepareTextToEdit(text, pbChangeNothing);
    return true;
}

std::string ClassFormatCommon::Transform_Text_WithSpecialCodes(int16_t pbItsForScreen,
                                                               int16_t pbDontSwapEditChar,
                                                               const std::string& pstTextBinaryEdit) const {
    // Names begin with "{" and hold no control byte, so one pass over the text gives what one
    // replace-all per code would.
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int code = 0; code < 32; ++code) {
        if (pbDontSwapEditChar && !isEditCharacter(code)) continue;
        const std::string& name = controlCodeNames_[static_cast<std::size_t>(code)];
        if (name.empty()) continue; // not initialised: no names to swap
        const std::string byte(1, static_cast<char>(code));
        // The pair is turned round by direction: code 9 becomes "{HT}" for the screen, and "{HT}"
        // becomes code 9 on the way back.
        pairs.emplace_back(pbItsForScreen ? byte : name, pbItsForScreen ? name : byte);
    }
    return MultiReplace(std::move(pairs)).Apply(pstTextBinaryEdit);
}

// Builds the reverse list, such as "\xFNC1" to byte 7F and "{HT}" to a tab. PrepareTextToEdit also
// searches the source with it: a printer text that already holds a literal "{HT}" would come back
// with a tab, so it is not converted.
std::vector<std::pair<std::string, std::string>> ClassFormatCommon::EscapesBack() const {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& [byte, escape] : byteEscapes())
        pairs.emplace_back(escape, byte);
    for (int code = 0; code < 32; ++code) {
        const std::string& name = controlCodeNames_[static_cast<std::size_t>(code)];
        // These must be the same codes that the conversion for editing swaps, or a name would stay
        // in the printer text.
        if (isEditCharacter(code) && !name.empty()) pairs.emplace_back(name, std::string(1, static_cast<char>(code)));
    }
    return pairs;
}

bool ClassFormatCommon::PrepareTextToEdit(const std::string& pstTextBinaryHDForm, int16_t pbChangeNothing) {
    const std::string& source = pstTextBinaryHDForm;
    // This state makes PrepareTextTo hand the text back untouched for sending and saving alike.
    if (pbChangeNothing) {
        FormatTextToEdit = source;
        FormatTextState = kKeptOnRequest;
        return false;
    }
    const auto keep = [&] {
        FormatTextToEdit = source;
        FormatTextState = kKeptHoldsEmbeddedBlock;
        return false;
    };
    {
        // A text with an embedded variable or data block holds bytes that must reach the printer
        // exactly as they are: it is kept unchanged.
        ErrorMng::FailureScope trap;
        // An empty start text would be found in any source, hence the tests for empty. The
        // variable's start is searched from position 1, so one at the very beginning does not
        // count, while the block's start counts anywhere.
        const std::string variableStart = TVL_Serie2::CONST_GetVariable_ESC_V(0, 1, "", 0);
        const std::string blockStart = TVL_Serie2::CONST_GetCounter_ESC_H(0, 1, "");
        if ((!variableStart.empty() && source.find(variableStart, 1) != std::string::npos) ||
            (!blockStart.empty() && source.find(blockStart) != std::string::npos))
            return keep();
    }
    // The way back could not tell an escape text already in the printer text from an escaped
    // byte, and frame starts come back only at line starts: such a text is kept as it is.
    if (MultiReplace(EscapesBack()).FoundIn(source) || FormatTextRules::OccursInsideALine(source, kFrameStart))
        return keep();
    try {
        std::string text = FormatTextRules::CollapseCrBeforeLf(source);
        dropEnd(text, FormatTextRules::UploadEndLength(text));
        text = FormatTextRules::RemoveAtLineStarts(text, kFrameStart);
        // The byte escapes go before the names because codes 0 and 1 are in both lists: they
        // become "\0" and "\1", and {NUL} and {SOH} are not produced here.
        text = MultiReplace(byteEscapes()).Apply(text);
        FormatTextToEdit = Transform_Text_WithSpecialCodes(-1, -1, text);
    } catch (const std::exception&) {
        ErrorMng::ShowRemarkMessage(AllTexts::GetText(309), AllTexts::GetText(2306));
    }
    return true;
}

bool ClassFormatCommon::PrepareTextTo(const std::string& pstStateDest, std::string& pstTextDest) {
    // Any other destination is refused. On every false return pstTextDest is left as the caller
    // gave it.
    const bool toSend = pstStateDest == "FormatToSend";
    if (!toSend && pstStateDest != "FormatToSave") return false;
    if (FormatTextState == kKeptOnRequest) {
        pstTextDest = FormatTextToEdit;
        return true;
    }
    std::string start;
    // The frame start is fetched before the state is looked at again, so a text kept for its
    // embedded block is not sent without one either.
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
        // The kept text gets no new frame starts; only an upload's ending is cut off for sending.
        // For saving it stays whole.
        if (toSend) dropEnd(pstTextDest, FormatTextRules::UploadEndLength(pstTextDest));
        return true;
    }
    std::string text;
    if (toSend) {
        // The first line gets its start here and the others get theirs behind each LF. With S as
        // the start, "A\nB\n" becomes "SA\nSB\nS", and the last S, which has no command behind it,
        // is dropped.
        text = FormatTextRules::RemoveByte(start + FormatTextToEdit, '\r');
        text = FormatTextRules::AfterEachLf(text, start);
        if (text.size() >= start.size() && text.compare(text.size() - start.size(), start.size(), start) == 0)
            dropEnd(text, start.size());
    } else {
        // A file gets the fixed frame start, not the one fetched for the link, so saving does not
        // depend on it.
        text = FormatTextRules::CollapseCrBeforeLf(kFrameStart + FormatTextToEdit);
        text = FormatTextRules::CollapseLfRuns(text);
        text = FormatTextRules::AfterEachLf(text, kFrameStart);
        text = FormatTextRules::DropMarkerRunsBeforeLf(text, kFrameStart);
        if (text.size() >= 2 && text.compare(text.size() - 2, 2, kFrameStart) == 0) dropEnd(text, 2);
    }
    // No escape stands for LF or CR, so turning them back last cannot alter the lines just built.
    text = MultiReplace(EscapesBack()).Apply(text);
    // Only the text to save gets the reply text at its end; what goes to the printer does not.
    if (!toSend) text += TVL_Serie2::GetReplyOkText();
    pstTextDest = text;
    return true;
}
