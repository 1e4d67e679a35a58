// The window that changes a level's password (typed old, new and confirmed) or its name.
#pragma once

#include "app/settings/Login.h"

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class frmLoginChange : public QDialog {
    Q_OBJECT
public:
    explicit frmLoginChange(QWidget* parent = nullptr);

    // Sets the present value and the mode, empties the new boxes.
    void Start(const std::string& presentValue, bool nameMode);
    void Initialise(bool pbIsItForUserName);

    QLabel* OldPassLabel = nullptr;
    QLabel* NewPassLabel = nullptr;
    QLabel* ConfirPass = nullptr;
    QLineEdit* txtOldPassword = nullptr;
    QLineEdit* txtNewPassword = nullptr;
    QLineEdit* txtConfirmPassword = nullptr;
    QFrame* Separator = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* ImageEntreprise = nullptr;
    LoginChangeLogic Logic;

private:
    void OnOk();
};
