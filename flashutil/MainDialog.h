// The utility's window: port, transfer file and options while idle; the panes and step fields
// while a transfer runs on its own thread.
#pragma once

#include "flashutil/InfoDialogs.h"
#include "flashutil/LadrinSettings.h"
#include "flashutil/LadrinUi.h"
#include "flashutil/PageProjectDialog.h"
#include "flashutil/PaneText.h"
#include "flashutil/TransferView.h"

#include <QTimer>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace ladrin {

class MainDialog : public ButtonOnlyDialog {
    Q_OBJECT
  public:
    // sysClassTty: where the serial devices are listed (tests give a folder of their own).
    MainDialog(LadrinSettings& settings, LadrinStore& store, LadrinUi& ui,
               std::string sysClassTty = "/sys/class/tty", QWidget* owner = nullptr);
    ~MainDialog() override;

    // Start Transfer / Stop Transfer (button 3).
    void startOrStop();
    void browse();
    void exitDialog();
    void buildPagedProject();
    void about();

    bool transferRunning() const { return running_; }
    // Command-line mode: 0 when the transfer reached "Done", else 1.
    int exitCode() const { return done_ ? 0 : 1; }

    // Controls, for the tests and the accessibility bus.
    QPushButton* startButton() const { return start_; }
    QComboBox* portList() const { return ports_; }
    QLineEdit* fileField() const { return file_; }
    QCheckBox* rs485Box() const { return rs485_; }
    QCheckBox* slowBox() const { return slow_; }
    QPlainTextEdit* commandsPane() const { return commands_; }
    QPlainTextEdit* responsePane() const { return response_; }
    QLineEdit* stepField() const { return step_; }
    QLineEdit* actionField() const { return action_; }
    QLineEdit* unitTypeField() const { return unitType_; }
    QPushButton* exitButton() const { return exit_; }
    QRadioButton* modeButton(int mode) const { return modes_[static_cast<std::size_t>(mode)]; }
    const BuilderState& builderState() const { return builder_; }

  private:
    class View;
    void build();
    void loadSettingsToDialog();
    void fillPortList(const std::string& preselect);
    void showIdle(bool idle);
    void startTransfer();
    void transferFinished(bool done);
    void showCommands();
    void showResponse();
    void waitForThread();

    LadrinSettings& settings_;
    LadrinStore& store_;
    LadrinUi& ui_;
    std::string sysClassTty_;
    BuilderState builder_;
    std::unique_ptr<View> view_;
    PaneText commandText_, responseText_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> threadEnded_{true};
    bool running_ = false;
    bool done_ = false;
    // The device whose unit a stopped transfer left at 115200, empty when none.
    std::string fastDevice_;
    std::thread transfer_;
    QTimer blink_;
    bool blinkOn_ = false;

    QPushButton* start_ = nullptr;
    QPushButton* exit_ = nullptr;
    QPushButton* about_ = nullptr;
    QComboBox* ports_ = nullptr;
    QLineEdit* file_ = nullptr;
    QCheckBox* rs485_ = nullptr;
    QCheckBox* slow_ = nullptr;
    QPlainTextEdit* commands_ = nullptr;
    QPlainTextEdit* response_ = nullptr;
    QLineEdit* step_ = nullptr;
    QLineEdit* action_ = nullptr;
    QLineEdit* unitType_ = nullptr;
    std::vector<QWidget*> idleWidgets_;
    std::vector<QWidget*> transferWidgets_;
    std::vector<QRadioButton*> modes_;
};

} // namespace ladrin
