/*
 * Builds a fixed-size dialog by hand-placed rectangles, fills it from a font, and writes the
 * user's entries back into that same font. Initialise must run first, since it stores the pointer
 * the other methods work through; EnableChangeNumbers may follow to open the boxes for typing, and
 * ShowModal then blocks until the dialog closes. The font is changed only in CmdYES_Click, after
 * the entries pass their checks. DisplayConfirmed tells the caller which way the dialog was left.
 */
#include "app/objects/FontSFP.h"

#include "app/core/AllTexts.h"
#include "app/core/Displays.h"
#include "app/core/FileManagement.h"
#include "app/core/Software.h"
#include "app/core/TextFunctions.h"
#include "app/objects/ClassFont.h"
#include "app/objects/ObjectSteps.h"

#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

QRect twips(int left, int top, int width, int height) {
    return QRect(Displays::FromTwips(left), Displays::FromTwips(top), Displays::FromTwips(width),
                 Displays::FromTwips(height));
}

// The rectangle is relative to the parent, not to the dialog: a box at left 3120 inside a frame at
// left 120 stands 3240 twips from the dialog's edge.
template <typename Widget> Widget* make(QWidget* parent, const char* name, QRect place) {
    auto* w = new Widget(parent); // owned by its parent
    w->setObjectName(name);
    w->setGeometry(place);
    return w;
}

// Callers pass the horizontal alignment only; vertical centring is added here.
QLabel* label(QWidget* parent, const char* name, QRect place, Qt::Alignment align) {
    QLabel* l = make<QLabel>(parent, name, place);
    l->setAlignment(align | Qt::AlignVCenter);
    l->setFont(QFont("Arial", 10));
    return l;
}

} // namespace

FontSFP::FontSFP(QWidget* parent) : QDialog(parent) {
    setObjectName("FontSFP");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // No layout manager is used, so the size is fixed and the parts must fit by their numbers: the
    // last frame ends at 3240 + 735 = 3975, the buttons run from 4200 to 4815, and the height is
    // 4860.
    setFixedSize(Displays::FromTwips(7125), Displays::FromTwips(4860));
    setModal(true);

    Title = make<QPlainTextEdit>(this, "Title", twips(120, 120, 6852, 735));
    Title->setReadOnly(true);
    Title->setEnabled(false);
    Title->setFont(QFont("Arial", 20));

    FrameCodes = make<QGroupBox>(this, "FrameCodes", twips(120, 960, 6855, 735));
    LabelIdentifier = label(FrameCodes, "LabelIdentifier", twips(840, 240, 1935, 255), Qt::AlignRight);
    IdentifierFont = make<QLineEdit>(FrameCodes, "IdentifierFont", twips(3120, 240, 3135, 330));
    IdentifierFont->setFont(QFont("Arial", 10));
    LabelIdentifier->setBuddy(IdentifierFont);

    FrameFile = make<QGroupBox>(this, "FrameFile", twips(120, 1800, 6855, 1335));
    FullFileName = label(FrameFile, "FullFileName", twips(240, 360, 6255, 255), Qt::AlignHCenter);
    FileSize = label(FrameFile, "FileSize", twips(240, 840, 6255, 255), Qt::AlignHCenter);

    FrameNumbers = make<QGroupBox>(this, "FrameNumbers", twips(120, 3240, 6855, 735));
    CheckVector = make<QCheckBox>(FrameNumbers, "CheckVector", twips(480, 240, 1575, 255));
    LabelHeight = label(FrameNumbers, "LabelHeight", twips(3360, 240, 1455, 255), Qt::AlignRight);
    HeightFont = make<QLineEdit>(FrameNumbers, "HeightFont", twips(5040, 240, 615, 330));
    LabelHeight->setBuddy(HeightFont);

    CmdYES = make<QPushButton>(this, "CmdYES", twips(960, 4200, 1935, 615));
    CmdYES->setFont(QFont("Arial", 12));
    CmdYES->setDefault(true);
    CmdNO = make<QPushButton>(this, "CmdNO", twips(3960, 4200, 1935, 615));
    CmdNO->setFont(QFont("Arial", 12));
    ImageEntreprise = label(this, "ImageEntreprise", twips(6480, 4200, 600, 615), Qt::AlignHCenter);
    ImageEntreprise->setScaledContents(true);

    connect(CmdYES, &QPushButton::clicked, this, &FontSFP::CmdYES_Click);
    connect(CmdNO, &QPushButton::clicked, this, &FontSFP::CmdNO_Click);
    // Esc and the window's own close button reject: nothing is confirmed.
    Software::PrepareFormLook(this, "", "");
}

