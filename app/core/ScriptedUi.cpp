/*
 * Plays the user for tests: each call records what it was asked, takes the next answer from the
 * front of a queue and returns at once. An empty queue gives a fallback that stands for a user who
 * gave up. Waiting windows share their state with the script, so a test can read or cancel them
 * from outside. PrintText alone does real output, into a PDF file.
 */
#include <QPrinter>
#include <QTextDocument>
#include "app/core/ScriptedUi.h"

namespace {

// The fallback is returned only for an empty queue; otherwise the front entry is moved out and
// removed, so each answer serves once.
template <typename T>
T takeFront(std::deque<T>& queue, T fallback) {
    if (queue.empty()) return fallback;
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
}

} // namespace

// Forgets an earlier cancel. The lines and the shown mark keep their values until ShowLines or
// Close.
void ScriptedWaitingWindow::Load() {
    state_->canceled = false;
    state_->cancelButtonShown = true;
}

void ScriptedWaitingWindow::ShowLines(const std::string& line1, const std::string& line2) {
    state_->line1 = line1;
    state_->line2 = line2;
    state_->cancelButtonShown = true;
    state_->shown = true;
}

// Leaves the lines and the canceled mark alone, so a test can still read them afterwards.
void ScriptedWaitingWindow::Close() {
    state_->cancelButtonShown = false;
    state_->shown = false;
}

RemarkResult ScriptedUi::ShowRemark(const RemarkRequest& request) {
    remarks.push_back(request);
    // Runs before the answer is taken, so the callback can queue the answer to this very box.
    if (onRemark) onRemark(request);
    const RemarkAnswer answer = takeFront(remarkAnswers, RemarkAnswer{});
    RemarkResult result;
    switch (answer.action) {
    case RemarkAnswer::Yes:
        // YES needs its button and, with a password, the exact password; else the user gives up
        // with the close box.
        if (!request.yesCaption.empty() && (request.password.empty() || answer.typedPassword == request.password))
            result.confirmed = true;
        break;
    case RemarkAnswer::No:
        break;
    case RemarkAnswer::Cancel:
        // Cancel counts only when the request offers that button, and then sets both flags as the
        // real box does. Without it the result is the same as for the close box: both false.
        if (!request.cancelFlag.empty()) {
            result.confirmed = true;
            result.canceled = true;
        }
        break;
    case RemarkAnswer::CloseBox:
        break;
    }
    return result;
}

std::unique_ptr<WaitingWindow> ScriptedUi::CreateWaitingWindow() {
    // The script keeps a second reference, so the state outlives the window its caller destroys.
    auto state = std::make_shared<ScriptedWaitingState>();
    waitingWindows.push_back(state);
    return std::make_unique<ScriptedWaitingWindow>(state);
}

void ScriptedUi::SetStatusText(QStatusBar*, bool on, const std::string& text) {
    // The text is dropped when switching off: on with "Wait" records "ON:Wait", off records just
    // "OFF:".
    statusTexts.push_back(on ? "ON:" + text : "OFF:");
}

std::string ScriptedUi::ChooseFolder(QWidget*, const std::string& title, const std::string& startFolder) {
    prompts.push_back(title);
    folderStarts.push_back(startFolder);
    return takeFront(folderAnswers, std::string());
}

// Draws on the same fileAnswers queue as ChooseSaveFile, so a script must list its answers in the
// order in which the two are called.
std::string ScriptedUi::ChooseOpenFile(QWidget*, const std::string& title, const std::string&, const std::string&) {
    prompts.push_back(title);
    return takeFront(fileAnswers, std::string());
}

std::string ScriptedUi::ChooseSaveFile(QWidget*, const std::string& title, const std::string&, const std::string&) {
    prompts.push_back(title);
    return takeFront(fileAnswers, std::string());
}

std::optional<std::string> ScriptedUi::PromptText(QWidget*, const std::string& title, const std::string&, bool) {
    prompts.push_back(title);
    return takeFront(textAnswers, std::optional<std::string>());
}

std::optional<std::string> ScriptedUi::ChooseLanguage(const std::vector<std::string>&, const std::string&) {
    // There is no title to record here, so a fixed word marks the call in prompts.
    prompts.push_back("languages");
    return takeFront(languageAnswers, std::optional<std::string>());
}

void ScriptedUi::ShowPlatformMessage(const std::string& caption, const std::string& text) {
    platformMessages.emplace_back(caption, text);
}

bool ScriptedUi::PrintText(QWidget*, const QString& text, const QFont& font) {
    std::string file;
    if (!printAnswers.empty()) {
        file = printAnswers.front();
        printAnswers.pop_front();
    }
    // An empty name stands for a cancelled print dialog. It has already been taken from the queue,
    // and nothing is recorded in printedTexts.
    if (file.empty()) return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromLocal8Bit(file.c_str()));
    QTextDocument document;
    document.setDefaultFont(font);
    document.setPlainText(text);
    document.print(&printer);
    printedTexts.push_back(text);
    return true;
}
