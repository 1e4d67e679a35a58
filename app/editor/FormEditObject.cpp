/*
 * Displays the raw bytes of one font or graphic file in a read-only window, with its title, path
 * and size. The constructor builds the widgets and leaves the window hidden. Initialize records
 * the file in cGlobalObject and sets the title; ViewTheFont then reads the path from that object
 * and shows the window, so Initialize must come first. The frame's position and size are written
 * at each close and read back at the next showing.
 */
#include "app/editor/FormEditObject.h"

#include "app/core/AllTexts.h"
#include "app/core/AppSettings.h"
#include "app/core/Displays.h"
#include "app/core/ErrorMng.h"
#include "app/core/FileManagement.h"
#include "app/core/FormEditFormatText.h"
#include "app/core/Software.h"
#include "app/core/WindowFrame.h"
#include "app/objects/ScreenPlacement.h"
#include "platform/CodePage.h"

#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {

// The line is flat and read-only rather than disabled, so its text can still be selected and
// copied.
QLineEdit* infoLine(QWidget* parent, const char* name) {
    auto* line = new QLineEdit(parent); // owned by the window
    line->setObjectName(name);
    line->setReadOnly(true);
    line->setFrame(false);
    return line;
}

} // namespace

FormEditObject::FormEditObject(QWidget* parent) : QWidget(parent) {
    setObjectName(kPlacementSection);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);

    Title = infoLine(this, "Title");
    Title->setAlignment(Qt::AlignCenter);
    QFont titleFont("Arial");
    titleFont.setPointSizeF(20.25);
    Title->setFont(titleFont);
    FullFileNameInfo = infoLine(this, "FullFileNameInfo");
    RichText = new QPlainTextEdit(this);
    RichText->setObjectName("RichText");
    QFont printerFont("HRZ TVL");
    printerFont.setBold(true);
    RichText->setFont(printerFont);
    RichText->setReadOnly(true);
    RichText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Command text may run on for long stretches without a space, so lines break at any character
    // and stay within the pane's width.
    RichText->setWordWrapMode(QTextOption::WrapAnywhere);
    TxtProperties = infoLine(this, "TxtProperties");
    cmdCancel = new QPushButton(this);
    cmdCancel->setObjectName("cmdCancel");
    cmdCancel->setDefault(true);
    cmdCancel->setShortcut(Qt::Key_Escape);
    ImageEntreprise = new QLabel(this);
    ImageEntreprise->setObjectName("ImageEntreprise");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Title);
    layout->addWidget(FullFileNameInfo);
    layout->addWidget(RichText, 1);
    layout->addWidget(TxtProperties);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(5);
    bottom->addWidget(cmdCancel);
    bottom->addStretch(1);
    bottom->addWidget(ImageEntreprise);
    layout->addLayout(bottom);

    connect(cmdCancel, &QPushButton::clicked, this, [this] { WindowFrame::Close(this); });
    Software::PrepareFormLook(this, std::string(), std::string());
    resize(kDefaultWidth, kDefaultHeight);
    hide();
}

FormEditObject::~FormEditObject() = default;

// The viewer takes nothing from the main window; the parameter is there for the common form of the
// openers.
std::unique_ptr<EditorScreen> FormEditObject::Make(MainWindowSlots&) {
    return std::make_unique<FormEditObject>();
}

void FormEditObject::Initialize(const std::string& pstTheName, const std::string& pstFullFileName) {
    // Starting from a fresh object keeps values of a previously viewed file from showing through.
    cGlobalObject = ClassFont();
    cGlobalObject.Initialize_All_Font(pstTheName, std::string(), pstFullFileName, 0);
    // The kind is read from the path as written: a lower-case extension names no kind.
    int titleText = 0;
    // The font extensions are tested before .VAR, so a path holding both gets title 2313. For
    // example ARIAL.TTF gives 2313 and LOGO.VAR gives 2325.
    if (pstFullFileName.find(".SFP") != std::string::npos ||
        pstFullFileName.find(".TTF_SFP") != std::string::npos ||
        pstFullFileName.find(".TTF") != std::string::npos)
        titleText = 2313;
    else if (pstFullFileName.find(".VAR") != std::string::npos)
        titleText = 2325;
    // With no known extension the title stays as it was; ViewTheFont names the pane by the path
    // when the title is empty.
    if (titleText != 0) {
        const std::string title = AllTexts::GetText(titleText) + ": " + cGlobalObject.FontNameWithNoSpace;
        Title->setText(AllTexts::ToDisplay(title));
    }
    cmdCancel->setText(AllTexts::GetQText(1305));
    cmdCancel->setAccessibleName(cmdCancel->text());
}

