// The login window: one password box, OK and Cancel.
#pragma once

#include "app/settings/Login.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

class frmLogin : public QDialog {
    Q_OBJECT
public:
    explicit frmLogin(QWidget* parent = nullptr);

    QLabel* PasswordLabel = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* ImageEntreprise = nullptr;
    bool LoginSucceeded = false;
};

// The prompter that shows frmLogin and frmLoginChange.
std::unique_ptr<LoginPrompter> MakeWindowLoginPrompter();
