// The dialog that asks the format editor's folder and file name before a save under another
// name. It writes nothing: the caller creates the new file, and replaces an older one only once
// the new text is complete.
#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class FormSaveAs : public QDialog {
    Q_OBJECT
  public:
    explicit FormSaveAs(QWidget* parent = nullptr);

    void Initialize(const std::string& pstTheDir, const std::string& pstFileName,
                    const std::string& pstExtension);

    std::string GlobDirectory;
    std::string GlobFileName;
    bool GlobConfirmToSave = false;

    QLabel* LabelFileName = nullptr;
    QLineEdit* TextFileName = nullptr;
    QLabel* ExtensionText = nullptr;
    QPlainTextEdit* TextDirectory = nullptr;
    QPushButton* CommandBrowse = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* ImageEntreprise = nullptr;

  private:
    void Browse();
    void Save();
    void Cancel();
};
