/*
 * Builds the widget groups that small modal windows share and gives the widgets fixed object
 * names. New widgets become children of the window or frame, so Qt deletes them with it, and the
 * returned plain pointers must not be deleted separately. The caller still places the pieces in
 * its own layout and sets their texts.
 */
#include "app/core/DialogParts.h"

#include "app/core/AllTexts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace DialogParts {

QLabel* NewTitle(QWidget* window) {
    auto* title = new QLabel(window); // owned by the window
    title->setObjectName("Title");
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    QFont large = title->font();
    // Scales the font the label has at this moment, so 9 points become 13.5.
    large.setPointSizeF(large.pointSizeF() * 1.5);
    large.setBold(true);
    title->setFont(large);
    return title;
}

PrinterHeading NewPrinterHeading(QWidget* window) {
    QLabel* title = NewTitle(window);
    auto* printerName = new QLineEdit(window); // owned by the window
    printerName->setObjectName("TextPrinterName");
    printerName->setReadOnly(true);
    auto* identifier = new QLabel(window);
    identifier->setObjectName("LabelIdentifier");
    return {title, printerName, identifier};
}

FolderBox NewFolderBox(QWidget* window) {
    FolderBox box{};
    box.Frame = new QGroupBox(window); // owned by the window
    box.Frame->setObjectName("FrameDirectory");
    box.Directory = new QLineEdit(box.Frame);
    box.Directory->setObjectName("TextDirectory");
    box.Directory->setEnabled(false);
    box.Browse = new QPushButton(box.Frame);
    box.Browse->setObjectName("CommandBrowse");
    auto* row = new QHBoxLayout(box.Frame);
    // The stretch factor gives spare width to the folder field, while the button keeps its size.
    row->addWidget(box.Directory, 1);
    row->addWidget(box.Browse);
    return box;
}

QHBoxLayout* NewButtonRow(QLabel* logo, std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout; // owned by the layout it is added to
    row->addWidget(logo);
    // Takes up the spare width between the logo and the buttons, which pushes the buttons to the
    // right edge.
    row->addStretch();
    for (QPushButton* button : buttons)
        row->addWidget(button);
    return row;
}

void Caption(QAbstractButton* button, int text) {
    button->setText(AllTexts::GetQText(text));
    // Has to follow setText, because it copies the caption just set.
    button->setAccessibleName(button->text());
}

} // namespace DialogParts