void FormEditObject::ViewTheFont() {
    try {
        const std::string& path = cGlobalObject.FullFileName;
        // An unreadable file shows an empty pane; the reading of its length below says why.
        std::string bytes;
        QFile file(QString::fromLocal8Bit(path.c_str()));
        if (file.open(QIODevice::ReadOnly)) bytes = file.readAll().toStdString();
        RichText->setPlainText(FormEditText::BytesWithControlPictures(bytes));
        RichText->setAccessibleName(Title->text().isEmpty() ? AllTexts::ToDisplay(path) : Title->text());
        FullFileNameInfo->setText(QString::fromLocal8Bit(path.c_str()));
        // One reading of the length, so a missing file gives its message once.
        const int64_t length = FileManagement::GetFileLength(path);
        // The first figure counts in thousands, not in 1024s: a file of 12340 bytes shows 12.34,
        // followed by the exact 12340 in brackets.
        const std::string sizeK = QString::number(static_cast<double>(length) / 1000.0, 'f', 2).toStdString();
        TxtProperties->setText(AllTexts::ToDisplay(sizeK + " " + AllTexts::GetText(352) + "(" +
                                                   platform::toDecimal(length) + " " +
                                                   AllTexts::GetText(353) + ")"));
        setEnabled(true);
        show();
        // The stored place is applied only to a frame in its normal state, so a maximised or
        // minimised viewer is not disturbed when it shows another file.
        if (!WindowFrame::Of(this)->isMaximized() && !WindowFrame::Of(this)->isMinimized()) LoadPlacement();
        RichText->setFocus();
        RichText->moveCursor(QTextCursor::Start);
    } catch (const std::exception& e) {
        ErrorMng::TrapException(e);
        ErrorMng::ReportError("32000", "", "");
    }
}

void FormEditObject::closeEvent(QCloseEvent* event) {
    SavePlacement();
    QWidget::closeEvent(event);
}

void FormEditObject::SavePlacement() {
    // The frame is what the user moves and sizes; a maximised one keeps its normal place.
    QWidget* frame = WindowFrame::Of(this);
    // Qt gives no valid normal geometry for a widget that is not a top-level window; the current
    // geometry serves then.
    const QRect area = frame->normalGeometry().isValid() ? frame->normalGeometry() : frame->geometry();
    // The batch lives to the end of the method, so the four writes fall inside it.
    AppSettings::SaveBatch batch;
    ScreenPlacement::WriteTwips(kPlacementSection, "Left", Displays::ToTwips(area.x()));
    ScreenPlacement::WriteTwips(kPlacementSection, "Top", Displays::ToTwips(area.y()));
    ScreenPlacement::WriteTwips(kPlacementSection, "Width", Displays::ToTwips(area.width()));
    ScreenPlacement::WriteTwips(kPlacementSection, "Height", Displays::ToTwips(area.height()));
}

void FormEditObject::LoadPlacement() {
    QWidget* frame = WindowFrame::Of(this);
    // The default size is set once per window. On later calls the size the user gave remains
    // unless a stored one replaces it.
    if (!sized_) {
        // Where nothing is stored yet, the viewer opens at its own size.
        sized_ = true;
        frame->resize(kDefaultWidth, kDefaultHeight);
    }
    // These key names must stay the same as the ones SavePlacement writes.
    ScreenPlacement::Load(frame, kPlacementSection, "Left", "Top", "Width", "Height");
}
