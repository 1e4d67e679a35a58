/*
 * Maps bytes to characters one for one and back, so a text can pass through a text widget
 * unchanged. Both showing functions share one loop and differ only in how LF appears. PaneToBytes
 * undoes either form, and DocumentToBytes feeds it a document's raw text.
 */
#include "app/core/FormEditFormatText.h"

#include <QStringEncoder>
#include <QTextDocument>

namespace FormEditText {
namespace {

constexpr char16_t kFirstPicture = 0x2400; // the picture of byte 0x00; 0x01-0x1F follow
constexpr char16_t kDeletePicture = 0x2421;

QString shown(std::string_view bytes, bool lineFeedAsBreak) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char b : bytes) {
        // Where char is signed, bytes from 0x80 up would be negative and fall into the control
        // branch without this cast.
        const auto code = static_cast<unsigned char>(b);
        if (code == '\n' && lineFeedAsBreak)
            text += QChar('\n');
        else if (code < 0x20)
            text += QChar(static_cast<char16_t>(kFirstPicture + code));
        else if (code == 0x7F)
            text += QChar(kDeletePicture);
        else
            text += QChar(static_cast<char16_t>(code));
    }
    return text;
}

} // namespace

QString BytesToPane(std::string_view bytes) {
    return shown(bytes, true);
}

QString BytesWithControlPictures(std::string_view bytes) {
    return shown(bytes, false);
}

std::string PaneToBytes(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        // A document's raw text separates paragraphs with U+2029 and soft breaks with U+2028; both
        // become LF.
        if (code == QChar::ParagraphSeparator || code == QChar::LineSeparator) {
            bytes += '\n';
        } else if (code >= kFirstPicture && code < kFirstPicture + 0x20) {
            // CR is shown as U+240D, and 0x240D - 0x2400 gives 0x0D back.
            bytes += static_cast<char>(code - kFirstPicture);
        } else if (code == kDeletePicture) {
            bytes += '\x7f';
        } else if (code < 0x100) {
            bytes += static_cast<char>(code);
        } else {
            // Built anew for each character, so an error on one does not carry over to the next. A
            // typed euro sign becomes byte 0x80.
            QStringEncoder encode("windows-1252");
            const QByteArray one = encode(QString(c));
            bytes += (!encode.hasError() && one.size() == 1) ? one.at(0) : '?';
        }
    }
    return bytes;
}

std::string DocumentToBytes(const QTextDocument& document) {
    // toPlainText would turn no-break spaces into blanks and so change byte 0xA0.
    return PaneToBytes(document.toRawText());
}

} // namespace FormEditText
