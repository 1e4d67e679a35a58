// Login: choosing the level from a password, and the password / name change window.
#include "app/settings/CSettings.h"
#include "app/settings/frmLogin.h"
#include "app/settings/frmLoginChange.h"
#include "app/core/CoreTestSupport.h"
#include "test_loaded_settings.h"
#include "test_settings_model_env.h"

#include <QApplication>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using coretest::ensureQtApp;

// Tests the login at three depths: the level chosen from scripted answers, the logic of the change
// window without its widgets, and the real Qt windows driven by simulated keys and clicks. The
// level tests send rows of LoginCase through one Run helper, which refills the prompter's script
// and resets its window counter, so several rows can share one loaded settings object. The window
// tests create the Qt application before any widget and then read back the boxes, the result flags
// and the remarks that the environment recorded.
struct LoginCase {
    std::string name;
    bool onStart;
    std::string commandLine;
    // Each answer is the text typed and true for OK or false for Cancel.
    std::vector<ScriptedLoginPrompter::Answer> typed;
    // Once the script has run out, one further window comes up and counts as cancelled: two wrong
    // answers give 3 windows, not 2.
    int windowsShown;
    bool chosen;
    int16_t level;
};

class LoginFlow : public LoadedSettingsTest {
protected:
    void Run(const LoginCase& c) {
        env.prompter().loginAnswers.assign(c.typed.begin(), c.typed.end());
        // The counter runs on through the whole test, so without this reset a row would also count
        // the windows of the rows before it.
        env.prompter().loginWindowsShown = 0;
        // A level left from an earlier login. An expected -1 then shows that a cancel clears the
        // old level instead of keeping it.
        settings.iCurrentLevel = 3;
        EXPECT_EQ(settings.GetTheLoginLevel(c.onStart, c.commandLine), c.chosen) << c.name;
        EXPECT_EQ(settings.iCurrentLevel, c.level) << c.name;
        EXPECT_EQ(env.prompter().loginWindowsShown, c.windowsShown) << c.name;
    }
};

TEST_F(LoginFlow, FactoryLevels) {
    // Level 1 has an empty factory password, which is why a start without the switch needs no
    // window. The switch is found anywhere in the command line and in any case, even inside
    // "/LoGiNx". Passwords are neither trimmed nor folded, so a trailing blank costs a second
    // window.
    const std::vector<LoginCase> cases = {
        {"start without /LOGIN enters level 1 silently", true, "", {}, 0, true, 1},
        {"/LOGIN in capitals asks", true, "Brevik /LOGIN", {{"", true}}, 1, true, 1},
        {"/login in small letters asks", true, "-x /login -y", {{"5062", true}}, 1, true, 3},
        {"mixed case inside a word still asks", true, "/LoGiNx", {{"240918", true}}, 1, true, 4},
        {"after log-off the window always comes", false, "", {{"", true}}, 1, true, 1},
        {"a wrong password brings the window back", false, "", {{"nope", true}, {"7319", true}}, 2, true, 2},
        {"passwords compare exactly", false, "", {{"7319 ", true}, {"7319", true}}, 2, true, 2},
        {"cancel ends the login", false, "", {{"7319", false}}, 1, false, -1},
        {"cancel after wrong tries", false, "", {{"x", true}, {"y", true}}, 3, false, -1},
    };
    for (const auto& c : cases) Run(c);
}

TEST_F(LoginFlow, SharedPasswordsLevelsOutOfUseAndNoEmptyPassword) {
    // With no empty password left, the silent entry at start is no longer possible and the first
    // row must show a window. Levels count from 1; the next lines overwrite levels 3 and 4.
    for (int i = 1; i <= 4; ++i) settings.TheLevels.Item(i).stPassword = "pw" + std::to_string(i);
    settings.TheLevels.Item(3).stPassword = "shared";
    settings.TheLevels.Item(4).stPassword = "shared";
    // "NNN" takes level 2 out of use. Its correct password is then refused like a wrong one, so
    // that row sees a second window, which is cancelled.
    settings.TheLevels.Item(2).stVisible = "NNN";
    const std::vector<LoginCase> cases = {
        {"every level has a password: the start-up asks", true, "", {{"pw1", true}}, 1, true, 1},
        {"a shared password enters the lower level", true, "", {{"shared", true}}, 1, true, 3},
        {"a level not in use is refused", false, "", {{"pw2", true}}, 2, false, -1},
    };
    for (const auto& c : cases) Run(c);
    EXPECT_EQ(settings.CheckTheLevelWithPassword("pw2"), -1);
    EXPECT_EQ(settings.CheckTheLevelWithPassword("shared"), 3);
}

