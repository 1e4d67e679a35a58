// An ordered list of printer variables (or of the objects of a list reply), standing for one
// variables file and its kind. Positions count from 1; keys are optional.
#pragma once

#include "app/link/ClassVariable.h"
#include "app/settings/KeyedCollection.h"

#include <cstdint>
#include <string>

class QComboBox;
class QListWidget;

class CollectionVariables {
  public:
    static constexpr int32_t kMechanicalVariables = 2000;
    static constexpr int32_t kSystemVariables = 2001;

    std::string FullFileName;
    std::string Name;
    int32_t VariableType = 0;

    // The second value is set only when it is not empty. A key already in the list throws.
    ClassVariable& Add(const std::string& Value, const std::string& NameVar,
                       const std::string& key = std::string(), const std::string& Value01 = std::string());
    // A position outside 1..Count or an unknown key throws std::out_of_range.
    ClassVariable& Item(int32_t position);
    const ClassVariable& Item(int32_t position) const;
    ClassVariable& Item(const std::string& key);
    int32_t Count() const;
    void Remove(int32_t position);
    void Remove(const std::string& key);
    void RemoveAll();

    // The first item whose fields equal every non-empty search text; its fields are copied out.
    bool FindlVariableWith(std::string& pstNameDest, std::string& pstValueDest, std::string& pstValue1Dest,
                           const std::string& pstNameSrc, const std::string& pstValueSrc,
                           const std::string& pstValue01Src) const;
    // ",a,b," from the keys "1", "2" ... of the section, up to the first empty one; a single
    // comma when there is none. False (and "") when the file does not exist.
    static bool GetAllVariablesToExclude(const std::string& pstIniFile, const std::string& pstSection,
                                         std::string& pStResult);
    // Always asks; deletes the file only on Yes.
    static bool DeleteAllVariables(int16_t confirm, const std::string& pFullFileName,
                                   const std::string& piTypeOfVariable);
    void Initialize_All_Variables(const std::string& pFullFileName, int32_t pType);
    // Sending the file to a printer goes through a format object: SendTheVariables
    // (app/objects/CollectionVariablesSend.h).
    // Order 0: items with a value; order 1: items with a name, the value replaced by the name.
    // Answers the number of source items gone through.
    int16_t AddVariablesInCollection(const CollectionVariables& pcAllVariablesSrc, int16_t piOrder);
    // The names of the items fill the list when given, else the combo box; answers Count.
    int32_t Fill_ComboWithCollection(QComboBox* pCombtDest, QListWidget* plstDest) const;

  private:
    KeyedCollection<ClassVariable> items_{"variable"};
};
