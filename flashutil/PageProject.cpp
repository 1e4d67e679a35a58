/*
 * Turns the text of a paged project into page lines, those lines into a transfer plan, and the
 * builder's fields back into text. The position of a line is its page number throughout, so empty
 * entries are carried along as placeholders until PlanPages leaves them out.
 */
#include "flashutil/PageProject.h"

#include "flashutil/HexFile.h"

namespace ladrin {

namespace {

std::string withoutLineEnd(std::string line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

} // namespace

PageProject ParsePageProject(std::string_view bytes) {
    PageProject p;
    auto lines = SplitTransferLines(bytes);
    std::size_t first = 0;
    if (!lines.empty() && lines[0].compare(0, 6, "Legacy") == 0) {
        p.legacy = true;
        // With the header, page 0 is the second line; without it, the first.
        first = 1;
    }
    for (std::size_t i = first; i < lines.size() && p.pages.size() < kPageCount; ++i)
        p.pages.push_back(withoutLineEnd(lines[i]));
    return p;
}

std::optional<PageProject> ReadPageProject(const std::string& path) {
    auto bytes = ReadFileBytes(path);
    if (!bytes) return std::nullopt;
    return ParsePageProject(*bytes);
}

PagePlan PlanPages(const PageProject& project) {
    PagePlan plan;
    for (std::size_t n = 0; n < project.pages.size(); ++n) {
        const std::string& path = project.pages[n];
        // n still counts the skipped page: lines "/a", "", "/b" give pages 0 and 2.
        if (path.empty()) continue;
        if (path[0] != '/') {
            plan.relativePage = static_cast<int>(n);
            // Pages already collected are dropped, so relativePage is never set beside a partial
            // plan.
            plan.pages.clear();
            return plan;
        }
        plan.pages.emplace_back(static_cast<int>(n), path);
    }
    return plan;
}

std::string FormatPageProject(bool legacy, const std::array<std::string, kPageCount>& fields) {
    std::string out = legacy ? "Legacy\n" : "";
    // Empty fields after the last used one write no line. With only fields 0 and 2 filled, last is
    // 2 and three lines follow, the middle one empty; with none filled it stays -1.
    int last = -1;
    for (int i = 0; i < kPageCount; ++i)
        if (!fields[static_cast<std::size_t>(i)].empty()) last = i;
    for (int i = 0; i <= last; ++i)
        out += fields[static_cast<std::size_t>(i)] + "\n";
    return out;
}

bool IsPageProjectPath(const std::string& path) {
    if (path.size() < 3) return false;
    std::string ext = path.substr(path.size() - 3);
    return ext[0] == '.' && (ext[1] == 'p' || ext[1] == 'P') && (ext[2] == 'g' || ext[2] == 'G');
}

} // namespace ladrin
