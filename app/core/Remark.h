// The program's own message, question and confirmation box.
#pragma once

#include "app/core/UiServices.h"

#include <QDialog>

#include <string>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class Remark : public QDialog {
    Q_OBJECT
public:
    explicit Remark(QWidget* parent = nullptr);

    // Shows / hides the controls as the request asks (the box is not shown yet).
    void Prepare(const RemarkRequest& request);
    // Password gate: YES is enabled only while the field holds exactly this password.
    void InitialisePassword(const std::string& password);

    QLabel* Remark1 = nullptr;
    QLabel* Remark2 = nullptr;
    QPushButton* CmdYES = nullptr;
    QPushButton* CmdNO = nullptr;
    QPushButton* ImageCancel = nullptr;
    QGroupBox* FramePassword = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLabel* ImageEntreprise = nullptr;

    bool DisplayConfirmed = false;
    bool DisplayCanceled = false;
    std::string GlobPassToGet;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onYes();
    void onNo();
    void onCancel();
    void onPasswordChanged();
};
