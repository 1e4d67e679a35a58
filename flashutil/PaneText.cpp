/*
 * Keeps a pane's text in one string and drops old lines by erasing from its front. Whatever
 * follows the last CR LF counts as a line, so empty text has one line.
 */
#include "flashutil/PaneText.h"

namespace ladrin {

std::size_t PaneText::lineCount() const {
    std::size_t n = 1;
    for (std::size_t at = 0; (at = text_.find("\r\n", at)) != std::string::npos; at += 2)
        ++n;
    return n;
}

void PaneText::keepLastLines() {
    std::size_t lines = lineCount();
    if (lines <= kPaneLines) return;
    // Start of the 7th-last line: after the (lines - 7)th line break.
    std::size_t drop = lines - kPaneLines;
    // With 9 lines, drop is 2 and the erase ends just after the second break. Since drop is less
    // than the line count, find always succeeds.
    std::size_t at = 0;
    for (std::size_t i = 0; i < drop; ++i)
        at = text_.find("\r\n", at) + 2;
    text_.erase(0, at);
}

void PaneText::appendCommandChar(char c) {
    if (c == '\r' || c == '\n')
        text_ += "\r\n";
    else
        text_.push_back(c);
}

void PaneText::appendCommandText(const std::string& text) {
    keepLastLines();
    text_ += text;
}

void PaneText::appendResponse(const std::string& bytes) {
    for (char c : bytes) {
        if (c == '\n') {
            text_ += "\r\n";
            // The new, still empty line is one of the seven kept.
            keepLastLines();
        } else {
            text_.push_back(c);
        }
    }
}

} // namespace ladrin
