/*
 * Ties the program to an outside label program: it enters itself in the tools section of cs.ini,
 * maps printer model texts to driver names and words port descriptions. Registration makes its
 * checks first, writes last and shows a message for each outcome. In the model mapping the first
 * matching substring decides, and port texts are chosen by link type.
 */
#include "app/core/Codesoft.h"

#include "app/core/AllTexts.h"
#include "app/core/ErrorMng.h"
#include "app/core/FileManagement.h"
#include "app/core/ShellExe.h"
#include "app/core/Software.h"
#include "platform/CodePage.h"

namespace Codesoft {
namespace {

bool contains(const std::string& upperModel, const char* part) { return upperModel.find(part) != std::string::npos; }

} // namespace

void LinkWithLabelProgram(const std::string& menuText) {
    const std::string csIni = FileManagement::BuildFullFileName(Software::GetAppPath(), "cs.ini");
    if (!FileManagement::FileExists(csIni)) {
        ErrorMng::ShowRemarkMessage(AllTexts::GetText("300"), AllTexts::GetText("406") + "\r\n" + csIni);
        return;
    }
    const std::string title = Software::ApplicationTitle();
    const std::string upperTitle = platform::toUpper(title);
    std::string freeKey;
    // Stops at the first entry holding our title or at the first empty one. With key 2 filled by
    // another program and key 3 empty, key 3 is taken.
    for (int key = 2; key <= 98; ++key) {
        const std::string name = platform::toDecimal(key);
        const std::string value = ShellExe::ReadIniString(csIni, "tools", name, "");
        // An empty title has to be excluded, since it would be found in any text and every entry
        // would count as ours.
        if (!upperTitle.empty() && platform::toUpper(value).find(upperTitle) != std::string::npos) {
            ErrorMng::ShowRemarkMessage(AllTexts::GetText("508"), AllTexts::GetText("509"));
            return;
        }
        if (value.empty()) {
            freeKey = name;
            break;
        }
    }
    if (freeKey.empty()) {
        // Every entry belongs to another program: none of them is given up for ours.
        ErrorMng::ShowRemarkMessage(AllTexts::GetText("300"), AllTexts::GetText("2570"));
        return;
    }
    // The title is part of the value, for example "Labels ...,Abc.exe" for title "Abc"; that is
    // how the loop above recognises the entry next time.
    if (!ShellExe::WriteIniString(csIni, "tools", freeKey, menuText + " ...," + title + ".exe")) {
        // Never say "registered" when the entry is not in the file.
        ErrorMng::ShowRemarkMessage(AllTexts::GetText("300"), AllTexts::GetText("401") + "\r\n" + csIni);
        return;
    }
    ErrorMng::ShowRemarkMessage(AllTexts::GetText("510"), AllTexts::GetText("509"));
}

std::string GetLabelProgramPrinterName(std::string& model) {
    model = platform::toUpper(model);
    const std::string& m = model;
    if (contains(m, "6204")) return "TV_CALDERMONT6204";
    if (contains(m, "64")) {
        // Tested before the single letters because a model text with "CONTINUOUS" also contains an
        // "S". The letters may stand anywhere in the text, so their order matters: "64SL" gives
        // "TV_64S". A 64 model matching none of them goes on to the tests below.
        if (contains(m, "CONT")) return "TV_64CONTINOUS";
        if (contains(m, "S")) return "TV_64S";
        if (contains(m, "L")) return "TV_64L";
        if (contains(m, "M")) return "TV_64M";
        if (contains(m, "E")) return "TV_64E";
    }
    if (contains(m, "209")) {
        if (contains(m, "CONT")) return "TV_209CONTINOUS";
        if (contains(m, "S")) return "TV_209S";
        if (contains(m, "L")) return "TV_209L";
        if (contains(m, "M")) return "TV_209M";
    }
    if (contains(m, "GENER")) {
        if (contains(m, "COMM")) return "TV_GENERIC_COMMON";
        return "TV_GENERIC";
    }
    return "Other Printer";
}

std::string GetPortDescription(const std::string& linkType, int16_t serialPort, int32_t tcpPort,
                               const std::string& address) {
    if (linkType == "1001") return GetSerialPortDescription(serialPort);
    if (linkType == "1000") return GetTcpIpPortDescription(tcpPort, address);
    return std::string();
}

std::string GetSerialPortDescription(int16_t serialPort) { return "->" + GetComPortText(serialPort); }

// Port 3 gives "COM3:"; a number outside 1 to 98 gives a language text instead.
std::string GetComPortText(int16_t serialPort) {
    if (serialPort >= 1 && serialPort <= 98) return "COM" + platform::toDecimal(serialPort) + ":";
    return AllTexts::GetText("1824");
}

// Address "printer1" with port 9100 gives "->printer1:9100".
std::string GetTcpIpPortDescription(int32_t tcpPort, const std::string& address) {
    return "->" + address + ":" + platform::toDecimal(tcpPort);
}

} // namespace Codesoft
