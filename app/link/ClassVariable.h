// One printer variable (or, in an object list, one object: its name and its type digit).
#pragma once

#include <cstdint>
#include <string>

class ClassVariable {
  public:
    std::string Name;
    std::string Value;
    std::string Value01; // second value: the first item of a status-record triple, else empty

    void InitToDefault();
    // The exclude list is ",A,B," (a single comma when empty); the comparison is exact.
    bool ExcludeThisVariable(const std::string& pstAllVariablesToExclude) const;
    // The description of the variable (this item's own when the name is empty) from the
    // descriptions file, mechanical section first; "" after a box when there is none.
    std::string GetInformation(const std::string& pstVariableName) const;
    // ESC "0GE" (global) or ESC "0I", the name in 10 characters, "0", the value, CR LF.
    std::string PrepareTheVariableToPrint(int16_t pbAsGlobal) const;
    // "0E", the name in 10 characters, "0" and, when asked, the value.
    std::string PrepareTheVariableToPrint_InsideFormat(int16_t pbWithTheValue) const;
};
