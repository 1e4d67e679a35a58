#include "vazi/emulator/fields/Gs1Ai.h"

#include <array>
#include <span>

namespace vazi::emu {

namespace {

// One node of the identifier tree: the next digit, the list of the digit after it (for the
// three-digit identifiers) or the identifier's length. A list ends with an entry that has
// neither.
struct AiNode {
    char digit;
    const AiNode* next;
    int length;
};

constexpr AiNode kEnd{0, nullptr, 0};

constexpr AiNode k24[] = {{'0', nullptr, 3}, {'1', nullptr, 3}, kEnd};
constexpr AiNode k25[] = {{'0', nullptr, 3}, {'1', nullptr, 3}, kEnd};

constexpr AiNode k0[] = {{'0', nullptr, 2}, {'1', nullptr, 2}, {'2', nullptr, 2}, kEnd};
constexpr AiNode k1[] = {{'0', nullptr, 2},
                         {'1', nullptr, 2},
                         {'2', nullptr, 2},
                         {'3', nullptr, 2},
                         {'5', nullptr, 2},
                         {'7', nullptr, 2},
                         kEnd};
constexpr AiNode k2[] = {{'0', nullptr, 2},
                         {'1', nullptr, 2},
                         {'2', nullptr, 2},
                         {'3', nullptr, 2},
                         {'4', k24, 0},
                         {'5', k25, 0},
                         kEnd};
constexpr AiNode k3[] = {
    {'0', nullptr, 2}, {'1', nullptr, 4}, {'2', nullptr, 4}, {'3', nullptr, 4}, {'4', nullptr, 4},
    {'5', nullptr, 4}, {'6', nullptr, 4}, {'7', nullptr, 2}, {'9', nullptr, 4}, kEnd};
constexpr AiNode k4[] = {{'0', nullptr, 3}, {'1', nullptr, 3}, {'2', nullptr, 3}, kEnd};
constexpr AiNode k5[] = {kEnd};
constexpr AiNode k6[] = {kEnd};
constexpr AiNode k7[] = {kEnd};
constexpr AiNode k8[] = {{'0', nullptr, 4}, {'1', nullptr, 4}, kEnd};
constexpr AiNode k9[] = {{'0', nullptr, 2},
                         {'1', nullptr, 2},
                         {'2', nullptr, 2},
                         {'3', nullptr, 2},
                         {'4', nullptr, 2},
                         {'5', nullptr, 2},
                         {'6', nullptr, 2},
                         {'7', nullptr, 2},
                         {'8', nullptr, 2},
                         {'9', nullptr, 2},
                         kEnd};

constexpr std::array<const AiNode*, 10> kByFirstDigit{k0, k1, k2, k3, k4, k5, k6, k7, k8, k9};

} // namespace

int Gs1AiLength(std::string_view digits) {
    if (digits.empty() || digits[0] < '0' || digits[0] > '9') return 0;
    const AiNode* list = kByFirstDigit[static_cast<std::size_t>(digits[0] - '0')];
    for (std::size_t at = 1; list && at < digits.size(); ++at) {
        const AiNode* node = list;
        while (node->digit != 0 && node->digit != digits[at])
            ++node;
        if (node->digit == 0) return 0;
        // A text shorter than its identifier holds none.
        if (!node->next) return digits.size() >= static_cast<std::size_t>(node->length) ? node->length : 0;
        list = node->next;
    }
    return 0;
}

} // namespace vazi::emu
