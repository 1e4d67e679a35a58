/*
 * Shows a picture of a format at its true place and scale inside a white frame that stands for the
 * print head's area. ManageThePreview puts the format text in a temporary file, and
 * GetAndDisplayPreview has a bitmap made from it and stores the measures in the iGlobImage fields.
 * InitPrinterSizesWithModel or the option buttons then settle the head's size.
 * ArrangeDisplayPreview works from those fields alone, so it can run again after a resize or an
 * option click without a new bitmap.
 */
#include "app/editor/FormatPreviewPane.h"

#include "app/core/AllTexts.h"
#include "app/core/Codesoft.h"
#include "app/core/ErrorMng.h"
#include "app/core/FileManagement.h"
#include "app/editor/Hardware.h"
#include "app/link/TVL_Serie2.h"
#include "app/settings/AllObjects.h"
#include "app/settings/CSettings.h"
#include "platform/CodePage.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>

#include <array>
#include <cmath>

namespace {

// Margins of the print-head frame inside the pane, in pixels.
constexpr int kFrameLeft = 3;
constexpr int kFrameTop = 10;
constexpr int kWidthMargin = 7;
constexpr int kHeightMargin = 20;
// The 64 series' head is 640 dots wide: columns (16-dot words) beyond it need the 209 series.
constexpr int kDotsPerColumn = 16;
constexpr int k64SeriesWidth = 640;

// A millimetre value with at most two decimals.
std::string millimetres(int16_t dots) {
    // Zeros are chopped from the end, then the point: 12.50 becomes 12.5 and 40.00 becomes 40.
    // Testing for the point first keeps the zero of 40 itself.
    QString text = QString::number(Hardware::DotsToMillimetres(dots), 'f', 2);
    while (text.contains('.') && (text.endsWith('0') || text.endsWith('.')))
        text.chop(1);
    return text.toStdString();
}

} // namespace

FormatPreviewPane::FormatPreviewPane(CSettings& settings, QWidget* parent)
    : QFrame(parent), settings_(settings) {
    setObjectName("FrameImagePrinterAndFormat");
    setFrameShape(QFrame::StyledPanel);
    FrameImagePrinter = new QFrame(this); // owned by the pane
    FrameImagePrinter->setObjectName("FrameImagePrinter");
    FrameImagePrinter->setAutoFillBackground(true);
    QPalette white = FrameImagePrinter->palette();
    white.setColor(QPalette::Window, Qt::white);
    FrameImagePrinter->setPalette(white);
    FrameImagePrinter->setFrameShape(QFrame::NoFrame);
    ImageFormat = new QLabel(FrameImagePrinter);
    ImageFormat->setObjectName("ImageFormat");
    ImageFormat->setScaledContents(true);
    ImageFormat->setFrameShape(QFrame::Box);
    // The label covers part of the frame, so both are watched for double clicks.
    FrameImagePrinter->installEventFilter(this);
    ImageFormat->installEventFilter(this);

    FrameCmd64_209 = new QGroupBox(this);
    FrameCmd64_209->setObjectName("FrameCmd64_209");
    auto* options = new QHBoxLayout(FrameCmd64_209);
    const char* captions[2] = {"209", "64"};
    // The index is the meaning of the button everywhere in this class: 0 is the 209 series, 1 the
    // 64 series.
    for (int i = 0; i < 2; ++i) {
        OptionPrinter[i] = new QRadioButton(QString::fromLatin1(captions[i]), FrameCmd64_209);
        OptionPrinter[i]->setObjectName(QString("OptionPrinter%1").arg(i));
        OptionPrinter[i]->setAccessibleName(OptionPrinter[i]->text());
        options->addWidget(OptionPrinter[i]);
        connect(OptionPrinter[i], &QRadioButton::clicked, this, [this, i] { OptionClicked(i); });
    }
    FrameCmd64_209->adjustSize();
    FrameCmd64_209->hide();
}

FormatPreviewPane::~FormatPreviewPane() = default;

// Does nothing when the current level does not allow previews or no temporary file can be
// prepared; the pane then keeps what it shows.
void FormatPreviewPane::ManageThePreview(const std::string& lstFormatText) {
    if (!AllObjects::IsAllowedForCurrentLevel("DataFormatsPreview", settings_)) return;
    const std::string temporary = FileManagement::PrepareTempFile(settings_.stTempoDirectory);
    if (temporary.empty()) return;
    FileManagement::DeleteFileByShell(temporary);
    FileManagement::RewriteTextFile(temporary, lstFormatText);
    GetAndDisplayPreview(temporary);
}

