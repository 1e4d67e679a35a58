/*
 * Keeps one user level: sets its factory state, moves it to and from its own store section and
 * decides whether a typed password opens it. Three things make up the password state: the
 * LevelPassword, which remembers whether it was given, the unusable flag, and the stored form that
 * could not be deciphered. They are changed together, since IsPasswordUnusable and SaveValues rely
 * on them agreeing. The three rights sets are saved and loaded under the same section name.
 */
#include "app/settings/ClassLevel.h"

#include "app/settings/CSettingsStore.h"
#include "app/settings/ClassLevelDefaults.h"
#include "platform/CodePage.h"
#include "platform/Secrets.h"

void ClassLevel::SetOperatorDefaults() {
    stName = "OPERATOR";
    stPassword = LevelPassword();
    bPasswordUnusable_ = false;
    stUnusableStoredForm_.clear();
    stVisible = kRightGranted;
}

void ClassLevel::SetDefaultValue(int16_t lLevelNumber) {
    // Any number outside 1..4 is treated as level 4: 0 and 9 both give 4.
    const int16_t level = (lLevelNumber >= 1 && lLevelNumber <= 4) ? lLevelNumber : 4;
    cDataVisible.SetDefaultValues(level);
    cFunctionsVisible.SetDefaultValues(level);
    cSettingsVisible.SetDefaultValues(level);
    if (level == 1) {
        SetOperatorDefaults();
        return;
    }
    stName = platform::toDecimal(level);
    stVisible = kRightGranted;
    stUnusableStoredForm_.clear();
    const auto factory = leveldefaults::FactoryPassword(level);
    // A fresh object clears the given mark; assigning a factory text sets it again. Without such a
    // text the mark stays off, and the unusable flag takes effect.
    stPassword = LevelPassword();
    if (factory) stPassword = *factory;
    bPasswordUnusable_ = !factory.has_value();
}

std::string ClassLevel::GetLevelSectionName(int16_t lLevelNumber) {
    return "CLevel" + platform::toDecimalZeroFilled(lLevelNumber, 2);
}

void ClassLevel::ChangePassword(const std::string& password) {
    stPassword = password;
    bPasswordUnusable_ = false;
    stUnusableStoredForm_.clear();
}

// An unusable level holds an empty text, so without the IsPasswordUnusable test an empty entry
// would match it.
bool ClassLevel::OpensWith(const std::string& password) const {
    return stVisible == kRightGranted && !IsPasswordUnusable() && stPassword == password;
}

void ClassLevel::SaveValues(int16_t lLevelNumber) {
    const std::string s = GetLevelSectionName(lLevelNumber);
    settingsio::Save(s, "stVisible", stVisible);
    settingsio::Save(s, "stName", stName);
    settingsio::Trap(s + "/stPassword", [&] {
        if (IsPasswordUnusable()) {
            // Nothing readable to write: keep what the store holds.
            if (!stUnusableStoredForm_.empty()) settingsio::WriteText(s, "stPassword", stUnusableStoredForm_);
            // Leaves only the lambda; the rights sets below are still to be saved.
            return;
        }
        if (stPassword.empty()) {
            settingsio::WriteText(s, "stPassword", kPasswordMarker);
            return;
        }
        // Never in clear: without a key the store keeps its old value.
        const auto enciphered = platform::secrets::encipher(stPassword);
        if (!enciphered) throw settingsio::StoreFailure("the password cannot be enciphered");
        settingsio::WriteText(s, "stPassword", *enciphered);
    });
    cDataVisible.SaveValues(s);
    cFunctionsVisible.SaveValues(s);
    cSettingsVisible.SaveValues(s);
}

void ClassLevel::LoadValues(int16_t lLevelNumber) {
    const std::string s = GetLevelSectionName(lLevelNumber);
    settingsio::Load(s, "stVisible", stVisible);
    settingsio::Load(s, "stName", stName);
    settingsio::Trap(s + "/stPassword", [&] {
        // No stored password: the one in memory stays.
        if (!settingsio::HasKey(s, "stPassword")) return;
        const std::string stored = settingsio::ReadText(s, "stPassword", std::string());
        // The marker is looked for in the stored text itself: an enciphered "32000" is a password.
        if (stored == kPasswordMarker) {
            ChangePassword(std::string());
            return;
        }
        if (!platform::secrets::isEnciphered(stored)) {
            // An older store kept the password in clear; the next save enciphers it.
            ChangePassword(stored);
            return;
        }
        const auto plain = platform::secrets::decipher(stored);
        if (!plain) {
            // A fresh object, not an empty text: assigning a text would mark the password as given
            // and end the unusable state.
            stPassword = LevelPassword();
            bPasswordUnusable_ = true;
            stUnusableStoredForm_ = stored;
            // Thrown after the state is set, so the level is already locked when the failure is
            // raised.
            throw settingsio::StoreFailure("the password cannot be deciphered with this user's key");
        }
        ChangePassword(*plain);
    });
    cDataVisible.LoadValues(s);
    cFunctionsVisible.LoadValues(s);
    cSettingsVisible.LoadValues(s);
}
