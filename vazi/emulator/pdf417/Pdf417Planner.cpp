// Splits a text into runs for the three compactions and joins short runs with their
// neighbours where one mode costs less than switching.
#include "vazi/emulator/pdf417/Pdf417Internal.h"

namespace vazi::emu::pdf417 {

namespace {

bool isDigit(std::uint8_t c) {
    return c >= '0' && c <= '9';
}

bool isTextByte(std::uint8_t c) {
    return (c >= 32 && c <= 126) || c == '\t' || c == '\n' || c == '\r';
}

void merge(std::vector<Segment>& plan, std::size_t first, std::size_t last, char kind) {
    plan[first].kind = kind;
    plan[first].end = plan[last].end;
    plan.erase(plan.begin() + static_cast<std::ptrdiff_t>(first) + 1,
               plan.begin() + static_cast<std::ptrdiff_t>(last) + 1);
}

// The first segment of the text outside digit runs of 13 or more: text and byte runs.
void splitTextAndBytes(std::span<const std::uint8_t> text, int start, int end, std::vector<Segment>& plan) {
    int i = start;
    while (i < end) {
        const bool textRun = isTextByte(text[static_cast<std::size_t>(i)]);
        int j = i + 1;
        while (j < end && isTextByte(text[static_cast<std::size_t>(j)]) == textRun)
            ++j;
        plan.push_back({textRun ? 'T' : 'B', i, j});
        i = j;
    }
}

// One byte between two text runs of 3 or more characters together: all three become text.
bool mergeLoneBytes(std::vector<Segment>& plan) {
    for (std::size_t i = 1; i + 1 < plan.size(); ++i)
        if (plan[i].kind == 'B' && plan[i].Length() == 1 && plan[i - 1].kind == 'T' &&
            plan[i + 1].kind == 'T' && plan[i - 1].Length() + plan[i + 1].Length() >= 3) {
            merge(plan, i - 1, i + 1, 'T');
            return true;
        }
    return false;
}

// A text run longer than 4 takes a neighbouring single byte and neighbouring text.
bool growLongText(std::vector<Segment>& plan) {
    auto absorbable = [](const Segment& s) { return s.kind == 'T' || (s.kind == 'B' && s.Length() == 1); };
    for (std::size_t i = 0; i < plan.size(); ++i) {
        if (plan[i].kind != 'T' || plan[i].Length() <= 4) continue;
        if (i > 0 && absorbable(plan[i - 1])) {
            merge(plan, i - 1, i, 'T');
            return true;
        }
        if (i + 1 < plan.size() && absorbable(plan[i + 1])) {
            merge(plan, i, i + 1, 'T');
            return true;
        }
    }
    return false;
}

// A byte run takes neighbouring byte runs and text runs shorter than 5.
bool growBytes(std::vector<Segment>& plan) {
    auto absorbable = [](const Segment& s) { return s.kind == 'B' || (s.kind == 'T' && s.Length() < 5); };
    for (std::size_t i = 0; i < plan.size(); ++i) {
        if (plan[i].kind != 'B') continue;
        if (i > 0 && absorbable(plan[i - 1])) {
            merge(plan, i - 1, i, 'B');
            return true;
        }
        if (i + 1 < plan.size() && absorbable(plan[i + 1])) {
            merge(plan, i, i + 1, 'B');
            return true;
        }
    }
    return false;
}

} // namespace

std::vector<Segment> PlanSegments(std::span<const std::uint8_t> text) {
    std::vector<Segment> plan;
    plan.reserve(20);
    const int n = static_cast<int>(text.size());
    int from = 0;
    int i = 0;
    while (i < n) {
        if (!isDigit(text[static_cast<std::size_t>(i)])) {
            ++i;
            continue;
        }
        int j = i;
        while (j < n && isDigit(text[static_cast<std::size_t>(j)]))
            ++j;
        if (j - i >= 13) {
            splitTextAndBytes(text, from, i, plan);
            plan.push_back({'N', i, j});
            from = j;
        }
        i = j;
    }
    splitTextAndBytes(text, from, n, plan);

    while (mergeLoneBytes(plan)) {
    }
    while (growLongText(plan)) {
    }
    while (growBytes(plan)) {
    }
    if (plan.size() == 1 && plan[0].kind == 'T' && plan[0].Length() > 7) {
        bool digits = true;
        for (int k = plan[0].start; k < plan[0].end && digits; ++k)
            digits = isDigit(text[static_cast<std::size_t>(k)]);
        if (digits) plan[0].kind = 'N';
    }
    return plan;
}

} // namespace vazi::emu::pdf417
