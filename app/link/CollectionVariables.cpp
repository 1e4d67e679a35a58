#include "app/link/CollectionVariables.h"

#include "app/core/AllTexts.h"
#include "app/core/Displays.h"
#include "app/core/FileManagement.h"
#include "app/core/ShellExe.h"
#include "app/core/Software.h"

#include <QComboBox>
#include <QListWidget>

#include <memory>

ClassVariable& CollectionVariables::Add(const std::string& Value, const std::string& NameVar,
                                        const std::string& key, const std::string& Value01) {
    return items_.Add(key, [&] {
        auto item = std::make_unique<ClassVariable>();
        item->InitToDefault();
        item->Value = Value;
        item->Name = NameVar;
        if (!Value01.empty()) item->Value01 = Value01;
        return item;
    });
}

ClassVariable& CollectionVariables::Item(int32_t position) {
    return items_.Item(position);
}
const ClassVariable& CollectionVariables::Item(int32_t position) const {
    return items_.Item(position);
}
ClassVariable& CollectionVariables::Item(const std::string& key) {
    return items_.Item(key);
}
int32_t CollectionVariables::Count() const {
    return items_.Count();
}
void CollectionVariables::Remove(int32_t position) {
    items_.Remove(position);
}

void CollectionVariables::Remove(const std::string& key) {
    const ClassVariable* target = &items_.Item(key);
    for (int32_t i = 1; i <= items_.Count(); ++i)
        if (&items_.Item(i) == target) return items_.Remove(i);
}

void CollectionVariables::RemoveAll() {
    items_.Clear();
}

bool CollectionVariables::FindlVariableWith(std::string& pstNameDest, std::string& pstValueDest,
                                            std::string& pstValue1Dest, const std::string& pstNameSrc,
                                            const std::string& pstValueSrc,
                                            const std::string& pstValue01Src) const {
    auto matches = [](const std::string& wanted, const std::string& field) {
        return wanted.empty() || wanted == field;
    };
    for (int32_t i = 1; i <= Count(); ++i) {
        const ClassVariable& v = Item(i);
        if (matches(pstNameSrc, v.Name) && matches(pstValueSrc, v.Value) &&
            matches(pstValue01Src, v.Value01)) {
            pstNameDest = v.Name;
            pstValueDest = v.Value;
            pstValue1Dest = v.Value01;
            return true;
        }
    }
    return false;
}

bool CollectionVariables::GetAllVariablesToExclude(const std::string& pstIniFile,
                                                   const std::string& pstSection, std::string& pStResult) {
    pStResult.clear();
    const std::string file = FileManagement::BuildFullFileName(Software::GetAppPath(), pstIniFile);
    if (!FileManagement::FileExists(file)) return false;
    for (int key = 1; key <= 98; ++key) {
        const std::string value = ShellExe::ReadIniString(file, pstSection, std::to_string(key), "");
        if (value.empty()) break;
        pStResult += "," + value;
    }
    pStResult += ",";
    return true;
}

bool CollectionVariables::DeleteAllVariables(int16_t /*confirm: the question is always asked*/,
                                             const std::string& pFullFileName,
                                             const std::string& piTypeOfVariable) {
    std::string line1;
    std::string line2;
    if (piTypeOfVariable == "DataMecaVariables") {
        line1 = AllTexts::GetText(2469);
    } else if (piTypeOfVariable == "DataSysVariables") {
        line1 = AllTexts::GetText(2470);
        line2 = AllTexts::GetText(2514);
    } else {
        line1 = AllTexts::GetText(2470);
    }
    if (!Displays::AskYesNo(line1, line2)) return false;
    FileManagement::DeleteFileByShell(pFullFileName);
    return true;
}

void CollectionVariables::Initialize_All_Variables(const std::string& pFullFileName, int32_t pType) {
    // The file name is what follows the last folder separator found after the first character.
    const auto slash = pFullFileName.find_last_of("/\\");
    Name = (slash == std::string::npos || slash == 0) ? std::string() : pFullFileName.substr(slash + 1);
    FullFileName = pFullFileName;
    VariableType = pType;
}

int16_t CollectionVariables::AddVariablesInCollection(const CollectionVariables& pcAllVariablesSrc,
                                                      int16_t piOrder) {
    int16_t goneThrough = 0;
    for (int32_t i = 1; i <= pcAllVariablesSrc.Count(); ++i, ++goneThrough) {
        const ClassVariable& v = pcAllVariablesSrc.Item(i);
        if (piOrder == 0 && !v.Value.empty())
            Add(v.Value, v.Name, std::string(), v.Value01);
        else if (piOrder == 1 && !v.Name.empty())
            Add(v.Name, v.Name, std::string(), v.Value01);
    }
    return goneThrough;
}

int32_t CollectionVariables::Fill_ComboWithCollection(QComboBox* pCombtDest, QListWidget* plstDest) const {
    if (plstDest) {
        plstDest->clear();
    } else if (pCombtDest) {
        pCombtDest->clear();
    }
    for (int32_t i = 1; i <= Count(); ++i) {
        const std::string& name = Item(i).Name;
        if (name.empty()) continue;
        if (plstDest)
            plstDest->addItem(AllTexts::ToDisplay(name));
        else if (pCombtDest)
            pCombtDest->addItem(AllTexts::ToDisplay(name));
    }
    return Count();
}
