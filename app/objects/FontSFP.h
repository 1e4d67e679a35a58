// The font confirmation dialog: before a raw font file goes to a printer the user confirms the
// identifier the printer will store it under (at most 10 characters) and, for a soft font, its
// height (1 to 99). With every field disabled and no YES button it shows a font's properties.
#pragma once

#include <QDialog>

class ClassFont;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class FontSFP : public QDialog {
    Q_OBJECT
  public:
    explicit FontSFP(QWidget* parent = nullptr);

    // Fills the dialog from the font (kept, not owned); every field disabled.
    void Initialise(ClassFont& pcFont);
    // The identifier, and for a soft font the height, become editable.
    void EnableChangeNumbers();
    void ShowModal();

    void CmdYES_Click();
    void CmdNO_Click();

    bool DisplayConfirmed = false;
    ClassFont* GlobcFont = nullptr;

    QPlainTextEdit* Title = nullptr;
    QGroupBox* FrameCodes = nullptr;
    QLabel* LabelIdentifier = nullptr;
    QLineEdit* IdentifierFont = nullptr;
    QGroupBox* FrameFile = nullptr;
    QLabel* FullFileName = nullptr;
    QLabel* FileSize = nullptr;
    QGroupBox* FrameNumbers = nullptr;
    QCheckBox* CheckVector = nullptr;
    QLabel* LabelHeight = nullptr;
    QLineEdit* HeightFont = nullptr;
    QPushButton* CmdYES = nullptr;
    QPushButton* CmdNO = nullptr;
    QLabel* ImageEntreprise = nullptr;

  private:
    // The Home key: the caret to the start of the box that holds a wrong entry.
    static void FocusAtStart(QLineEdit* box);
};
