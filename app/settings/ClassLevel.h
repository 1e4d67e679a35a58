// One user level: name, password, whether it is in use, and its three rights sets.
//
// The password is plain text in memory only. In the store it is enciphered with the user's key;
// the empty password is stored as the marker "32000".
#pragma once

#include "app/settings/ClassPrinterData.h"
#include "app/settings/ClassPrnFunctionsAvailable.h"
#include "app/settings/ClassSettingsAvailable.h"

#include <cstdint>
#include <string>

class ClassLevel {
public:
    std::string stVisible;  // "YYY": in use; any other text: not in use
    std::string stPassword; // the empty text: no password
    std::string stName;
    ClassPrnFunctionsAvailable cFunctionsVisible;
    ClassPrinterData cDataVisible;
    ClassSettingsAvailable cSettingsVisible;

    static constexpr const char* kPasswordMarker = "32000";

    void SetDefaultValue(int16_t lLevelNumber);
    void SaveValues(int16_t lLevelNumber);
    void LoadValues(int16_t lLevelNumber);

    // Gives the level a new password (the empty text included) and makes it usable again.
    void ChangePassword(const std::string& password);
    // True while the level's password could not be had (its stored form does not decipher with
    // the user's key, or no factory password is shipped) and no new one was given: nobody can
    // log in at the level, and it never counts as a level without password.
    bool IsPasswordUnusable() const { return bPasswordUnusable_ && stPassword.empty(); }
    // Whether this password opens the level (in use, usable, exact comparison).
    bool OpensWith(const std::string& password) const;

    static std::string GetLevelSectionName(int16_t lLevelNumber);

private:
    void SetOperatorDefaults();

    bool bPasswordUnusable_ = false;
    // The stored form of an unusable password, written back unchanged so that a restored key
    // file still opens it.
    std::string stUnusableStoredForm_;
};