// Returns true only when a new picture is on display. A communication error leaves the pane's
// visibility alone, while an unreadable bitmap hides the pane.
bool FormatPreviewPane::GetAndDisplayPreview(const std::string& pstFullFileNameSrc) {
    iGlobImageWidth = iGlobImageHeight = iGlobImageStartWidth = iGlobImageEndWidth = 0;
    iGlobImageStartHeight = iGlobImageEndHeight = 0;
    // The suffix is appended, not substituted: "a.tmp" gives "a.tmp.Bmp". Deleting an older file
    // of that name keeps a previous picture from being taken for the new one.
    stImagePreviewFullFilename = pstFullFileNameSrc + ".Bmp";
    {
        ErrorMng::FailureScope quiet; // an absent old bitmap is no failure
        FileManagement::DeleteFileByShell(stImagePreviewFullFilename);
    }
    // The order is width, height, first and last column, first and last row. Zeros left in the
    // last column or row make ArrangeDisplayPreview return early.
    std::array<int16_t, 6> outputs{};
    const int16_t code =
        TVL_Serie2::GetPreviewOfFormat(pstFullFileNameSrc, stImagePreviewFullFilename, outputs);
    iGlobImageWidth = outputs[0];
    iGlobImageHeight = outputs[1];
    iGlobImageStartWidth = outputs[2];
    iGlobImageEndWidth = outputs[3];
    iGlobImageStartHeight = outputs[4];
    iGlobImageEndHeight = outputs[5];
    // A copy is passed because the call may replace the model with a 209 one, and stPrinterModel
    // must keep its value. The call also overwrites the width and height just stored, and runs
    // even when the preview failed.
    std::string model = stPrinterModel;
    InitPrinterSizesWithModel(model, iGlobImageEndWidth);
    // 1000 is the one code taken as success.
    if (code != 1000) {
        ErrorMng::ReportCommError(code, pstFullFileNameSrc, stImagePreviewFullFilename);
        return false;
    }
    const QImage picture(QString::fromLocal8Bit(stImagePreviewFullFilename.c_str()));
    if (picture.isNull()) {
        ErrorMng::ClearPendingFailure();
        ErrorMng::ShowRemarkMessage(AllTexts::GetText(1420),
                                    AllTexts::GetText(377) + " (" + stImagePreviewFullFilename + ")");
        hide();
        return false;
    }
    ImageFormat->setPixmap(QPixmap::fromImage(picture));
    show();
    ArrangeDisplayPreview();
    return true;
}

void FormatPreviewPane::InitPrinterSizesWithModel(std::string& pstModel, int16_t piLastColumnUsed) {
    // A last column of 45 gives 45 * 16 = 720 dots, more than 640, so the 209 model replaces the
    // given one. The product is computed as int, so a large column number does not overflow 16
    // bits.
    if (piLastColumnUsed > 0 && piLastColumnUsed * kDotsPerColumn > k64SeriesWidth) {
        std::string series = "209L";
        pstModel = Codesoft::GetLabelProgramPrinterName(series);
        // setChecked does not emit clicked, so OptionClicked does not run and the size comes from
        // the model below.
        OptionPrinter[0]->setChecked(true);
    }
    if (!pstModel.empty()) {
        int16_t width = 0;
        int16_t height = 0;
        Hardware::GetPrintAreaWithModel(pstModel, width, height);
        iGlobImageHeight = height;
        iGlobImageWidth = width;
    } else {
        // Without a model the area is that of the 64 series option.
        iGlobImageWidth = 640;
        iGlobImageHeight = 640;
    }
}

// Any index but 0 and 1 is ignored. The handler is called directly because checking a button from
// code emits no clicked signal.
void FormatPreviewPane::SelectOption(int index) {
    if (index < 0 || index > 1) return;
    OptionPrinter[index]->setChecked(true);
    OptionClicked(index);
}

