// Steps the object classes share around a printer conversation: the status text in a window's
// status bar "StatusBar_Hrz", the hourglass, the waiting window, each undone on every way out.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class ClassComm;
class ClassGeneralComm;
class QProgressBar;
class QStatusBar;
class QWidget;

namespace ObjectSteps {

// The window's status bar, or the main window's when the window has none (null when neither).
QStatusBar* StatusBarOf(QWidget* form);
QStatusBar* MainStatusBar();

class StatusText {
  public:
    StatusText(QWidget* form, const std::string& text);
    ~StatusText();
    StatusText(const StatusText&) = delete;
    StatusText& operator=(const StatusText&) = delete;

  private:
    QStatusBar* bar_;
};

class Hourglass {
  public:
    explicit Hourglass(QWidget* form);
    ~Hourglass();
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;

  private:
    QWidget* form_;
};

class WaitingWindow {
  public:
    WaitingWindow();
    ~WaitingWindow();
    WaitingWindow(const WaitingWindow&) = delete;
    WaitingWindow& operator=(const WaitingWindow&) = delete;
};

// Closes the current link when it goes, when asked to.
class LinkCloser {
  public:
    explicit LinkCloser(bool close) : close_(close) {}
    ~LinkCloser();
    void Arm() { close_ = true; }
    LinkCloser(const LinkCloser&) = delete;
    LinkCloser& operator=(const LinkCloser&) = delete;

  private:
    bool close_;
};

// The numeric value of a text: blanks skipped, a sign allowed, reading stopping at the first
// character that does not continue the number (no number: 0), rounded to the nearest integer
// (a half to the even neighbour).
int32_t NumericValue(const std::string& text);
// The box of a transfer the user cancelled: text 1837 alone, with its close button.
void ShowTransferCancelled();
// Opens the printer's link without a progress bar unless one is given: true when it opened.
bool Open(ClassComm* link, ClassGeneralComm* general, QWidget* form, QProgressBar* progress = nullptr,
          int mode = 0);
// One command in a conversation of its own: opens the link, sends the command, takes the reply
// and closes. True when the link opened and the command went out; an empty command opens nothing.
bool SendOnce(const std::string& command, ClassComm* link, ClassGeneralComm* general, QWidget* form);
// Deleting one object (a font, a graphic, a format): first on the printer when asked (the
// caller's step sends the delete and answers whether the printer took it), then its file on disk
// when asked and named. A failure stops the rest, is trapped and, like every delete, reported
// as error 372. True when the printer took the command or the file was deleted.
bool DeleteOnPrinterAndDisk(bool onPrinter, const std::function<bool()>& printerStep, bool onDisk,
                            const std::string& file);

} // namespace ObjectSteps
