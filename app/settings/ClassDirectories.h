// The working folders: printer images and the object library, each a full path.
#pragma once

#include <string>

class ClassDirectories {
public:
    std::string FromThePrinter;
    std::string AvailableObjFirmware;
    std::string AvailableObjFonts;
    std::string AvailableObjFormats;
    std::string AvailableObjGraphics;
    std::string AvailableObjCustomizedData;

    // Every folder under the base folder; an empty base becomes the program's folder (also in
    // the caller's variable).
    void SetDefaultValue(std::string& pDefaultPath);
    void SaveValues();
    void LoadValues();
    // Creates missing folders; the first that can be neither found nor made is shown to the
    // user and the rest are not looked at. Always true.
    bool CheckDirectories();

    static constexpr const char* kSection = "CDirectory";
};
