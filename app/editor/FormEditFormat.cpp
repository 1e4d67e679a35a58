#include "app/editor/FormEditFormat.h"

#include "app/core/AllTexts.h"
#include "app/core/AppSettings.h"
#include "app/core/Displays.h"
#include "app/core/ErrorMng.h"
#include "app/core/FileManagement.h"
#include "app/core/FormEditFormatText.h"
#include "app/core/Software.h"
#include "app/core/WindowFrame.h"
#include "app/editor/FormImageRotateStretch.h"
#include "app/editor/FormatPreviewPane.h"
#include "app/link/CollectionVariables.h"
#include "app/objects/MainWindowSlots.h"
#include "app/objects/ScreenPlacement.h"
#include "app/settings/AllObjects.h"
#include "app/settings/CSettings.h"
#include "platform/CodePage.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTextCursor>
#include <QVBoxLayout>

#include <exception>

namespace {

QLineEdit* infoLine(QWidget* parent, const char* name) {
    auto* line = new QLineEdit(parent); // owned by the window
    line->setObjectName(name);
    line->setReadOnly(true);
    line->setFrame(false);
    return line;
}

QPushButton* button(QWidget* parent, const char* name) {
    auto* b = new QPushButton(parent); // owned by the window
    b->setObjectName(name);
    return b;
}

void caption(QAbstractButton* b, int text) {
    b->setText(AllTexts::GetQText(text));
    b->setAccessibleName(b->text());
}

constexpr char16_t kCarriageReturnPicture = 0x240D;

} // namespace

FormatTextPane::FormatTextPane(QWidget* parent) : QPlainTextEdit(parent) {
    QFont printerFont("HRZ TVL");
    printerFont.setPointSize(10);
    setFont(printerFont);
    setLineWrapMode(QPlainTextEdit::NoWrap);
}

void FormatTextPane::SetBytes(const std::string& bytes) {
    crLineEnds_ = bytes.find("\r\n") != std::string::npos;
    setPlainText(FormEditText::BytesToPane(bytes));
}

std::string FormatTextPane::Bytes() const {
    return FormEditText::DocumentToBytes(*document());
}

