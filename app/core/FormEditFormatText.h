// The bytes of a printer file as the text panes show them. A printer command text is a byte
// string drawn in the printer's own font, one glyph per byte, so each byte maps to one character
// and back: nothing of a format is changed by showing and saving it. The text widgets would
// turn a CR into a line break and read a no-break space back as a blank, so control bytes are
// shown by their visible control pictures and the text is read back raw.
#pragma once

#include <QString>

#include <string>
#include <string_view>

class QTextDocument;

namespace FormEditText {

// One character per byte: LF is the line break, the other control bytes (0x00-0x1F, 0x7F) are
// their control pictures (U+2400-U+241F, U+2421), 0x80-0xFF the characters of the same number.
QString BytesToPane(std::string_view bytes);
// The pane's text back to bytes. A character beyond one byte that is not a control picture
// (typed or pasted) is taken from the Windows-1252 code page when it has a byte there, else "?".
std::string PaneToBytes(const QString& text);
// A document's text as the bytes it shows (its raw text, line breaks as LF).
std::string DocumentToBytes(const QTextDocument& document);
// As BytesToPane, LF shown as its picture too: every byte is one visible character.
QString BytesWithControlPictures(std::string_view bytes);

} // namespace FormEditText
