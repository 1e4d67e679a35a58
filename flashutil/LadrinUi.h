// Message boxes, file choosers and modal dialogs of the utility, behind one interface: tests
// script them, so that nothing modal ever waits for a person in a test.
#pragma once

#include <QStringList>

#include <optional>
#include <string>

class QDialog;
class QWidget;

namespace ladrin {

struct FileRequest {
    bool save = false;
    QString title;
    QString folder;
    QString startName;
    QStringList filters;
    QString defaultSuffix;
};

class LadrinUi {
  public:
    virtual ~LadrinUi() = default;
    // A box with a warning icon; returns when it is closed.
    virtual void message(QWidget* owner, const std::string& caption, const std::string& text) = 0;
    virtual std::optional<std::string> chooseFile(QWidget* owner, const FileRequest& request) = 0;
    virtual int runDialog(QDialog& dialog) = 0;
};

// The real boxes. In command-line mode every message goes to standard error as plain lines and its
// box neither holds the run nor waits for a person: it closes itself after autoCloseSeconds, or
// with the program.
class QtLadrinUi : public LadrinUi {
  public:
    QtLadrinUi(bool toStandardError, int autoCloseSeconds);
    void message(QWidget* owner, const std::string& caption, const std::string& text) override;
    std::optional<std::string> chooseFile(QWidget* owner, const FileRequest& request) override;
    int runDialog(QDialog& dialog) override;

  private:
    bool toStandardError_;
    int autoCloseSeconds_;
};

// A message for standard error: every CR (alone or before LF) becomes one LF.
std::string plainLines(const std::string& text);

// Bytes of the system's texts and paths as a widget shows them.
QString toQt(const std::string& text);
std::string fromQt(const QString& text);

} // namespace ladrin
