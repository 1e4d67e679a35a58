// Asking for the login password and for a new password or level name.
//
// The questions go through a LoginPrompter: the program's own windows (frmLogin,
// frmLoginChange) unless another prompter is installed, as tests do.
#pragma once

#include <memory>
#include <string>

class LoginPrompter {
public:
    virtual ~LoginPrompter() = default;
    // The login window, modal: the typed password, and whether it was closed with OK.
    virtual std::string AskLoginPassword(bool& confirmed) = 0;
    // The change window, modal: true with the new value in newValue when closed with OK.
    virtual bool AskNewValue(const std::string& presentValue, std::string& newValue, bool nameMode) = 0;
};

namespace Login {

// The installed prompter (the program's windows by default).
LoginPrompter& Prompter();
// Installs another prompter; returns the previous one.
std::unique_ptr<LoginPrompter> SetPrompter(std::unique_ptr<LoginPrompter> prompter);

// True when the last login window was closed with OK.
bool LoginOk();

std::string AskLoginPassword();
// On true the new value is in newValue; on false newValue is left alone.
bool AskNewPassword(const std::string& presentValue, std::string& newValue, bool nameMode = false);
bool AskNewName(const std::string& presentName, std::string& newName);

} // namespace Login

// What the OK button of the change window does, without the window.
class LoginChangeLogic {
public:
    enum class OkOutcome { Accepted, WrongOldPassword, NewPasswordsDiffer };

    // Password mode: the user types the present password; name mode: the present name is shown.
    void Initialise(const std::string& originalValue, bool nameMode);
    bool IsPasswordMode() const { return lbGlobalItsAPassword; }

    // Checks the boxes; a refusal shows its box (2503/1702 for a wrong old password, the
    // question 2513/1701 for new passwords that differ) and the window stays open.
    OkOutcome Ok(const std::string& oldValue, const std::string& newValue, const std::string& confirmValue);

    std::string OriginelPassword;
    bool lbGlobalItsAPassword = true;
    bool LoginSucceeded = false;
};
