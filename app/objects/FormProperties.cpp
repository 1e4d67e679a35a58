/*
 * Shows a read-only box whose title, rows and frame sizes depend on the kind of item. The
 * constructor builds all the rows, one of the Initialize methods picks the title and hides what
 * does not apply, the setters fill in text, and ShowModal blocks until the box is closed.
 * ShowObject and ShowStoreItem run that whole sequence on a local box, so their callers hold no
 * dialog. Nothing is handed back except the result of InitializePropertiesInformation, which says
 * whether there is something to show.
 */
#include "app/objects/FormProperties.h"

#include "app/core/AllTexts.h"
#include "app/core/Displays.h"
#include "app/core/FileManagement.h"
#include "app/core/Software.h"
#include "app/core/TextFunctions.h"
#include "app/link/ClassVariable.h"
#include "app/objects/ClassPrinterMemory.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

namespace {

QRect twips(int left, int top, int width, int height) {
    return QRect(Displays::FromTwips(left), Displays::FromTwips(top), Displays::FromTwips(width),
                 Displays::FromTwips(height));
}

QLabel* label(QWidget* parent, const char* name, QRect place, Qt::Alignment align) {
    auto* l = new QLabel(parent); // owned by its parent
    l->setObjectName(name);
    l->setGeometry(place);
    l->setAlignment(align | Qt::AlignVCenter);
    l->setFont(QFont("Arial", 10));
    return l;
}

// One row per known kind: the exact text to match, the number of the title text, and whether the
// version row is shown.
struct Layout {
    const char* kind;
    int title;
    bool version;
};

// Only ".HEX" shows a version. A new kind needs a row here to get a title of its own; otherwise
// Initialize shows the kind's text as the title.
const Layout kLayouts[] = {
    {".HEX", 2342, true},  {".TTF_SFP", 2356, false}, {".FRM", 2344, false},       {".CTM", 2345, false},
    {".VAR", 2343, false}, {"*.*", 2353, false},      {"Esc_ZX.Req", 2351, false}, {"Esc_ZY.Req", 2352, false},
};

} // namespace

// Places every row as for a file on disk; the Initialize methods then hide rows or resize the
// frame from this starting state.
FormProperties::FormProperties(QWidget* parent) : QDialog(parent) {
    setObjectName("FormProperties");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Displays::FromTwips(7170), Displays::FromTwips(5070));
    setModal(true);

    Title = new QPlainTextEdit(this);
    Title->setObjectName("Title");
    Title->setGeometry(twips(120, 0, 6852, 735));
    Title->setReadOnly(true);
    Title->setEnabled(false);
    Title->setFont(QFont("Arial", 20));
    Title->setBackgroundRole(QPalette::Button);

    FrameFile = new QGroupBox(this);
    FrameFile->setObjectName("FrameFile");
    FrameFile->setGeometry(twips(120, 840, 6855, 2235));
    TextFullFileName = label(FrameFile, "TextFullFileName", twips(105, 240, 6630, 825), Qt::AlignLeft);
    TextFullFileName->setWordWrap(true);
    TextStringSize = label(FrameFile, "TextStringSize", twips(240, 1290, 6255, 705), Qt::AlignHCenter);

    FrameNumbers = new QGroupBox(this);
    FrameNumbers->setObjectName("FrameNumbers");
    FrameNumbers->setGeometry(twips(120, 3150, 6855, 1155));
    LabelVersion = label(FrameNumbers, "LabelVersion", twips(360, 270, 3135, 255), Qt::AlignRight);
    TextStringVersion = label(FrameNumbers, "TextStringVersion", twips(3720, 270, 2925, 255), Qt::AlignLeft);
    LabelDate = label(FrameNumbers, "LabelDate", twips(360, 750, 3135, 255), Qt::AlignRight);
    TextStringDateTime = label(FrameNumbers, "TextStringDateTime", twips(3720, 750, 2955, 255), Qt::AlignLeft);

    CmdYES = new QPushButton(this);
    CmdYES->setObjectName("CmdYES");
    CmdYES->setGeometry(twips(3030, 4380, 855, 660));
    CmdYES->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    CmdYES->setDefault(true);
    CmdYES->setAutoDefault(true);
    // The only button just closes the box, as there is no choice to report.
    connect(CmdYES, &QPushButton::clicked, this, &QDialog::accept);

    ImageEntreprise = new QLabel(this);
    ImageEntreprise->setObjectName("ImageEntreprise");
    ImageEntreprise->setGeometry(twips(6480, 4440, 600, 615));
    ImageEntreprise->setScaledContents(true);

    // The form's load step.
    Software::PrepareFormLook(this, "", "");
    // A default title for the frame: InitializeProperties and InitializePropertiesInformation
    // replace it, while Initialize alone keeps it.
    FrameFile->setTitle(AllTexts::GetQText(1300));
    LabelVersion->setText(AllTexts::ToDisplay(AllTexts::GetText(511) + ": "));
    LabelDate->setText(AllTexts::ToDisplay(AllTexts::GetText(1650) + ": "));
    FrameNumbers->setEnabled(false);
    // The picture button's name is its tooltip, the OK text of the boxes.
    CmdYES->setToolTip(AllTexts::GetQText(304));
    CmdYES->setAccessibleName(CmdYES->toolTip());
}

