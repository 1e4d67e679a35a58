// What a replay of a printer image sends, worked out without a printer: the objects of the saved
// object list with their files, and the lines of a variables file.
#pragma once

#include <string>
#include <vector>

class CollectionVariables;

namespace ReplayPlan {

enum class ObjectKind { Format, Graphic, Font };

struct PlannedObject {
    ObjectKind kind;
    std::string name; // as listed
    std::string file; // inside the image folder
};

// The listed objects from the last to the first (the order the printer gets them back in).
// Items of another type are passed over; an item whose name is no plain file name, or whose
// file is missing or would lie outside the folder, is not planned and its name goes to leftOut.
std::vector<PlannedObject> PlanObjects(const CollectionVariables& list, const std::string& imageFolder,
                                       std::vector<std::string>& leftOut);

// The value as it is sent back: a value made only of digits and "/", " ", ":" (a date, a time, a
// count) loses those separators; any other value goes as it was saved.
std::string ValueToSend(const std::string& value);

// The variables file: one line per variable, prefix ("XSYS" or "XP"), name, a blank, the value,
// LF. A variable whose value comes out empty, or whose name stands in the exclusion list
// (",a,b,"; empty or "," for none), adds nothing; one whose name or value holds a control byte
// would become a second command, so it adds nothing and its name goes to leftOut.
std::string VariableLines(const CollectionVariables& list, bool systemVariables, const std::string& excluded,
                          std::vector<std::string>& leftOut);

} // namespace ReplayPlan
