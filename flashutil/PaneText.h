// The text of the commands and response panes: CR LF line ends, and at most the last 7 lines
// where the panes drop older ones.
#pragma once

#include <string>

namespace ladrin {

inline constexpr std::size_t kPaneLines = 7;

class PaneText {
  public:
    // Commands pane, one character: a CR or LF becomes CR LF; nothing is dropped (the pane
    // scrolls to its last lines).
    void appendCommandChar(char c);
    // Commands pane, a text: when the pane held more than 7 lines, the lines before its
    // 7th-last are dropped first.
    void appendCommandText(const std::string& text);
    // Response pane: an LF becomes CR LF; then only the last 7 lines are kept.
    void appendResponse(const std::string& bytes);

    void clear() { text_.clear(); }
    const std::string& text() const { return text_; }
    std::size_t lineCount() const;

  private:
    void keepLastLines();
    std::string text_;
};

} // namespace ladrin
