// Conversion of a 1-bit bitmap file into the printer's graphic command data, and deletion of
// a printer model's global graphics file in the library's folder. Both report their failures
// in a message box (fixed English words) and keep the reason in the graphic last error.
#pragma once

#include <cstdint>
#include <string>

namespace vazi::graphic {

// The graphic exports' last error: 0 at load, then the number of the last failure.
extern std::int16_t LastExportError;

constexpr std::int32_t kPrinterVersionOld = 6204;
constexpr std::int32_t kPrinterVersionNew = 64209;

struct BitmapLayout {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bitsPerPixel = 0;
    std::uint32_t dataOffset = 62;
    std::uint32_t stride = 0;    // bytes per stored row (multiple of 4)
    std::uint32_t dataBytes = 0; // bytes that hold pixels
    std::uint8_t lastMask = 0xFF;
    std::uint64_t imageSize = 0; // stride x height
};

std::string GraphicErrorText(int number);

// 0 when the headers describe a 1-bit bitmap this file can hold; else 200 or 300.
int ReadBitmapHeaders(const std::string& source, BitmapLayout& layout);

// The text header of the command data: width, height, "0", data size, CR LF ESC.
std::string GraphicHeader(const BitmapLayout& layout, std::int32_t version);

// 1 when the destination was written, else 0 after a message box.
int BMP_TO_TVLCommandFile(const std::string& source, const std::string& destination, std::int32_t version);

std::string GlobalGraphicsFileName(const std::string& model, int number);
std::string GlobalGraphicsFilePath(const std::string& model, int number);
// 1 when deleted, else 0 after a message box.
int GlobalGraphicsFileDelete(const std::string& model, int number);

} // namespace vazi::graphic