// Sets the title and the version row only; an unlisted kind leaves that row's visibility as it
// was.
void FormProperties::Initialize(const std::string& pstTypeFrom_AllObjects) {
    for (const Layout& layout : kLayouts) {
        // One side is a std::string, so this compares the characters and not the pointers.
        if (pstTypeFrom_AllObjects != layout.kind) continue;
        Title->setPlainText(AllTexts::GetQText(layout.title));
        LabelVersion->setVisible(layout.version);
        TextStringVersion->setVisible(layout.version);
        return;
    }
    Title->setPlainText(AllTexts::ToDisplay(pstTypeFrom_AllObjects));
}

void FormProperties::InitializeProperties(const std::string& pstTypeFrom_AllObjects, const std::string& pstInfo,
                                          const std::string& pstInfo2) {
    Initialize(pstTypeFrom_AllObjects);
    SetFullFileName(pstInfo);
    FrameFile->setTitle(AllTexts::GetQText(2153));
    // The size row is hidden first and comes back only if there is a second text, so a reused box
    // does not keep showing an old size.
    TextStringSize->setVisible(false);
    FrameNumbers->setVisible(false);
    if (!pstInfo2.empty()) {
        SetSize(pstInfo2);
        TextStringSize->setVisible(true);
    }
}

// Rearranges the box before it looks the variable up, so on false the frame has already been
// resized and retitled but holds no description.
bool FormProperties::InitializePropertiesInformation(const std::string& pstTypeFrom_AllObjects,
                                                     const std::string& pstInfo, const std::string&) {
    Initialize(pstTypeFrom_AllObjects);
    // The file frame grows down to just above the OK button.
    const QRect frame = FrameFile->geometry();
    // In twips: the button's top 4380, less the frame's top 840, less a gap of 150, gives 3390 in
    // place of the original 2235.
    const int height = CmdYES->geometry().top() - frame.top() - Displays::FromTwips(150);
    FrameFile->setGeometry(frame.left(), frame.top(), frame.width(), height);
    const QRect text = TextFullFileName->geometry();
    // The label is measured inside the frame: 3390 - 840 = 2550 high from top 240, so it ends at
    // 2790, within the frame's 3390.
    TextFullFileName->setGeometry(text.left(), text.top(), text.width(), height - frame.top());
    FrameNumbers->setVisible(false);
    TextStringSize->setVisible(false);

    // For "NAME: value" this gives "NAME", which serves both as the frame's title and as the key
    // of the lookup.
    const std::string name = TextFunctions::TextBefore(pstInfo, ":");
    FrameFile->setTitle(AllTexts::ToDisplay(name));
    ClassVariable variable;
    const std::string description = variable.GetInformation(name);
    if (description.empty()) return false;
    SetFullFileName(description);
    TextFullFileName->setVisible(true);
    return true;
}

// Like the other setters, this changes the text and not the visibility: a row hidden by an
// Initialize method stays hidden when it is given text.
void FormProperties::SetFullFileName(const std::string& text) {
    TextFullFileName->setText(AllTexts::ToDisplay(text));
}
void FormProperties::SetSize(const std::string& text) {
    TextStringSize->setText(AllTexts::ToDisplay(text));
}
void FormProperties::SetVersion(const std::string& text) {
    TextStringVersion->setText(AllTexts::ToDisplay(text));
}
void FormProperties::SetDateTime(const std::string& text) {
    TextStringDateTime->setText(AllTexts::ToDisplay(text));
}

void FormProperties::ShowModal() {
    exec();
}

// The local box lives until ShowModal returns, that is, until the user has closed it.
void FormProperties::ShowStoreItem(const std::string& kind, const std::string& text1, const std::string& text2) {
    FormProperties box;
    box.InitializeProperties(kind, text1, text2);
    box.ShowModal();
}

// Hands over a static function, so no box exists until the opener is called and no object has to
// be kept alive for it.
void FormProperties::InstallAsStoreOpener() {
    StoreProperties::SetOpener(&FormProperties::ShowStoreItem);
}

void FormProperties::ShowObject(const std::string& kind, bool fromPrinter, const std::string& nameOnPrinter,
                                const std::string& file, int64_t size) {
    FormProperties box;
    box.Initialize(kind);
    if (fromPrinter) {
        box.SetFullFileName(nameOnPrinter);
        // Hides the version and date rows together, since both lie in this frame.
        box.FrameNumbers->setVisible(false);
        Software::PrepareFormLook(&box, "", "");
    } else {
        box.FrameNumbers->setVisible(true);
        box.SetFullFileName(file);
        // The call fills four texts, of which only the modification date is shown.
        std::string created, accessed, modified, attribute;
        FileManagement::GetFileDateAndAttribute(file, created, accessed, modified, attribute);
        box.SetDateTime(modified);
    }
    // Set after the branch because the size comes from the caller in both cases, not from the
    // file.
    box.SetSize(FileManagement::GetFileSizeText(size, ""));
    box.ShowModal();
}
