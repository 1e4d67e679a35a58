/*
 * Asks for passwords and names through one exchangeable prompter, checks the entries of the change
 * window, and finds the user level that a password opens. GetTheLoginLevel repeats
 * AskLoginPassword and CheckTheLevelWithPassword until a level opens or the user cancels. The
 * prompter and the OK flag are static and shared by all callers, so LoginOk has to be read before
 * the next login question.
 */
#include "app/settings/Login.h"

#include "app/core/AllTexts.h"
#include "app/settings/CSettings.h"
#include "app/core/Displays.h"
#include "app/settings/frmLogin.h"
#include "platform/CodePage.h"

namespace Login {
namespace {

std::unique_ptr<LoginPrompter>& Installed() {
    static std::unique_ptr<LoginPrompter> prompter;
    return prompter;
}

bool& LoginOkFlag() {
    static bool ok = false;
    return ok;
}

} // namespace

LoginPrompter& Prompter() {
    // Made at the first use, so a prompter installed before that keeps the window prompter from
    // being created.
    if (!Installed()) Installed() = MakeWindowLoginPrompter();
    return *Installed();
}

std::unique_ptr<LoginPrompter> SetPrompter(std::unique_ptr<LoginPrompter> prompter) {
    // After the swap the parameter holds the previous prompter, null if there was none; installing
    // null makes Prompter() create the window prompter again.
    std::swap(Installed(), prompter);
    return prompter;
}

bool LoginOk() { return LoginOkFlag(); }

std::string AskLoginPassword() {
    // Cleared first, so an exception from the prompter can't leave the OK of an earlier login
    // standing.
    LoginOkFlag() = false;
    bool confirmed = false;
    std::string typed = Prompter().AskLoginPassword(confirmed);
    LoginOkFlag() = confirmed;
    return typed;
}

bool AskNewPassword(const std::string& presentValue, std::string& newValue, bool nameMode) {
    std::string typed;
    if (!Prompter().AskNewValue(presentValue, typed, nameMode)) return false;
    newValue = typed;
    return true;
}

bool AskNewName(const std::string& presentName, std::string& newName) {
    return AskNewPassword(presentName, newName, true);
}

} // namespace Login

void LoginChangeLogic::Initialise(const std::string& originalValue, bool nameMode) {
    OriginelPassword = originalValue;
    lbGlobalItsAPassword = !nameMode;
    LoginSucceeded = false;
}

LoginChangeLogic::OkOutcome LoginChangeLogic::Ok(const std::string& oldValue, const std::string& newValue,
                                                 const std::string& confirmValue) {
    // In name mode nothing is compared and the entry is accepted as it stands.
    if (lbGlobalItsAPassword) {
        if (oldValue != OriginelPassword) {
            Displays::ShowRemark(AllTexts::GetText(2503), AllTexts::GetText(1702), "", "", "yes", "");
            return OkOutcome::WrongOldPassword;
        }
        if (newValue != confirmValue) {
            Displays::AskYesNo(AllTexts::GetText(2513), AllTexts::GetText(1701));
            return OkOutcome::NewPasswordsDiffer;
        }
    }
    LoginSucceeded = true;
    return OkOutcome::Accepted;
}

// The level choice of the login, kept beside the windows that ask for the password.
bool CSettings::GetTheLoginLevel(bool pbOnStartSoftware, const std::string& pstTheCommandLine) {
    // -1 means no level; a cancelled login leaves it so.
    iCurrentLevel = -1;
    // At start-up a level that opens with an empty password is taken without a window, unless
    // "/login", in any letter case, is on the command line.
    if (pbOnStartSoftware && platform::toUpper(pstTheCommandLine).find("/LOGIN") == std::string::npos) {
        const int16_t level = CheckTheLevelWithPassword(std::string());
        if (level != -1) {
            iCurrentLevel = level;
            return true;
        }
    }
    // A wrong password brings the window back, with no limit; only Cancel ends the login.
    for (;;) {
        const std::string typed = Login::AskLoginPassword();
        if (!Login::LoginOk()) return false;
        const int16_t level = CheckTheLevelWithPassword(typed);
        if (level != -1) {
            iCurrentLevel = level;
            return true;
        }
    }
}

int16_t CSettings::CheckTheLevelWithPassword(const std::string& pstPassword) const {
    // Levels are tried from 1 upwards, so the lowest number wins when a password opens several.
    for (int32_t i = 1; i <= TheLevels.Count(); ++i)
        if (TheLevels.Item(i).OpensWith(pstPassword)) return static_cast<int16_t>(i);
    return -1;
}
