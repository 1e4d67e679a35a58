// Pieces several small modal windows build the same way: the large heading, the folder box with
// its browse button, the bottom row of logo and buttons, and captions from the language texts.
#pragma once

#include <initializer_list>

class QAbstractButton;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace DialogParts {

// The heading ("Title"): centred, wrapped, bold and half as large again as the window's font.
QLabel* NewTitle(QWidget* window);

// The heading of a window about one printer's image: the heading ("Title"), the printer's name
// below it ("TextPrinterName", read-only) and the label of the identifier field that follows
// ("LabelIdentifier"; the caller makes the field and sets the label's buddy).
struct PrinterHeading {
    QLabel* Title;
    QLineEdit* PrinterName;
    QLabel* Identifier;
};
PrinterHeading NewPrinterHeading(QWidget* window);

// The folder box ("FrameDirectory"): the folder ("TextDirectory", not editable by hand) and the
// button that browses for another ("CommandBrowse").
struct FolderBox {
    QGroupBox* Frame;
    QLineEdit* Directory;
    QPushButton* Browse;
};
FolderBox NewFolderBox(QWidget* window);

// The bottom row: the logo on the left, the buttons on the right in the order given.
QHBoxLayout* NewButtonRow(QLabel* logo, std::initializer_list<QPushButton*> buttons);

// A button's caption from the language texts; screen readers get the same words.
void Caption(QAbstractButton* button, int text);

} // namespace DialogParts
