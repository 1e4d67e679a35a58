// The text rules of the format conversion, each one pass over the text. They give what the
// repeated replace-alls of the conversion would give, without their quadratic worst case: a
// 1 MB format of CR bytes or frame starts converts as fast as any other.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace FormatTextRules {

// Every run of CR bytes directly before an LF goes (CR LF becomes LF until none is left).
std::string CollapseCrBeforeLf(const std::string& text);
// Every run of LF becomes one LF (LF LF becomes LF until none is left).
std::string CollapseLfRuns(const std::string& text);
// Every occurrence of `byte` removed.
std::string RemoveByte(const std::string& text, char byte);
// Every LF followed by `after`.
std::string AfterEachLf(const std::string& text, const std::string& after);
// Every run of `marker` directly before an LF goes (marker LF becomes LF until none is left).
std::string DropMarkerRunsBeforeLf(const std::string& text, const std::string& marker);
// Every `marker` that starts a line (the text's start or after an LF) removed.
std::string RemoveAtLineStarts(const std::string& text, const std::string& marker);
// True when `marker` occurs anywhere but at a line start.
bool OccursInsideALine(const std::string& text, const std::string& marker);
// The upload end: a last line that is exactly "OK", maybe followed by the CR LF a file writer
// adds. Its length (0 when the text does not end so), in a text whose CR LF are still there
// or already LF.
std::size_t UploadEndLength(const std::string& text);

// Replaces every occurrence of the searched texts in one left-to-right pass. The searched
// texts must not overlap one another (none is a prefix or suffix of another's occurrence) and
// no replacement may form a searched text with its neighbours: then the result equals one
// replace-all per pair in any order.
class MultiReplace {
  public:
    explicit MultiReplace(std::vector<std::pair<std::string, std::string>> pairs);
    std::string Apply(const std::string& text) const;
    // True when any searched text occurs.
    bool FoundIn(const std::string& text) const;

  private:
    std::vector<std::pair<std::string, std::string>> pairs_;
    std::vector<std::vector<std::size_t>> byFirstByte_; // indexes of pairs_ by their first byte
};

} // namespace FormatTextRules
