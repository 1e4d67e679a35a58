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
#include <string_view>
#include <utility>

// The password member of a level: a text that also knows whether it was given a value since
// the level last set it itself (defaults, load). Giving it a value, the empty text or the text
// it already holds included, is a password chosen for the level.
class LevelPassword {
public:
    LevelPassword() = default;
    LevelPassword& operator=(std::string text) {
        text_ = std::move(text);
        given_ = true;
        return *this;
    }
    operator const std::string&() const { return text_; }
    const std::string& str() const { return text_; }
    bool empty() const { return text_.empty(); }
    bool given() const { return given_; }
    friend bool operator==(const LevelPassword& password, std::string_view text) {
        return password.text_ == text;
    }

private:
    std::string text_;
    bool given_ = false;
};

class ClassLevel {
public:
    std::string stVisible;    // "YYY": in use; any other text: not in use
    LevelPassword stPassword; // the empty text: no password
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
    // the user's key, or no factory password is shipped) and nobody gave the member a value
    // since: nobody can log in at the level, and it never counts as a level without password.
    // A member given a value, the empty text included, is the level's password from then on
    // (the settings dialog writes the password member back only for a level whose password the
    // user changed, so that an untouched unusable level stays locked).
    bool IsPasswordUnusable() const { return bPasswordUnusable_ && !stPassword.given(); }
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