TEST_F(LoginFlow, NoLevelInUseOpensNothingUntilCancel) {
    // Level 1 keeps its empty password but is out of use, so even the start asks. Three refused
    // answers and the final cancelled window make 4.
    for (int i = 1; i <= 4; ++i) settings.TheLevels.Item(i).stVisible = "NNN";
    Run({"nothing opens", true, "", {{"", true}, {"7319", true}, {"240918", true}}, 4, false, -1});
}

TEST(LoginChange, PasswordModeChecksTheOldPasswordAndTheConfirmation) {
    SettingsTestEnv env;
    using Outcome = LoginChangeLogic::OkOutcome;
    struct Case {
        std::string oldValue, newValue, confirm;
        Outcome outcome;
        std::string boxLine1;
    };
    const std::vector<Case> cases = {
        {"wrong", "a", "a", Outcome::WrongOldPassword, "Password"},
        {"7319", "a", "b", Outcome::NewPasswordsDiffer, "Passwords differ"},
        {"7319", "new", "new", Outcome::Accepted, ""},
        {"7319", "", "", Outcome::Accepted, ""}, // an empty new password removes the password
    };
    for (const auto& c : cases) {
        // Remarks collect in the one environment of all rows; clearing them lets the size check
        // below count this row alone.
        env.ui().remarks.clear();
        LoginChangeLogic logic;
        logic.Initialise("7319", false);
        EXPECT_EQ(logic.Ok(c.oldValue, c.newValue, c.confirm), c.outcome) << c.oldValue << c.newValue;
        EXPECT_EQ(logic.LoginSucceeded, c.outcome == Outcome::Accepted);
        if (c.boxLine1.empty()) {
            EXPECT_TRUE(env.ui().remarks.empty());
        } else {
            // This must stop the test on failure, because the next lines index the first remark.
            ASSERT_EQ(env.ui().remarks.size(), 1u);
            EXPECT_EQ(env.ui().remarks[0].line1, c.boxLine1);
            EXPECT_TRUE(env.ui().remarks[0].password.empty());
        }
    }
    // In name mode neither the old text nor the confirmation is compared: both differ here and the
    // name is still accepted.
    LoginChangeLogic name;
    name.Initialise("OPERATOR", true);
    EXPECT_EQ(name.Ok("anything", "", "different"), Outcome::Accepted); // an empty name is accepted
}

TEST(LoginChange, TheWindowKeepsFocusOnTheBoxToCorrect) {
    // Qt needs its application object before the first widget is constructed.
    ensureQtApp();
    SettingsTestEnv env;
    frmLoginChange window;
    window.Start("7319", false);
    // A child box reports itself visible only once its window is shown, so this comes before the
    // visibility checks.
    window.show();
    EXPECT_TRUE(window.txtConfirmPassword->isVisible());
    EXPECT_EQ(window.txtOldPassword->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(window.txtOldPassword->text().isEmpty());
    // Password mode: every box masks with "#", and the labels of that mode.
    for (QLineEdit* box : {window.txtOldPassword, window.txtNewPassword, window.txtConfirmPassword})
        EXPECT_EQ(box->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, box), '#');
    EXPECT_EQ(window.OldPassLabel->text(), AllTexts::GetQText(1704));
    EXPECT_EQ(window.NewPassLabel->text(), AllTexts::GetQText(1705));
    EXPECT_EQ(window.ConfirPass->text(), AllTexts::GetQText(1706));

    QTest::keyClicks(window.txtOldPassword, "1111");
    QTest::keyClicks(window.txtNewPassword, "abc");
    QTest::keyClicks(window.txtConfirmPassword, "abc");
    QTest::mouseClick(window.cmdOK, Qt::LeftButton);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.Logic.LoginSucceeded);
    // Position 4 is the end of "1111": the refused text is still in the box.
    EXPECT_EQ(window.txtOldPassword->cursorPosition(), 4);

    // Only the old password and the confirmation change; the new password box still holds "abc"
    // from the first attempt.
    window.txtOldPassword->setText("7319");
    window.txtConfirmPassword->setText("abd");
    QTest::mouseClick(window.cmdOK, Qt::LeftButton);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.txtConfirmPassword->cursorPosition(), 3);

    window.txtConfirmPassword->setText("abc");
    QTest::mouseClick(window.cmdOK, Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.Logic.LoginSucceeded);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    // One remark for each of the two refusals and none for the accepted attempt.
    EXPECT_EQ(env.ui().remarks.size(), 2u);
}

