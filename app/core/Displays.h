// The program's question, message and waiting boxes, the status-bar busy text, window titles
// and window placement in the settings store.
#pragma once

#include <memory>
#include <string>
#include <string_view>

class QStatusBar;
class QWidget;
class WaitingWindow;

namespace Displays {

// The box `Remark`: empty texts hide their control (see RemarkRequest). Returns
// Remark.DisplayConfirmed after the box closed.
bool ShowRemark(const std::string& line1, const std::string& line2, const std::string& noCaption,
                const std::string& yesCaption, const std::string& cancelFlag, const std::string& password);
// NO = text 308, YES = text 307, no cancel button, no password. True when YES was chosen.
bool AskYesNo(const std::string& line1, const std::string& line2, const std::string& unused = std::string());
// As AskYesNo with the password gate; an empty password asks for the confirmation password
// setting instead.
bool AskYesNoWithPassword(const std::string& line1, const std::string& line2, const std::string& password);

// Switch "ON" / "on" switches on, anything else off.
void SetStatusPanelText(std::string_view onOff, const std::string& text, QStatusBar* statusBar);

// The shared waiting window, or the caller's own (created into `form` when empty).
void ShowWaitingForm(std::string_view onOff, const std::string& line1, const std::string& line2,
                     bool ownInstance, std::shared_ptr<WaitingWindow>& form);
void ShowWaitingForm(std::string_view onOff, const std::string& line1 = std::string(),
                     const std::string& line2 = std::string());
// The cancel flag of the shared waiting window (kept after it was switched off until the next
// switch-on).
bool IsWaitingCanceled();
// Drops the shared waiting window (tests that install other UiServices).
void ForgetSharedWaitingWindow();

// The title base, 18 blanks, text1, "," when both texts are set, text2.
std::string BuildWindowTitle(const std::string& text1, const std::string& text2);

// Window placement keys "MainLeft", "MainTop", "MainWidth", "MainHeight", "WindowState" in the
// named section (the window's object name when the section is empty). Both store and place the
// window's own area, without the window system's frame, so a save and a load leave it in place.
void SaveFormPlacement(QWidget* window, const std::string& section);
void LoadFormPlacement(QWidget* window, const std::string& section, bool positionOnly);

// Window positions are stored in twips (15 to a pixel at 96 dots per inch).
int ToTwips(int pixels);
int FromTwips(int twips);

// The languages window, modal; true.
bool ShowLanguageChooser();

// The confirmation password asked when a password question gets an empty password: the
// setting "Passwords"/"RepairConfirmation" of the store (kept enciphered), else the shipped
// default of the program's defaults file. Empty when neither can be had (the box then cannot
// be confirmed).
std::string ConfirmationPassword();
// Stores a new confirmation password, enciphered; false when it could not be stored.
bool SetConfirmationPassword(const std::string& password);

} // namespace Displays
