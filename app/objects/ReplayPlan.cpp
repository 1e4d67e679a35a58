/*
 * Prepares what is sent to a printer when a saved image is replayed. PlanObjects pairs listed
 * objects with their files, and VariableLines turns a variable list into set commands. Neither
 * sends anything: they return the plan or the text, and append to leftOut the names they had to
 * refuse, without clearing what it already holds.
 */
#include "app/objects/ReplayPlan.h"

#include "app/link/CollectionVariables.h"
#include "app/link/TVL_Serie2.h"
#include "app/objects/SavedObject.h"
#include "app/settings/Captions.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace ReplayPlan {

namespace {

bool hasControlByte(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up would be negative and count as below 0x20; the
        // cast keeps accented letters from being refused.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

// The file of a listed object, or empty when it is not a regular file directly in the folder.
std::string objectFile(const std::string& folder, const std::string& name, const std::string& extension) {
    if (!SavedObject::IsSafeFileName(name)) return std::string();
    std::string listed = name;
    const std::string made = SavedObject::MakeObjectFullFileName(folder, listed, extension);
    const std::string file = SavedObject::FindFileInFolder(folder, fs::path(made).filename().string());
    if (file.empty()) return std::string();
    std::error_code ec;
    // Both paths are resolved before they are compared, so a symbolic link in the folder that
    // leads to a file elsewhere has another parent and is refused.
    const fs::path inFolder = fs::canonical(folder, ec);
    if (ec) return std::string();
    const fs::path resolved = fs::canonical(file, ec);
    if (ec || resolved.parent_path() != inFolder || !fs::is_regular_file(resolved, ec)) return std::string();
    return file;
}

} // namespace

std::vector<PlannedObject> PlanObjects(const CollectionVariables& list, const std::string& imageFolder,
                                       std::vector<std::string>& leftOut) {
    std::vector<PlannedObject> plan;
    // The list is walked from its end: A, B, C is planned as C, B, A, and leftOut gets its names
    // in the same reversed order.
    for (int32_t i = list.Count(); i >= 1; --i) {
        const ClassVariable& item = list.Item(i);
        ObjectKind kind;
        std::string extension;
        if (item.Value == "4") {
            kind = ObjectKind::Format;
            extension = ".FRM";
        } else if (item.Value == "6") {
            kind = ObjectKind::Graphic;
            extension = ".VAR";
        } else if (item.Value == "3") {
            kind = ObjectKind::Font;
            extension = ".TTF_SFP";
        } else {
            // Other types are passed over without a word; leftOut names only objects of a known
            // type whose file was not found or not accepted.
            continue;
        }
        const std::string file = objectFile(imageFolder, item.Name, extension);
        if (file.empty()) {
            leftOut.push_back(item.Name);
            continue;
        }
        plan.push_back({kind, item.Name, file});
    }
    return plan;
}

std::string ValueToSend(const std::string& value) {
    // One other character is enough to send the value unchanged, as in "12-05". Plain digits such
    // as "125" count as date-like too.
    const bool dateLike = std::all_of(value.begin(), value.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '/' || c == ' ' || c == ':';
    });
    return dateLike ? AllObjects::RemoveSeparators(value) : value;
}

std::string VariableLines(const CollectionVariables& list, bool systemVariables, const std::string& excluded,
                          std::vector<std::string>& leftOut) {
    const std::string prefix = TVL_Serie2::GetVariableSetPrefix(systemVariables ? -1 : 0);
    // An exclusion text of one character or none excludes nothing.
    const bool excluding = excluded.size() > 1;
    std::string lines;
    for (int32_t i = 1; i <= list.Count(); ++i) {
        const ClassVariable& item = list.Item(i);
        // Each command ends at a line feed, so one inside a name or value would split it in two.
        // This check comes first, so even a variable that would be excluded is reported.
        if (hasControlByte(item.Name) || hasControlByte(item.Value)) {
            leftOut.push_back(item.Name);
            continue;
        }
        const std::string value = ValueToSend(item.Value);
        if (value.empty()) continue;
        if (excluding && item.ExcludeThisVariable(excluded)) continue;
        lines += prefix + item.Name + " " + value + "\n";
    }
    return lines;
}

} // namespace ReplayPlan