void FormatPreviewPane::OptionClicked(int index) {
    if (index == 0) {
        iGlobImageWidth = 1280;
        iGlobImageHeight = 2000;
    } else if (index == 1) {
        iGlobImageWidth = 640;
        iGlobImageHeight = 640;
    }
    ArrangeDisplayPreview();
}

// Scales the head's area to the pane by the tighter of the two ratios. With a 640 by 640 head and
// a pane of 407 by 320, a is 400 and b is 300, so f is 300 / 640 = 0.46875 and the frame measures
// 300 by 300. Columns 2 to 11 then start at 15 and are 75 pixels wide; rows 64 to 191 start at 30
// and are 60 high.
void FormatPreviewPane::ArrangeDisplayPreview() {
    const double w = iGlobImageWidth;
    const double h = iGlobImageHeight;
    // Leaves before the divisions below when a size is zero, which is also the state before the
    // first preview.
    if ((w == 0 && h == 0) || iGlobImageEndWidth == 0 || iGlobImageEndHeight == 0 || h == 0 || w == 0) return;
    const double a = std::round(static_cast<double>(width() - kWidthMargin));
    const double b = std::round(static_cast<double>(height() - kHeightMargin));
    // A pane too small to hold anything keeps what it shows.
    if (a <= 0 || b <= 0) return;
    const double f = (w / h > a / b) ? a / w : b / h;
    FrameImagePrinter->setGeometry(kFrameLeft, kFrameTop, static_cast<int>(w * f), static_cast<int>(h * f));
    // Columns are 16-dot words, rows dots; the picture covers the drawn area, both ends included.
    const double left = f * iGlobImageStartWidth * kDotsPerColumn;
    const double pictureWidth = f * (iGlobImageEndWidth - iGlobImageStartWidth + 1) * kDotsPerColumn;
    const double top = f * iGlobImageStartHeight;
    const double pictureHeight = f * (iGlobImageEndHeight - iGlobImageStartHeight + 1);
    // The position is relative to the white frame, the label's parent. Truncation could bring a
    // thin drawing down to 0 pixels, hence the minimum of 1.
    ImageFormat->setGeometry(static_cast<int>(left), static_cast<int>(top),
                             std::max(1, static_cast<int>(pictureWidth)),
                             std::max(1, static_cast<int>(pictureHeight)));
    DisplayFormatSizes();
}

// Does nothing until a size line has been set. A length of 1500 is written as 1.5 with text 352,
// then 1500 with text 353 in parentheses, and the head's size follows in brackets when asked for
// and known.
void FormatPreviewPane::DisplayFormatSizes(bool withPrintArea) {
    if (!sizeLine_) return;
    // The shortest form of the number: 1.5, 0.012, 3.
    const QString thousands = QString::number(static_cast<double>(textLength_) / 1000.0, 'g', 10);
    std::string line = thousands.toStdString() + " " + AllTexts::GetText(352) + "(" +
                       platform::toDecimal(textLength_) + " " + AllTexts::GetText(353) + ")";
    // Both sizes are in millimetres (text 354); text 355 is the metre of the ribbon length.
    if (withPrintArea && iGlobImageWidth != 0 && iGlobImageHeight != 0)
        line += "  [" + millimetres(iGlobImageWidth) + AllTexts::GetText(354) + "-" +
                millimetres(iGlobImageHeight) + AllTexts::GetText(354) + "]";
    sizeLine_->setText(AllTexts::ToDisplay(line));
}

// Grows the label by one pixel and back, so its size ends unchanged while the stretched picture is
// laid out and painted again.
void FormatPreviewPane::TipDisplayImage() {
    ImageFormat->resize(ImageFormat->width(), ImageFormat->height() + 1);
    ImageFormat->resize(ImageFormat->width(), ImageFormat->height() - 1);
    ImageFormat->update();
}

void FormatPreviewPane::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // Keeps the option group against the right edge as the pane's width changes.
    if (FrameCmd64_209) FrameCmd64_209->move(width() - FrameCmd64_209->width() - kFrameLeft, 0);
    ArrangeDisplayPreview();
}

bool FormatPreviewPane::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick &&
        (watched == FrameImagePrinter || watched == ImageFormat)) {
        emit PictureDoubleClicked(QString::fromLocal8Bit(stImagePreviewFullFilename.c_str()));
        // Consuming the event stops a double click on the label from travelling on to the frame,
        // which is watched too and would emit the signal a second time.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}
