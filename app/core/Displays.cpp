#include "app/core/Displays.h"

#include "app/core/AllTexts.h"
#include "app/core/AppSettings.h"
#include "app/core/ErrorMng.h"
#include "app/core/Software.h"
#include "app/core/UiServices.h"
#include "platform/CodePage.h"
#include "platform/Secrets.h"

#include <QWidget>

namespace Displays {
namespace {

constexpr const char* kPasswordSection = "Passwords";
constexpr const char* kConfirmationKey = "RepairConfirmation";

bool isOn(std::string_view onOff) { return onOff == "ON" || onOff == "on"; }

std::unique_ptr<WaitingWindow>& sharedWaiting() {
    static std::unique_ptr<WaitingWindow> window;
    return window;
}

void switchWindow(WaitingWindow& window, bool on, const std::string& line1, const std::string& line2) {
    if (!on) {
        window.Close();
        return;
    }
    // A window that is not on screen is loaded afresh, which clears its cancel flag.
    if (!window.IsShown()) window.Load();
    window.ShowLines(line1, line2);
}

std::string sectionFor(QWidget* window, const std::string& section) {
    if (!section.empty()) return section;
    return window ? window->objectName().toStdString() : std::string();
}

} // namespace

bool ShowRemark(const std::string& line1, const std::string& line2, const std::string& noCaption,
                const std::string& yesCaption, const std::string& cancelFlag, const std::string& password) {
    RemarkRequest request{line1, line2, noCaption, yesCaption, cancelFlag, password, nullptr};
    return Ui().ShowRemark(request).confirmed;
}

bool AskYesNo(const std::string& line1, const std::string& line2, const std::string&) {
    return ShowRemark(line1, line2, AllTexts::GetText("308"), AllTexts::GetText("307"), "", "");
}

bool AskYesNoWithPassword(const std::string& line1, const std::string& line2, const std::string& password) {
    const std::string gate = password.empty() ? ConfirmationPassword() : password;
    // Without a password to ask for, the question cannot be confirmed at all.
    if (gate.empty()) return false;
    return ShowRemark(line1, line2, AllTexts::GetText("308"), AllTexts::GetText("307"), "", gate);
}

void SetStatusPanelText(std::string_view onOff, const std::string& text, QStatusBar* statusBar) {
    Ui().SetStatusText(statusBar, isOn(onOff), text);
}

void ShowWaitingForm(std::string_view onOff, const std::string& line1, const std::string& line2, bool ownInstance,
                     std::shared_ptr<WaitingWindow>& form) {
    if (!ownInstance) {
        ShowWaitingForm(onOff, line1, line2);
        return;
    }
    if (!form) form = Ui().CreateWaitingWindow();
    switchWindow(*form, isOn(onOff), line1, line2);
}

void ShowWaitingForm(std::string_view onOff, const std::string& line1, const std::string& line2) {
    if (!sharedWaiting()) sharedWaiting() = Ui().CreateWaitingWindow();
    switchWindow(*sharedWaiting(), isOn(onOff), line1, line2);
}

bool IsWaitingCanceled() { return sharedWaiting() && sharedWaiting()->DisplayCanceled(); }

void ForgetSharedWaitingWindow() { sharedWaiting().reset(); }

std::string BuildWindowTitle(const std::string& text1, const std::string& text2) {
    std::string& base = Software::WindowTitleBase();
    if (base.empty()) base = Software::ApplicationTitle() + " - " + Software::kCompanyName;
    std::string title = base + std::string(18, ' ') + text1;
    if (!text1.empty() && !text2.empty()) title += ",";
    return title + text2;
}

int ToTwips(int pixels) { return pixels * 15; }
int FromTwips(int twips) { return twips / 15; }

void SaveFormPlacement(QWidget* window, const std::string& section) {
    if (!window) return;
    const std::string name = sectionFor(window, section);
    const QRect frame = window->normalGeometry().isValid() ? window->normalGeometry() : window->geometry();
    int state = 0;
    if (window->isMinimized()) state = 1;
    else if (window->isMaximized()) state = 2;
    AppSettings::SaveBatch batch;
    AppSettings::SaveSetting(name, "MainLeft", platform::toDecimal(ToTwips(frame.x())));
    AppSettings::SaveSetting(name, "MainTop", platform::toDecimal(ToTwips(frame.y())));
    AppSettings::SaveSetting(name, "MainWidth", platform::toDecimal(ToTwips(frame.width())));
    AppSettings::SaveSetting(name, "MainHeight", platform::toDecimal(ToTwips(frame.height())));
    AppSettings::SaveSetting(name, "WindowState", platform::toDecimal(state));
}

void LoadFormPlacement(QWidget* window, const std::string& section, bool positionOnly) {
    if (!window) return;
    const std::string name = sectionFor(window, section);
    // Each value is read with the window's present one as default; the first unreadable value
    // ends the reading and what was set before stays.
    auto read = [&](const char* key, int current, int& out) {
        const auto value = platform::parseInteger(
            AppSettings::GetSetting(name, key, platform::toDecimal(ToTwips(current))));
        if (!value || *value < -2147483648LL / 15 || *value > 2147483647LL) return false;
        out = FromTwips(static_cast<int>(*value));
        return true;
    };
    // The same rectangle as the save: the window's own area without the frame the window
    // system adds (placing the frame's corner there would move the window by the frame at
    // every save and load). A value that is already the window's leaves it as it is.
    auto place = [window](auto change) {
        QRect area = window->geometry();
        change(area);
        if (area != window->geometry()) window->setGeometry(area);
    };
    int left = 0;
    int top = 0;
    if (!read("MainLeft", window->geometry().x(), left)) return;
    place([&](QRect& area) { area.moveLeft(left); });
    if (!read("MainTop", window->geometry().y(), top)) return;
    place([&](QRect& area) { area.moveTop(top); });
    if (!positionOnly) {
        int width = 0;
        int height = 0;
        if (!read("MainWidth", window->width(), width)) return;
        place([&](QRect& area) { area.setWidth(width); });
        if (!read("MainHeight", window->height(), height)) return;
        place([&](QRect& area) { area.setHeight(height); });
    }
    const auto state = platform::parseInteger(AppSettings::GetSetting(name, "WindowState", "-1"));
    if (!state) return;
    if (*state == 0) window->setWindowState(Qt::WindowNoState);
    else if (*state == 1) window->setWindowState(Qt::WindowMinimized);
    else if (*state == 2) window->setWindowState(Qt::WindowMaximized);
}

bool ShowLanguageChooser() {
    AllTexts::InitLanguage();
    const auto chosen =
        Ui().ChooseLanguage(AllTexts::SplitLanguageList(AllTexts::GetAllLanguages()), AllTexts::CurrentLanguageSection());
    if (chosen && *chosen != AllTexts::CurrentLanguageSection()) AllTexts::ChangeLanguage(*chosen);
    return true;
}

std::string ConfirmationPassword() {
    const std::string stored = AppSettings::GetSetting(kPasswordSection, kConfirmationKey, "");
    if (!stored.empty()) {
        if (!platform::secrets::isEnciphered(stored)) {
            // A value put there in clear is enciphered from now on; should that fail, the
            // question is still asked.
            ErrorMng::FailureScope scope;
            SetConfirmationPassword(stored);
            return stored;
        }
        // A value that can no longer be deciphered (lost key) leaves no password: nothing can
        // then be confirmed, rather than anything.
        return platform::secrets::decipher(stored).value_or(std::string());
    }
    return AppSettings::GetShippedDefault(kPasswordSection, kConfirmationKey, "");
}

bool SetConfirmationPassword(const std::string& password) {
    const auto enciphered = platform::secrets::encipher(password);
    if (!enciphered) return false;
    return AppSettings::SaveSetting(kPasswordSection, kConfirmationKey, *enciphered);
}

} // namespace Displays
