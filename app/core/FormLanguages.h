// The languages window: the user picks the language of every screen text.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

class FormLanguages : public QDialog {
    Q_OBJECT
public:
    explicit FormLanguages(QWidget* parent = nullptr);

    // Lists the languages and selects the current one.
    void Fill(const std::vector<std::string>& languages, const std::string& current);
    // The list's text (the selected entry).
    std::string ChosenLanguage() const;

    QListWidget* ListLanguages = nullptr;
    QPushButton* CmdYES = nullptr;
    QPushButton* ImageCancel = nullptr;
    QLabel* ImageEntreprise = nullptr;
    bool GLOB_ChangeLanguage = false;
};
