// The modal read-only box that shows the properties of one item: an object file, a graphic in
// a printer's memory, a printer image or a directory of the store, or one printer variable. The
// caller makes it, lays it out with one of the three entries, fills the lines it needs, shows it
// (ShowModal) and lets it go.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class FormProperties : public QDialog {
    Q_OBJECT
  public:
    explicit FormProperties(QWidget* parent = nullptr);

    // Title and version line by the kind (".HEX", ".TTF_SFP", ".FRM", ".CTM", ".VAR", "*.*",
    // "Esc_ZX.Req", "Esc_ZY.Req", compared exactly); any other kind is its own title.
    void Initialize(const std::string& pstTypeFrom_AllObjects);
    // An item shown by a text alone; pstInfo2, when not empty, is shown as the size line.
    void InitializeProperties(const std::string& pstTypeFrom_AllObjects, const std::string& pstInfo,
                              const std::string& pstInfo2);
    // One printer variable ("NAME: value"): its description; false (box not to be shown) when
    // it has none.
    bool InitializePropertiesInformation(const std::string& pstTypeFrom_AllObjects, const std::string& pstInfo,
                                         const std::string& pstInfo2);

    // The lines, as bytes of the current language's code page.
    void SetFullFileName(const std::string& text);
    void SetSize(const std::string& text);
    void SetVersion(const std::string& text);
    void SetDateTime(const std::string& text);

    void ShowModal();

    // The properties of one object of the kind, shown modal: read from the printer (its name
    // there, no dates) or of its file on disk (the file, its date modified); its size either way.
    static void ShowObject(const std::string& kind, bool fromPrinter, const std::string& nameOnPrinter,
                           const std::string& file, int64_t size);

    // Shows the properties of a store item (the store's properties seam).
    static void ShowStoreItem(const std::string& kind, const std::string& text1, const std::string& text2);
    // Installs ShowStoreItem as the store's properties opener.
    static void InstallAsStoreOpener();

    QPlainTextEdit* Title = nullptr;
    QGroupBox* FrameFile = nullptr;
    QLabel* TextFullFileName = nullptr;
    QLabel* TextStringSize = nullptr;
    QGroupBox* FrameNumbers = nullptr;
    QLabel* LabelVersion = nullptr;
    QLabel* TextStringVersion = nullptr;
    QLabel* LabelDate = nullptr;
    QLabel* TextStringDateTime = nullptr;
    QPushButton* CmdYES = nullptr;
    QLabel* ImageEntreprise = nullptr;
};
