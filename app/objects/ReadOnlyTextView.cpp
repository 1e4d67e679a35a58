/*
 * Fills one read-only text box and a size label from two sources. Format and variables text passes
 * through format_, which prepares it before Show displays it; an object file is read from file_
 * and has its control codes spelled out first. Both ways end in Show, which also uses name_, so an
 * initialize call has to come before any view call.
 */
#include "app/objects/ReadOnlyTextView.h"

#include "app/core/AllTexts.h"
#include "app/core/FileManagement.h"
#include "app/core/Software.h"
#include "app/link/CollectionVariables.h"
#include "app/objects/ClassFormatCommonRules.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

ReadOnlyTextView::ReadOnlyTextView(QWidget* parent) : QWidget(parent) {
    setObjectName("ReadOnlyTextView");
    auto* layout = new QVBoxLayout(this); // owned by the window
    TextView = new QPlainTextEdit(this);
    TextView->setObjectName("TextView");
    TextView->setReadOnly(true);
    TextView->setLineWrapMode(QPlainTextEdit::NoWrap);
    SizeLabel = new QLabel(this);
    SizeLabel->setObjectName("SizeLabel");
    layout->addWidget(TextView);
    layout->addWidget(SizeLabel);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(640, 480);
}

std::unique_ptr<EditorScreen> ReadOnlyTextView::Make(MainWindowSlots&) {
    return std::make_unique<ReadOnlyTextView>();
}

void ReadOnlyTextView::Show(const std::string& title, const std::string& text) {
    Software::PrepareFormLook(this, title, name_);
    TextView->setPlainText(AllTexts::ToDisplay(text));
    TextView->setAccessibleName(AllTexts::ToDisplay(title));
    // The size counts the bytes of the text as passed in, before ToDisplay converts it, so it can
    // differ from the number of characters seen.
    SizeLabel->setText(AllTexts::ToDisplay(std::to_string(text.size()) + " " + AllTexts::GetText(353)));
}

void ReadOnlyTextView::Initialize_EditFormat(const std::string& formatName, const std::string& formatFile,
                                             CSettings&, int16_t, bool pbItsACustomizedData) {
    name_ = formatName;
    file_ = formatFile;
    // The customized flag is passed on as -1 for true and 0 for false. ViewTheFormat later picks
    // its title from the format's own custom data flag.
    format_.Initialize_All_Format(formatName, formatFile, pbItsACustomizedData ? -1 : 0);
}

void ReadOnlyTextView::Initialize_EditVariables(const std::string& variablesFile, CSettings& settings,
                                                int16_t printerNumber) {
    // The name is what follows the last slash: "a/b/vars.txt" gives "vars.txt". Without a slash
    // the whole text is the name, and an empty path gives an empty name.
    const std::size_t slash = variablesFile.find_last_of('/');
    const std::string name = variablesFile.empty() ? std::string()
                                                   : variablesFile.substr(slash == std::string::npos ? 0 : slash + 1);
    Initialize_EditFormat(name, variablesFile, settings, printerNumber, true);
}

void ReadOnlyTextView::ManageTheEdit(const std::string& text) {
    format_.PrepareTextToEdit(text, 0);
    ViewTheFormat();
}

void ReadOnlyTextView::ChangeTheVariables(int32_t variableKind) {
    const int title = variableKind == CollectionVariables::kMechanicalVariables ? 2365 : 2366;
    Show(AllTexts::GetText(title), format_.FormatTextToEdit);
}

void ReadOnlyTextView::ViewTheFormat() {
    Show(AllTexts::GetText(format_.GlobalItsACustomData ? 2337 : 2309), format_.FormatTextToEdit);
}

void ReadOnlyTextView::Initialize(const std::string& name, const std::string& file) {
    name_ = name;
    file_ = file;
}

void ReadOnlyTextView::ViewTheFont() {
    std::string bytes;
    // When the file cannot be read, the window keeps what it showed before.
    if (!FileManagement::ReadWholeFile(file_, bytes)) return;
    // Every control code is shown by its name, so nothing of the file is hidden.
    ClassFormatCommon names;
    names.Initialize_All_Format("", "", 0);
    const std::size_t dot = file_.find_last_of('.');
    const std::string kind = dot == std::string::npos ? std::string() : file_.substr(dot);
    // The marker stays and a real line break is added after it, so the text breaks where the file
    // does.
    const std::string shown = FormatTextRules::MultiReplace(std::vector<std::pair<std::string, std::string>>{{"{LF}", "{LF}\n"}})
                                  .Apply(names.Transform_Text_WithSpecialCodes(-1, 0, bytes));
    Show(kind, shown);
    // Show has just counted the expanded text, so the label is set again from the raw bytes. A
    // file holding A and a line feed shows as six characters but counts as 2.
    SizeLabel->setText(AllTexts::ToDisplay(std::to_string(bytes.size()) + " " + AllTexts::GetText(353)));
}