void FormatTextPane::keyPressEvent(QKeyEvent* event) {
    if (!isReadOnly() && crLineEnds_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        insertPlainText(QString(QChar(kCarriageReturnPicture)) + QChar('\n'));
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

FormEditFormat::FormEditFormat(CSettings& settings, QWidget* parent) : QWidget(parent), settings_(&settings) {
    setObjectName(kPlacementSection);
    setAttribute(Qt::WA_DeleteOnClose);
    Title = infoLine(this, "Title");
    Title->setAlignment(Qt::AlignCenter);
    QFont titleFont("Arial");
    titleFont.setPointSizeF(20.25);
    Title->setFont(titleFont);
    FullFileNameInfo = infoLine(this, "FullFileNameInfo");
    CheckFormatModified = new QCheckBox(this);
    CheckFormatModified->setObjectName("CheckFormatModified");
    CheckFormatModified->setEnabled(false);
    RichText = new FormatTextPane(this);
    RichText->setObjectName("RichText");
    Preview = new FormatPreviewPane(settings, this);
    FrameCmdPreview = new QGroupBox(this);
    FrameCmdPreview->setObjectName("FrameCmdPreview");
    CheckEdit = new QCheckBox(FrameCmdPreview);
    CheckEdit->setObjectName("CheckEdit");
    CheckPreview = new QCheckBox(FrameCmdPreview);
    CheckPreview->setObjectName("CheckPreview");
    CmdRefreshPreview = button(FrameCmdPreview, "CmdRefreshPreview");
    TxtProperties = infoLine(this, "TxtProperties");
    Preview->SetSizeLine(TxtProperties);
    CmdSend = button(this, "CmdSend");
    cmdSave = button(this, "cmdSave");
    cmdSaveas = button(this, "cmdSaveas");
    CmdPrint = button(this, "CmdPrint");
    cmdCancel = button(this, "cmdCancel");
    cmdCancel->setShortcut(Qt::Key_Escape);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Title);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(FullFileNameInfo, 1);
    pathRow->addWidget(CheckFormatModified);
    layout->addLayout(pathRow);
    auto* panes = new QSplitter(Qt::Horizontal, this);
    panes->setObjectName("Panes");
    panes->addWidget(RichText);
    panes->addWidget(Preview);
    layout->addWidget(panes, 1);
    auto* lower = new QHBoxLayout;
    auto* boxes = new QHBoxLayout(FrameCmdPreview);
    boxes->addWidget(CheckEdit);
    boxes->addWidget(CheckPreview);
    boxes->addWidget(CmdRefreshPreview);
    lower->addWidget(FrameCmdPreview);
    lower->addWidget(Preview->FrameCmd64_209);
    lower->addWidget(TxtProperties, 1);
    layout->addLayout(lower);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {CmdSend, cmdSave, cmdSaveas, CmdPrint, cmdCancel})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    connect(RichText, &QPlainTextEdit::textChanged, this, [this] {
        if (!loading_) CheckFormatModified->setChecked(true);
    });
    connect(CheckEdit, &QCheckBox::clicked, this, &FormEditFormat::PaneChoiceClicked);
    connect(CheckPreview, &QCheckBox::clicked, this, &FormEditFormat::PaneChoiceClicked);
    connect(CmdRefreshPreview, &QPushButton::clicked, this, &FormEditFormat::Refresh);
    connect(cmdSave, &QPushButton::clicked, this, &FormEditFormat::Save);
    connect(cmdSaveas, &QPushButton::clicked, this, &FormEditFormat::SaveAs);
    connect(CmdSend, &QPushButton::clicked, this, &FormEditFormat::Send);
    connect(CmdPrint, &QPushButton::clicked, this, &FormEditFormat::Print);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { WindowFrame::Close(this); });
    connect(Preview, &FormatPreviewPane::PictureDoubleClicked, this,
            [this](const QString& bitmap) { OpenPictureViewer(this, bitmap.toLocal8Bit().toStdString()); });
    resize(Displays::FromTwips(kDesignWidth), Displays::FromTwips(kDesignHeight));
    hide();
}

FormEditFormat::~FormEditFormat() = default;

std::unique_ptr<EditorScreen> FormEditFormat::Make(MainWindowSlots& main) {
    return std::make_unique<FormEditFormat>(main.GlobalSettings);
}

void FormEditFormat::Initialize_EditFormat(const std::string& pstTheFormatName,
                                           const std::string& pstFullFileNameHD, CSettings& pLocalSettings,
                                           int16_t piNetworkNumber, bool pbItsACustomizedData) {
    format_ = ClassFormatCommon();
    fileForm_.Forget();
    textRead_.reset();
    settings_ = &pLocalSettings;
    GlobalNetworkPrinter = piNetworkNumber;
    CheckFormatModified->setChecked(false);
    comm_ = &settings_->AffectAllValuesForComm(piNetworkNumber);
    format_.Initialize_All_Format(pstTheFormatName, pstFullFileNameHD, pbItsACustomizedData ? -1 : 0);
    // The printer font of the pane stays whatever the language's look.
    const QFont paneFont = RichText->font();
    Software::PrepareFormLook(this, std::string(), std::string());
    RichText->setFont(paneFont);
    caption(CheckEdit, 1417);
    caption(CheckPreview, 1420);
    caption(CmdRefreshPreview, 1324);
    const bool withFile = !pstFullFileNameHD.empty();
    caption(cmdSave, 1311);
    caption(CmdSend, 1313);
    cmdSave->setVisible(withFile);
    CmdSend->setVisible(!withFile);
    FullFileNameInfo->setText(withFile ? QString::fromLocal8Bit(pstFullFileNameHD.c_str())
                                       : AllTexts::ToDisplay(Displays::BuildWindowTitle("", "")));
    caption(cmdSaveas, 2590);
    caption(CmdPrint, 1302);
    caption(cmdCancel, 1305);
    FrameCmdPreview->hide();
    bEnablePreview = bEnableEdit = false;
    CheckEdit->setChecked(false);
    CheckPreview->setChecked(false);
    if (pbItsACustomizedData) {
        Preview->FrameCmd64_209->hide();
        bEnableEdit = true;
        CheckEdit->setChecked(true);
    } else {
        Preview->FrameCmd64_209->setVisible(withFile);
        if (withFile) Preview->SelectOption(1);
        Preview->stPrinterModel.clear();
        if (piNetworkNumber >= 1 && piNetworkNumber <= settings_->ThePrinterNetwork.Count())
            Preview->stPrinterModel = settings_->ThePrinterNetwork.Item(piNetworkNumber).stPrinterModel;
        std::string model = Preview->stPrinterModel;
        Preview->InitPrinterSizesWithModel(model, 0);
        if (AllObjects::IsAllowedForCurrentLevel("DataFormatsPreview", *settings_)) {
            bEnablePreview = true;
            CheckPreview->setChecked(true);
        }
        if (AllObjects::IsAllowedForCurrentLevel("DataFormatsEdit", *settings_)) {
            bEnableEdit = true;
            CheckEdit->setChecked(true);
        }
        FrameCmdPreview->setVisible(bEnableEdit && bEnablePreview);
    }
    Preview->hide();
    hide();
}

