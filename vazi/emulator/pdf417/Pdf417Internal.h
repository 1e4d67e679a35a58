// The encoder's inner steps, shared by its files and its tests.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace vazi::emu::pdf417 {

constexpr std::uint16_t kLatchText = 900;
constexpr std::uint16_t kLatchByte = 901;
constexpr std::uint16_t kLatchNumeric = 902;
constexpr std::uint16_t kShiftByte = 913;
constexpr std::uint16_t kLatchByteSix = 924;
constexpr std::uint16_t kPad = 900;

// A run of the text and the compaction it gets: 'T' text, 'N' numeric, 'B' byte; end is one
// past its last byte.
struct Segment {
    char kind = 'T';
    int start = 0;
    int end = 0;
    int Length() const { return end - start; }
};

std::vector<Segment> PlanSegments(std::span<const std::uint8_t> text);

// Codewords as they are appended after the length descriptor; count includes codeword 0.
struct CodewordList {
    std::array<std::uint16_t, 928>& words;
    int& count;
    // False when the codewords would leave no room for the smallest error correction.
    bool Fits(int more) const { return count + more < 927; }
    void Push(std::uint16_t value) { words[static_cast<std::size_t>(count++)] = value; }
};

// Each answers false (the data do not fit) and stops at the first codeword that would not.
bool CompactText(std::span<const std::uint8_t> text, bool first, CodewordList& out);
bool CompactBytes(std::span<const std::uint8_t> bytes, CodewordList& out);
bool CompactNumeric(std::span<const std::uint8_t> digits, CodewordList& out);
bool Compact(std::span<const std::uint8_t> text, CodewordList& out);

// The k = 2^(level+1) check codewords of data, in the order they follow the data.
std::vector<std::uint16_t> ErrorCorrection(std::span<const std::uint16_t> data, int level);

// The highest error level whose check codewords fit into spare codewords.
int HighestLevel(int spare);

} // namespace vazi::emu::pdf417