// Can be called again for another font: it overwrites the stored pointer, clears the earlier
// answer and disables the frames again. The font must outlive the dialog's use, as CmdYES_Click
// writes to it.
void FontSFP::Initialise(ClassFont& pcFont) {
    GlobcFont = &pcFont;
    DisplayConfirmed = false;
    const int kind = pcFont.IsItASFP() ? 2312 : 2347;
    Title->setPlainText(AllTexts::ToDisplay(AllTexts::GetText(kind) + ": " + pcFont.FontNameWithNoSpace));
    LabelIdentifier->setText(AllTexts::ToDisplay(AllTexts::GetText(1904) + " " + ": "));
    LabelHeight->setText(AllTexts::ToDisplay(AllTexts::GetText(1602) + " " + ": "));
    CheckVector->setText(AllTexts::GetQText(1907));
    IdentifierFont->setAccessibleName(AllTexts::GetQText(1904));
    HeightFont->setAccessibleName(AllTexts::GetQText(1602));
    CmdYES->setText(AllTexts::GetQText(304));
    CmdNO->setText(AllTexts::GetQText(303));
    FrameFile->setTitle(AllTexts::GetQText(1300));
    // Disabling a group box disables the widgets inside it, so the boxes need no call of their
    // own.
    for (QWidget* frame : {static_cast<QWidget*>(FrameCodes), static_cast<QWidget*>(FrameNumbers),
                           static_cast<QWidget*>(FrameFile)})
        frame->setEnabled(false);
    IdentifierFont->setText(AllTexts::ToDisplay(pcFont.FontNameWithNoSpace));
    FullFileName->setText(AllTexts::ToDisplay(pcFont.FullFileName));
    HeightFont->setText(AllTexts::ToDisplay(pcFont.FontHeitghOn2));
    int64_t length = 0;
    // Without a path there is no file to measure, and the size label keeps the text it had.
    if (!pcFont.FullFileName.empty()) FileSize->setText(AllTexts::ToDisplay(FileManagement::GetFileSizeText(length, pcFont.FullFileName)));
    // A height of zero is what marks the box; CmdYES_Click stores that same zero for a font that
    // is not a soft font.
    CheckVector->setChecked(ObjectSteps::NumericValue(pcFont.FontHeitghOn2) == 0);
    // The check box shows a fact of the font; it is never edited.
    CheckVector->setAttribute(Qt::WA_TransparentForMouseEvents);
    CheckVector->setFocusPolicy(Qt::NoFocus);
}

// Call it after Initialise, which would disable the frames again and which supplies the font; with
// no font set, the height stays closed.
void FontSFP::EnableChangeNumbers() {
    FrameCodes->setEnabled(true);
    IdentifierFont->setEnabled(true);
    const bool softFont = GlobcFont && GlobcFont->IsItASFP();
    FrameNumbers->setEnabled(softFont);
    HeightFont->setEnabled(softFont);
    LabelHeight->setVisible(true);
    // Enabling the frame would enable the check box with it, so it is disabled on its own.
    CheckVector->setEnabled(false);
}

void FontSFP::ShowModal() {
    exec();
}

void FontSFP::FocusAtStart(QLineEdit* box) {
    box->setFocus();
    box->setCursorPosition(0);
}

// Checks everything before it writes anything, so a refused entry leaves the font untouched and
// the dialog open with the caret in the box at fault.
void FontSFP::CmdYES_Click() {
    if (!GlobcFont) return;
    const std::string id = AllTexts::FromDisplay(IdentifierFont->text());
    // The size counts the bytes of the converted text, and exactly 10 still passes.
    if (id.size() > 10) {
        FocusAtStart(IdentifierFont);
        return;
    }
    // Stays 0 when the font is not a soft font, whose height box is neither read nor checked.
    int32_t h = 0;
    if (GlobcFont->IsItASFP()) {
        h = ObjectSteps::NumericValue(AllTexts::FromDisplay(HeightFont->text()));
        if (h < 1 || h > 99) {
            FocusAtStart(HeightFont);
            return;
        }
    }
    GlobcFont->FontNameOn10 = TextFunctions::PadText(id, 10, " ", false);
    // Always two digits: 7 gives "07" because 7 / 10 is 0, and 42 gives "42". The limit of 99
    // above keeps the tens within one digit.
    GlobcFont->FontHeitghOn2 = std::string(1, static_cast<char>('0' + h / 10)) + static_cast<char>('0' + h % 10);
    DisplayConfirmed = true;
    accept();
}

void FontSFP::CmdNO_Click() {
    DisplayConfirmed = false;
    reject();
}