void FormEditFormat::Initialize_EditVariables(const std::string& pstFullFileNameHD, CSettings& pLocalSettings,
                                              int16_t piNetworkNumber) {
    std::string folder;
    std::string name;
    if (!pstFullFileNameHD.empty()) FileManagement::SplitFullFileName(pstFullFileNameHD, folder, name);
    Initialize_EditFormat(name, pstFullFileNameHD, pLocalSettings, piNetworkNumber, true);
}

void FormEditFormat::ManageThePreview(const std::string& lstFormatText) {
    // Customised data and variables are no formats: they never reach the preview.
    if (format_.GlobalItsACustomData) return;
    Preview->ManageThePreview(lstFormatText);
}

int16_t FormEditFormat::GetAndDisplayPreview(const std::string& pstFullFileNameSrc) {
    if (format_.GlobalItsACustomData) return 0;
    return Preview->GetAndDisplayPreview(pstFullFileNameSrc) ? 1000 : 0;
}

void FormEditFormat::ManageTheEdit(const std::string& lstFormatText) {
    textRead_ = lstFormatText;
    if (format_.PrepareTextToEdit(lstFormatText, 0)) {
        ChangeTheFormat();
        return;
    }
    textRead_.reset();
    Displays::ShowRemark(AllTexts::GetText(2504), "", "", "", "", "");
    ViewTheFormat();
}

void FormEditFormat::ChangeTheFormat() {
    if (format_.GlobalItsACustomData) CmdSend->hide();
    ShowText(format_.GlobalItsACustomData ? 2336 : 2306, true);
}

void FormEditFormat::ChangeTheVariables(int32_t pTypeVariable) {
    ChangeTheFormat();
    if (pTypeVariable == CollectionVariables::kMechanicalVariables)
        SetTitle(2365);
    else if (pTypeVariable == CollectionVariables::kSystemVariables)
        SetTitle(2366);
    if (format_.FullFileName.empty() && GlobalNetworkPrinter >= 1 &&
        GlobalNetworkPrinter <= settings_->ThePrinterNetwork.Count())
        FullFileNameInfo->setText(
            AllTexts::ToDisplay(settings_->ThePrinterNetwork.Item(GlobalNetworkPrinter).stPrinterName));
}

void FormEditFormat::ViewTheFormat() {
    if (!format_.GlobalItsACustomData) CmdRefreshPreview->hide();
    ShowText(format_.GlobalItsACustomData ? 2337 : 2309, false);
    cmdSave->hide();
    cmdSaveas->hide();
    CmdSend->hide();
}

void FormEditFormat::SetTitle(int titleText) {
    Title->setText(AllTexts::ToDisplay(AllTexts::GetText(titleText) + ": " + format_.FormatNameWithNoSpace));
    Title->setAccessibleName(Title->text());
    RichText->setAccessibleName(Title->text());
}