TEST(LoginChange, NameModeShowsThePresentNameInClear) {
    ensureQtApp();
    SettingsTestEnv env;
    frmLoginChange window;
    window.Start("OPERATOR", true);
    window.show();
    EXPECT_FALSE(window.txtConfirmPassword->isVisible());
    EXPECT_FALSE(window.txtOldPassword->isEnabled());
    EXPECT_EQ(window.txtOldPassword->text(), "OPERATOR");
    EXPECT_EQ(window.txtNewPassword->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(window.OldPassLabel->text(), AllTexts::GetQText(1708));
    EXPECT_EQ(window.NewPassLabel->text(), AllTexts::GetQText(1709));
    // Nothing was typed as the new name, and OK still succeeds.
    QTest::mouseClick(window.cmdOK, Qt::LeftButton);
    EXPECT_TRUE(window.Logic.LoginSucceeded);
}

TEST(LoginWindow, OkCancelAndEsc) {
    ensureQtApp();
    SettingsTestEnv env;
    {
        frmLogin window;
        window.show();
        EXPECT_EQ(window.txtPassword->echoMode(), QLineEdit::Password);
        EXPECT_EQ(window.txtPassword->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr,
                                                         window.txtPassword),
                  '*');
        EXPECT_EQ(window.PasswordLabel->text(), AllTexts::GetQText(1703));
        EXPECT_TRUE(window.cmdOK->isDefault());
        QTest::keyClicks(window.txtPassword, "7319");
        QTest::mouseClick(window.cmdOK, Qt::LeftButton);
        EXPECT_TRUE(window.LoginSucceeded);
        EXPECT_EQ(window.txtPassword->text(), "7319");
    }
    {
        frmLogin window;
        window.show();
        // The key goes to the dialog itself, where Qt turns Esc into a reject.
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_FALSE(window.LoginSucceeded);
        EXPECT_FALSE(window.isVisible());
    }
}

TEST(LoginAsk, NewValuesGoThroughThePrompterAndAreKeptOnlyOnOk) {
    SettingsTestEnv env;
    class Answering : public ScriptedLoginPrompter {
    public:
        bool AskNewValue(const std::string& present, std::string& out, bool nameMode) override {
            lastPresent = present;
            lastNameMode = nameMode;
            // Leaves the output alone on a refusal, so the caller's "unchanged" text shows whether
            // Login itself touches it.
            if (!accept) return false;
            out = "fresh";
            return true;
        }
        bool accept = true;
        bool lastNameMode = false;
        std::string lastPresent;
    };
    auto owned = std::make_unique<Answering>();
    // The prompter's ownership moves to Login on the next line; this plain pointer keeps it
    // reachable and must not be used once the previous prompter is put back.
    Answering* p = owned.get();
    auto previous = Login::SetPrompter(std::move(owned));
    std::string out = "unchanged";
    EXPECT_TRUE(Login::AskNewName("OPERATOR", out));
    EXPECT_EQ(out, "fresh");
    EXPECT_TRUE(p->lastNameMode);
    p->accept = false;
    out = "unchanged";
    EXPECT_FALSE(Login::AskNewPassword("7319", out));
    EXPECT_EQ(out, "unchanged");
    EXPECT_FALSE(p->lastNameMode);
    Login::SetPrompter(std::move(previous));
}

} // namespace
