// The waiting window: two lines and a cancel button that only sets a flag which the long
// operation polls.
#pragma once

#include "app/core/UiServices.h"

#include <QDialog>

class QLabel;
class QPushButton;

class FormWaiting : public QDialog, public WaitingWindow {
    Q_OBJECT
public:
    explicit FormWaiting(QWidget* parent = nullptr);

    void Load() override;
    void ShowLines(const std::string& line1, const std::string& line2) override;
    void Close() override;
    bool IsShown() const override { return isVisible(); }
    bool DisplayCanceled() const override { return displayCanceled_; }

    QLabel* Remark1 = nullptr;
    QLabel* Remark2 = nullptr;
    QPushButton* ImageCancel = nullptr;
    QLabel* ImageEntreprise = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool displayCanceled_ = false;
    bool closing_ = false;
};
