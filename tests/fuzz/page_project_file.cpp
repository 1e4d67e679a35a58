// Any bytes as a paged project: at most 28 pages, none holding a line end, and a plan that only
// names absolute paths in increasing page order.
#include "flashutil/PageProject.h"
#include "support/FuzzSupport.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto project = ladrin::ParsePageProject(bytes);
    FUZZ_CHECK(project.pages.size() <= static_cast<std::size_t>(ladrin::kPageCount));
    for (const auto& page : project.pages)
        FUZZ_CHECK(page.find('\n') == std::string::npos);
    const auto plan = ladrin::PlanPages(project);
    if (plan.relativePage) {
        FUZZ_CHECK(plan.pages.empty());
        FUZZ_CHECK(*plan.relativePage >= 0 && *plan.relativePage < ladrin::kPageCount);
    }
    int last = -1;
    for (const auto& [page, path] : plan.pages) {
        FUZZ_CHECK(page > last);
        FUZZ_CHECK(!path.empty() && path[0] == '/');
        last = page;
    }
    return 0;
}
