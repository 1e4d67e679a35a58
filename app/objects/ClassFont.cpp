// The font object's names, kinds and download headers.
#include "app/objects/ClassFont.h"

#include "app/core/ErrorMng.h"
#include "app/core/FileManagement.h"
#include "app/core/TextFunctions.h"
#include "app/link/TVL_Serie2.h"
#include "app/objects/ObjectSteps.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

// The literal is in two pieces because a hex escape takes every hex digit that follows: in one
// piece, the 0 and the A would be read as part of the escape.
const std::string kFontLoadFrame = "\x1b"
                                   "0A";

std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Pads but never cuts: 12345 at width 6 gives "012345", while 1234567 keeps its seven digits.
std::string zeroFilled(int64_t value, std::size_t width) {
    std::string digits = std::to_string(value);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

// Appending ten blanks before the cut covers both cases: "ARIAL" gets five blanks behind it, and a
// longer name loses what follows its tenth character.
std::string firstTen(const std::string& text) {
    return (text + std::string(10, ' ')).substr(0, 10);
}

bool allDigits(const std::string& text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

} // namespace

void ClassFont::Initialize_All_Font(const std::string& pFontFileName, const std::string& pDirectoryFont,
                                    const std::string& pstFullFileName, int16_t pbDirectFromPrinter) {
    // All five fields are emptied before the name is looked at, so an object used again keeps
    // nothing of its earlier font, even when the new name is empty.
    FullFileName.clear();
    FontHeitghOn2.clear();
    FontNameOn10.clear();
    FontNameWithNoSpace.clear();
    FontLengthOn6.clear();
    if (pFontFileName.empty()) return;
    // A full path given by the caller wins: the directory and pbDirectFromPrinter are then not
    // looked at.
    if (!pstFullFileName.empty()) {
        InitFontFromFullFileName(pFontFileName, pstFullFileName);
        return;
    }
    // The path has to be set before the split, which takes the file's size and kind from it. For a
    // font known only in the printer it stays empty, so no length is read and the tests by path
    // all answer no.
    if (!pbDirectFromPrinter) FullFileName = FileManagement::BuildFullFileName(pDirectoryFont, pFontFileName);
    SplitFontFileName(pFontFileName);
}

void ClassFont::InitFontFromFullFileName(const std::string& name, const std::string& fullFileName) {
    FullFileName = fullFileName;
    SplitFontFileName(name);
}

void ClassFont::SplitFontFileName(const std::string& name) {
    std::string text = name;
    // A folder part (either separator) is dropped.
    const std::size_t separator = text.find_last_of("\\/");
    if (separator != std::string::npos && separator >= 1) text = text.substr(separator + 1);
    // The cut is at the first dot, so "ARIAL.V2.TTF" gives "ARIAL". Without a dot, or with one in
    // front, the whole text serves as the name and no length is read.
    const std::size_t dot = text.find('.');
    if (dot == std::string::npos || dot == 0) {
        FontHeitghOn2.clear();
        FontLengthOn6.clear();
        FontNameOn10 = firstTen(text);
        FontNameWithNoSpace = TextFunctions::TrimTrailingBlanks(FontNameOn10);
        GetHeightFromFontName();
        return;
    }
    FontNameOn10 = firstTen(text.substr(0, dot));
    FontNameWithNoSpace = TextFunctions::TrimTrailingBlanks(FontNameOn10);
    if (!FullFileName.empty()) {
        // With the error_code form a missing file raises no exception; the length field just stays
        // as it was.
        std::error_code error;
        const auto size = std::filesystem::file_size(FullFileName, error);
        if (!error) FontLengthOn6 = zeroFilled(static_cast<int64_t>(size), 6);
    }
    FontHeitghOn2 = "00";
    if (IsItASFP()) GetHeightFromFontName();
}

// Tries the last two characters as a number from 1 to 98, then the last one alone: "ARIAL12" gives
// "12", and "ARIAL8" gives "08" through the second try. Otherwise the height stays "00". The name
// is already cut to ten characters, so digits beyond them do not count.
void ClassFont::GetHeightFromFontName() {
    FontHeitghOn2 = "00";
    const std::string& name = FontNameWithNoSpace;
    if (name.size() < 2) return;
    int32_t h = ObjectSteps::NumericValue(name.substr(name.size() - 2));
    if (h < 1 || h > 98) {
        h = ObjectSteps::NumericValue(name.substr(name.size() - 1));
        if (h < 1 || h > 98) return;
    }
    FontHeitghOn2 = zeroFilled(h, 2);
}

bool ClassFont::IsItAGeneralFontTTF_SFP() const {
    return upper(FullFileName).find(".TTF_SFP") != std::string::npos;
}
bool ClassFont::IsItATTF() const {
    // ".TTF" is also found inside ".TTF_SFP", hence the exclusion; without it a font uploaded by a
    // printer would count as a raw one.
    return upper(FullFileName).find(".TTF") != std::string::npos && !IsItAGeneralFontTTF_SFP();
}
bool ClassFont::IsItASFP() const {
    return upper(FullFileName).find(".SFP") != std::string::npos && !IsItAGeneralFontTTF_SFP();
}

bool ClassFont::IsAPreparedFile() const {
    if (IsItAGeneralFontTTF_SFP()) return true;
    if (FullFileName.empty()) return false;
    // The file is opened only when the path does not settle the matter. One that cannot be opened
    // or has fewer than three bytes is not a prepared file.
    std::ifstream in(FullFileName, std::ios::binary);
    char start[3] = {};
    return in.read(start, 3) && std::string(start, 3) == kFontLoadFrame;
}

std::string ClassFont::GetCommandSendAFont_ESC_A_NN_HH_LL_ESC(int16_t pbWithoutCR) {
    ErrorMng::FailureScope trap;
    const std::string command = TVL_Serie2::CONST_GetLoadAFont_ESC_A(0, 0);
    if (ErrorMng::ReportError("1900", "", "") != 0 || command.empty()) return std::string();
    // The fields go out as they stand, 10 + 2 + 6 characters, so FontLengthOn6 must hold the
    // current file size before the call. The closing ESC is the separator in front of the font
    // data.
    return command + FontNameOn10 + FontHeitghOn2 + FontLengthOn6 + (pbWithoutCR ? "" : "\r") + "\n\x1b";
}

// Checks the first line and the file size without changing the object. The outcome stays
// Unreadable until a line has been read.
ClassFont::PreparedHeader ClassFont::ReadPreparedHeader() const {
    PreparedHeader result;
    const std::string command = TVL_Serie2::CONST_GetLoadAFont_ESC_A(0, 0);
    std::string line;
    if (command.empty() || !FileManagement::ReadFileUpToMarker(FullFileName, "\n", line)) return result;
    // The line's length is handed back in an int16_t, whose largest value is 32767.
    if (line.size() > 32767) {
        result.outcome = PreparedHeader::Outcome::LineTooLong;
        return result;
    }
    result.outcome = PreparedHeader::Outcome::Incomplete;
    // ESC "0A", the name the printer stored (10), height (2), length (6), LF.
    const std::size_t minimum = kFontLoadFrame.size() + 10 + 8 + 1;
    // The shortest line that passes has 3 + 10 + 8 + 1 = 22 bytes.
    if (line.size() < minimum || line.compare(0, 3, kFontLoadFrame) != 0 || line.back() != '\n') return result;
    // Height and length are counted back from the LF, so they are found in a longer line too:
    // "12000500" before the LF means height 12 and 500 bytes of data.
    const std::string numbers = line.substr(line.size() - 9, 8);
    if (!allDigits(numbers)) return result;
    int32_t length = 0;
    std::from_chars(numbers.data() + 2, numbers.data() + 8, length);
    std::error_code error;
    const auto size = std::filesystem::file_size(FullFileName, error);
    std::ifstream in(FullFileName, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(line.size()));
    char separator = 0;
    // A 22-byte line that declares 500 bytes needs a file of at least 22 + 1 + 500 = 523 bytes;
    // more is accepted.
    if (error || !in.get(separator) || separator != '\x1b' ||
        size < line.size() + 1 + static_cast<std::uintmax_t>(length))
        return result;
    // The file's own load command is replaced by the one from TVL_Serie2 and only ten name
    // characters are kept. The new header can therefore differ in length from the old line, which
    // is why firstLineLength is returned separately.
    result.header = command + line.substr(3, 10) + numbers + "\n";
    result.firstLineLength = static_cast<int16_t>(line.size());
    result.dataLength = length;
    result.outcome = PreparedHeader::Outcome::Ready;
    return result;
}

std::string ClassFont::GetLineWithFontNameInBinaryFile(int16_t& piLengthToIgnore, const std::string&) {
    // Zero is set first, so a caller that gets an empty header has nothing to skip.
    piLengthToIgnore = 0;
    const PreparedHeader prepared = ReadPreparedHeader();
    if (prepared.outcome != PreparedHeader::Outcome::Ready) return std::string();
    piLengthToIgnore = prepared.firstLineLength;
    return prepared.header;
}
