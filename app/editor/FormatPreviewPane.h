// The preview pane of the format editor: the format rendered by the shared library's emulated
// printer, shown as a picture on a white print-head frame drawn to the scale of the target
// printer's print area, and the "209" / "64" series choice for a format without a printer.
#pragma once

#include <QFrame>
#include <QString>

#include <cstdint>
#include <string>

class CSettings;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class FormatPreviewPane : public QFrame {
    Q_OBJECT
  public:
    // settings: the logged-in level's rights and the temporary folder; kept by reference.
    FormatPreviewPane(CSettings& settings, QWidget* parent = nullptr);
    ~FormatPreviewPane() override;

    // Writes the text (and CR LF) to the temporary format file and previews that file; nothing
    // without the preview right.
    void ManageThePreview(const std::string& lstFormatText);
    // The preview of a format file; true when its picture was loaded.
    bool GetAndDisplayPreview(const std::string& pstFullFileNameSrc);
    // The print area of the model (or of the "64" series without one); a last column beyond the
    // 64 series' width switches to the "209" series and writes its model back.
    void InitPrinterSizesWithModel(std::string& pstModel, int16_t piLastColumnUsed);
    // Scales the print-head frame into the pane and places the picture on it.
    void ArrangeDisplayPreview();
    // The size line: the text's size, and (when asked) the print area in millimetres once it is
    // known.
    void DisplayFormatSizes(bool withPrintArea = true);
    void TipDisplayImage();

    // The series option (0 "209", 1 "64"), as a click on it.
    void SelectOption(int index);

    // Where the size line is written (the editor's), and the length of the text it gives.
    void SetSizeLine(QLineEdit* line) { sizeLine_ = line; }
    void SetTextLength(int64_t length) { textLength_ = length; }

    int16_t iGlobImageWidth = 0;
    int16_t iGlobImageHeight = 0;
    int16_t iGlobImageStartWidth = 0;
    int16_t iGlobImageEndWidth = 0;
    int16_t iGlobImageStartHeight = 0;
    int16_t iGlobImageEndHeight = 0;
    std::string stPrinterModel;
    std::string stImagePreviewFullFilename;

    QFrame* FrameImagePrinter = nullptr;
    QLabel* ImageFormat = nullptr;
    // The series choice; the editor places it (shown only for a format opened from a file).
    QGroupBox* FrameCmd64_209 = nullptr;
    QRadioButton* OptionPrinter[2] = {nullptr, nullptr};

  signals:
    // A double click on the print-head frame or the picture: the bitmap to view.
    void PictureDoubleClicked(const QString& bitmapFile);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void OptionClicked(int index);

    CSettings& settings_;
    QLineEdit* sizeLine_ = nullptr;
    int64_t textLength_ = 0;
};