void FormEditFormat::ShowText(int titleText, bool editable) {
    SetTitle(titleText);
    loading_ = true;
    RichText->SetBytes(format_.FormatTextToEdit);
    loading_ = false;
    if (editable) RememberShownText();
    textRead_.reset();
    CheckFormatModified->setChecked(false);
    RichText->setReadOnly(!editable);
    setEnabled(true);
    show();
    DisplaySizeLine(editable);
    if (!isMinimized()) LoadPositions();
    ArrangePanes();
    RichText->setFocus();
    RichText->moveCursor(QTextCursor::Start);
}

void FormEditFormat::RememberShownText() {
    const std::string shown = RichText->Bytes();
    if (textRead_) {
        fileForm_.Remember(*textRead_, shown);
        return;
    }
    // The variables road converts the file's text before the editor sees it: the file is taken
    // as the text read only when it gives exactly the form shown.
    if (fileForm_.Known() || format_.FullFileName.empty() ||
        format_.FormatTextState != ClassFormatCommon::kEditableForm)
        return;
    std::string bytes;
    if (!FileManagement::FileExists(format_.FullFileName)) return;
    {
        ErrorMng::FailureScope quiet;
        if (!FileManagement::ReadWholeFile(format_.FullFileName, bytes)) return;
    }
    ClassFormatCommon fromFile;
    fromFile.Initialize_All_Format(format_.FormatName, format_.FullFileName,
                                   format_.GlobalItsACustomData ? -1 : 0);
    if (fromFile.PrepareTextToEdit(bytes, 0) && fromFile.FormatTextToEdit == shown)
        fileForm_.Remember(bytes, shown);
}

void FormEditFormat::DisplaySizeLine(bool withPrintArea) {
    const std::string bytes = RichText->Bytes();
    Preview->SetTextLength(static_cast<int64_t>(bytes.size()));
    Preview->DisplayFormatSizes(withPrintArea);
}

void FormEditFormat::ArrangePanes() {
    const bool edit = CheckEdit->isChecked();
    const bool preview = CheckPreview->isChecked() && bEnablePreview;
    if (edit || preview) {
        RichText->setVisible(edit);
        Preview->setVisible(preview);
    }
    CheckEdit->setEnabled(!(edit && !CheckPreview->isChecked()));
    CheckPreview->setEnabled(CheckEdit->isChecked());
    FullFileNameInfo->setVisible(!FullFileNameInfo->text().isEmpty());
    if (Preview->isVisible()) Preview->ArrangeDisplayPreview();
    TipDisplayImage();
    if (iSavePositions) SavePositions();
}

void FormEditFormat::PaneChoiceClicked() {
    ArrangePanes();
}

void FormEditFormat::TipDisplayImage() {
    Preview->TipDisplayImage();
}

void FormEditFormat::SavePositions() {
    // The frame is what the user moves and sizes.
    QWidget* frame = WindowFrame::Of(this);
    AppSettings::SaveBatch batch;
    if (!frame->isMaximized() && !frame->isMinimized())
        ScreenPlacement::Save(frame, kPlacementSection, "Left", "Top", "Width", "Height");
    const int state = frame->isMinimized() ? 1 : frame->isMaximized() ? 2 : 0;
    AppSettings::SaveSetting(kPlacementSection, "WindowState", platform::toDecimal(state));
}

void FormEditFormat::LoadPositions() {
    iSavePositions = false;
    QWidget* frame = WindowFrame::Of(this);
    if (!sized_) {
        // Where nothing is stored yet, the editor opens at its design size.
        sized_ = true;
        frame->resize(Displays::FromTwips(kDesignWidth), Displays::FromTwips(kDesignHeight));
    }
    ScreenPlacement::Load(frame, kPlacementSection, "Left", "Top", "Width", "Height");
    const auto state = platform::parseInteger(AppSettings::GetSetting(kPlacementSection, "WindowState", ""));
    if (state && *state == 2) frame->showMaximized();
    iSavePositions = true;
}

void FormEditFormat::closeEvent(QCloseEvent* event) {
    if (CheckFormatModified->isChecked() && !closeConfirmed_ &&
        !Displays::AskYesNo(AllTexts::GetText(2508), AllTexts::GetText(2468))) {
        event->ignore();
        return;
    }
    SavePositions();
    QWidget::closeEvent(event);
}

void FormEditFormat::CloseConfirmed() {
    closeConfirmed_ = true;
    WindowFrame::Close(this);
}
