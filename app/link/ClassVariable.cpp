#include "app/link/ClassVariable.h"

#include "app/core/AllTexts.h"
#include "app/core/Displays.h"
#include "app/core/FileManagement.h"
#include "app/core/ShellExe.h"
#include "app/core/Software.h"
#include "app/core/TextFunctions.h"

namespace {

constexpr std::size_t kNameWidth = 10;

std::string paddedName(const std::string& name) {
    return TextFunctions::PadText(name, kNameWidth, " ", false);
}

} // namespace

void ClassVariable::InitToDefault() {
    Name.clear();
    Value.clear();
    Value01.clear();
}

bool ClassVariable::ExcludeThisVariable(const std::string& pstAllVariablesToExclude) const {
    return pstAllVariablesToExclude.find("," + Name + ",") != std::string::npos;
}

std::string ClassVariable::GetInformation(const std::string& pstVariableName) const {
    const std::string name = pstVariableName.empty() ? Name : pstVariableName;
    std::string file = Software::VariablesFileName();
    if (file.empty()) file = Software::GetAppPath() + "Software.ini";
    if (!FileManagement::FileExists(file)) {
        Displays::ShowRemark(AllTexts::GetText(414), file, "", "", "", "");
        return std::string();
    }
    const std::string& mechanical = Software::MechanicalVariablesSection();
    const std::string& system = Software::SystemVariablesSection();
    // An empty key would list the section's keys: a variable always has a name.
    if (!name.empty()) {
        std::string text = ShellExe::ReadIniString(file, mechanical, name, "");
        if (!text.empty()) return text;
        text = ShellExe::ReadIniString(file, system, name, "");
        if (!text.empty()) return text;
    }
    Displays::ShowRemark(AllTexts::GetText(300) + "\r\n" + file,
                         AllTexts::GetText(383) + ":  \r\n[" + mechanical + ";" + system + "]\r\n" + name +
                             "= ??",
                         "", "", "", "");
    return std::string();
}

std::string ClassVariable::PrepareTheVariableToPrint(int16_t pbAsGlobal) const {
    return std::string("\x1b") + (pbAsGlobal ? "0GE" : "0I") + paddedName(Name) + "0" + Value + "\r\n";
}

std::string ClassVariable::PrepareTheVariableToPrint_InsideFormat(int16_t pbWithTheValue) const {
    return "0E" + paddedName(Name) + "0" + (pbWithTheValue ? Value : std::string());
}
