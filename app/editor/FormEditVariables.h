// The small window that changes one system or mechanical variable of a printer: the current
// value, the new one, and the set command sent over the printer's link, after which the
// printer's window reads the printer again.
#pragma once

#include "app/core/ScreenSlots.h"
#include "app/link/ClassVariable.h"
#include "app/objects/EditorSlots.h"

#include <QWidget>

#include <memory>
#include <string>

class CSettings;
class ClassComm;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class FormEditVariables : public QWidget, public VariablesEditorScreen, public VariablesEditorEntries {
    Q_OBJECT
  public:
    explicit FormEditVariables(CSettings& settings, QWidget* parent = nullptr);
    ~FormEditVariables() override;

    static std::unique_ptr<VariablesEditorScreen> Make(MainWindowSlots& main);
    static constexpr const char* kPlacementSection = "FormEditVariables";

    QWidget* Window() override { return this; }
    void Initialize(int16_t piNetworkNumber, bool IstAMecaVariable) override;
    void ChangeAVariable(const std::string& pVarName, const std::string& pConstTvlCommand,
                         const std::string& pValue) override;
    // OK: the command to the printer, the window closed, the printer read again.
    void Send();

    int16_t GlobalNetworkPrinter = 0;
    std::string GlobVarConstTvlCommand;
    ClassVariable cTheVariable;
    bool GlobItsAMechanicalVariable = false;

    QLineEdit* Title = nullptr;
    QGroupBox* FrameFile = nullptr;
    QLineEdit* VarOriginalValue = nullptr;
    QPlainTextEdit* VarValue = nullptr;
    QCheckBox* CheckWapIt = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* ImageEntreprise = nullptr;

  private:
    CSettings& settings_;
    ClassComm* comm_ = nullptr;
};
