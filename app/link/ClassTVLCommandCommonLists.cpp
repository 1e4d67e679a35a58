// The list parsers of the status record: object lists, name lists and variable dumps.
#include "app/link/ClassTVLCommandCommon.h"

#include "app/core/TextFunctions.h"
#include "app/link/ReplyRule.h"
#include "app/link/TVL_Serie2.h"

#include <exception>

namespace {

const std::string kLf = "\n";
const std::string kCrLf = "\r\n";
const std::string kDone = TVL_Serie2::ReplyEndDone();

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

int16_t ClassTVLCommandCommon::CheckALine_ZH(const std::string& pLine, std::string& pVarName) {
    pVarName.clear();
    if (pLine.empty() || !isDigit(pLine.back())) return -1;
    pVarName = pLine.substr(0, pLine.size() - 1);
    return static_cast<int16_t>(pLine.back() - '0');
}

bool ClassTVLCommandCommon::GetCollectionAll_ZH(std::string& pStringFromPrinter) {
    try {
        pStringFromPrinter =
            TextFunctions::ReplaceAll(kCrLf, kLf, TextFunctions::ReplaceAll("\"", "", pStringFromPrinter));
        const std::string& text = pStringFromPrinter;
        if (text.find(kDone) != std::string::npos) return true;
        cVarNames.RemoveAll();
        std::size_t position = TextFunctions::FindFirstLetterOrDigit(text);
        if (position == 0) position = 1;
        std::string line;
        std::string name;
        while (TextFunctions::ReadField(kLf, position, text, line)) {
            const int16_t type = CheckALine_ZH(line, name);
            if (type >= 0) cVarNames.Add(std::to_string(type), name);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool ClassTVLCommandCommon::GetCollectionAll_OLD_ESC_Zxx(const std::string& pStringFromPrinter,
                                                         const std::string& pstTypeObject) {
    try {
        cVarNames.RemoveAll();
        std::string type;
        if (pstTypeObject == "Esc_ZF.Req")
            type = "4";
        else if (pstTypeObject == "Esc_ZA.Req")
            type = "3";
        else if (pstTypeObject == "Esc_ZV.Req")
            type = "6";
        else
            return true;
        std::size_t position = 1;
        std::string line;
        while (TextFunctions::ReadField(kLf, position, pStringFromPrinter, line)) {
            // A printer that ends its lines with CR LF must not list its closing "OK" as an object.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line == "OK") continue;
            cVarNames.Add(type, line);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool ClassTVLCommandCommon::GetCollectionAllVariables(std::string& pStringFromPrinter,
                                                      int16_t pbItsSystemVariable) {
    try {
        cVarNames.RemoveAll();
        const std::string lineStart =
            std::string("\x1b") + "0" + TVL_Serie2::GetVariableSetPrefix(pbItsSystemVariable);
        pStringFromPrinter = TextFunctions::ReplaceAll(kCrLf, kLf, pStringFromPrinter);
        const std::string& text = pStringFromPrinter;
        std::size_t at = 0;
        while (true) {
            const auto start = text.find(lineStart, at);
            if (start == std::string::npos) break;
            const auto nameBegin = start + lineStart.size();
            const auto blank = text.find(' ', nameBegin);
            if (blank == std::string::npos) break;
            const auto valueEnd = text.find('\n', blank + 1);
            const auto valueLength = valueEnd == std::string::npos ? std::string::npos : valueEnd - blank - 1;
            cVarNames.Add(text.substr(blank + 1, valueLength), text.substr(nameBegin, blank - nameBegin));
            if (valueEnd == std::string::npos) break;
            at = valueEnd + 1;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string ClassTVLCommandCommon::GetValueInCommandLine_ZX(const std::string& pStringFromPrinter,
                                                            const std::string& pSysVarCmd) {
    try {
        const auto found = pStringFromPrinter.find(pSysVarCmd + " ");
        if (found == std::string::npos) return std::string();
        const auto valueBegin = found + pSysVarCmd.size() + 1;
        const auto lf = pStringFromPrinter.find('\n', valueBegin);
        if (lf == std::string::npos) return std::string();
        return pStringFromPrinter.substr(valueBegin, lf - valueBegin);
    } catch (const std::exception&) {
        return "-1";
    }
}

bool ClassTVLCommandCommon::GetValueInCommandLine_ZX_AndStore(const std::string& pStringFromPrinter,
                                                              const std::string& pSysVarCmd) {
    const std::string value = GetValueInCommandLine_ZX(pStringFromPrinter, pSysVarCmd);
    if (value.empty() || value == " ") return false;
    try {
        cVarNames.Add(value, pSysVarCmd);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool ClassTVLCommandCommon::IsNetworkNumberTheSame(int16_t networkFlag, int16_t piNetworkNumber) const {
    // Only a flagged number of 1..99 puts an address into the command frame.
    const bool addressed = networkFlag != 0 && piNetworkNumber >= 1 && piNetworkNumber <= 99;
    return !addressed || iNetworkNumber == piNetworkNumber;
}
