// Paged project files (".pg"): an optional "Legacy" line, then the HEX file of page 0 (common)
// and of pages 1 to 27, one line each, an empty line for a page left out.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ladrin {

inline constexpr int kPageCount = 28;
inline constexpr int kLegacyPageCount = 8; // common page and pages 1 to 7

struct PageProject {
    bool legacy = false;
    // The page lines as read (without line end), at most 28; pages past the last line are absent.
    std::vector<std::string> pages;
};

// Reads a project's text (CR LF or LF, lines of any length); lines past the 28th page are ignored.
PageProject ParsePageProject(std::string_view bytes);
std::optional<PageProject> ReadPageProject(const std::string& path);

// The used pages of a project for a transfer: page number and path, in increasing order.
struct PagePlan {
    std::vector<std::pair<int, std::string>> pages;
    // The first page whose path is not a full (absolute) path, if any.
    std::optional<int> relativePage;
};
PagePlan PlanPages(const PageProject& project);

// The text the builder writes for its fields (index 0 = common page); legacy adds the first line.
std::string FormatPageProject(bool legacy, const std::array<std::string, kPageCount>& fields);

// Extension ".pg" in any case.
bool IsPageProjectPath(const std::string& path);

} // namespace ladrin
