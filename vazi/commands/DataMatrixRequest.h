// The library's one-string requests: the PATH value of the per-user win.ini, and a Data
// Matrix symbol made from a request text of fixed-position settings and delivered as a file,
// into the caller's buffer, or as its size only.
#pragma once

#include "vazi/emulator/fields/DataMatrix.h"

#include <cstdint>
#include <string>

namespace vazi {

// The most the one-string export writes for the PATH request and the file answer, NUL included.
constexpr std::size_t kOneStringMax = 1024;
// The longest output path that still fits "[File:" + path + "]" and the NUL into that.
constexpr std::size_t kDataMatrixMaxPath = kOneStringMax - 8;
constexpr const char* kDataMatrixFallbackName = "TempDM.bin";

std::int32_t GetOneString(std::int32_t code, const char* text, char* buffer);
std::int32_t DataMatrixAnswerRequest(const char* request, char* buffer);
// Output kind 1: 0, or the detail number of the failure.
std::int32_t DataMatrixToFile(const std::string& data, int outputForm, int outputKind,
                              const emu::DataMatrixSettings& settings, char* pathBuffer,
                              std::int32_t& kitCode);
// Output kind 2: 0 or 2000; capacity comes back as the byte count.
std::int32_t DataMatrixToBuffer(const std::string& data, std::int32_t& capacity, int outputFlags,
                                int outputKind, const emu::DataMatrixSettings& settings, char* buffer,
                                std::int32_t& kitCode);

} // namespace vazi
