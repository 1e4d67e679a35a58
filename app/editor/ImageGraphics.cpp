#include "app/editor/ImageGraphics.h"

#include <QByteArray>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ImageGraphics {
namespace {

// The value of pi the turn has always used; a more exact one would move pixels at the edges.
constexpr double kPi = 3.14159265359;

// Nearest whole number, halves to the even neighbour.
double roundHalfEven(double value) {
    const double low = std::floor(value);
    const double rest = value - low;
    if (rest > 0.5) return low + 1.0;
    if (rest < 0.5) return low;
    return std::fmod(low, 2.0) == 0.0 ? low : low + 1.0;
}

bool fitsInt32(double value) {
    return std::isfinite(value) && value >= std::numeric_limits<int32_t>::min() &&
           value <= std::numeric_limits<int32_t>::max();
}

uint32_t little32(const QByteArray& bytes, int at) {
    uint32_t value = 0;
    for (int k = 3; k >= 0; --k)
        value = (value << 8) | static_cast<uint8_t>(bytes[at + k]);
    return value;
}

// Whether the file holds every byte of pixel data its headers announce.
bool bitmapComplete(const QByteArray& bytes) {
    constexpr int kInfoStart = 14;
    if (bytes.size() < kInfoStart + 16 || bytes[0] != 'B' || bytes[1] != 'M') return false;
    const uint64_t dataOffset = little32(bytes, 10);
    const uint32_t infoSize = little32(bytes, kInfoStart);
    uint64_t width = 0;
    uint64_t height = 0;
    uint64_t bitsPerPixel = 0;
    uint32_t compression = 0;
    uint64_t imageSize = 0;
    if (infoSize == 12) { // the old core header: 16-bit sizes
        width = static_cast<uint8_t>(bytes[18]) | (static_cast<uint8_t>(bytes[19]) << 8);
        height = static_cast<uint8_t>(bytes[20]) | (static_cast<uint8_t>(bytes[21]) << 8);
        bitsPerPixel = static_cast<uint8_t>(bytes[24]) | (static_cast<uint8_t>(bytes[25]) << 8);
    } else {
        if (infoSize < 40 || bytes.size() < kInfoStart + 40) return false;
        const auto signedWidth = static_cast<int32_t>(little32(bytes, 18));
        const auto signedHeight = static_cast<int32_t>(little32(bytes, 22));
        width = static_cast<uint64_t>(signedWidth < 0 ? -int64_t(signedWidth) : signedWidth);
        height = static_cast<uint64_t>(signedHeight < 0 ? -int64_t(signedHeight) : signedHeight);
        bitsPerPixel = static_cast<uint8_t>(bytes[28]) | (static_cast<uint8_t>(bytes[29]) << 8);
        compression = little32(bytes, 30);
        imageSize = little32(bytes, 34);
    }
    // Sizes no picture has (and that would overflow the sum below) are refused.
    if (width > (1u << 24) || height > (1u << 24) || bitsPerPixel > 64) return false;
    // Run-length data says its own size; plain rows are padded to four bytes.
    const bool runLength = compression == 1 || compression == 2;
    const uint64_t pixelBytes = runLength ? imageSize : ((width * bitsPerPixel + 31) / 32) * 4 * height;
    return dataOffset + pixelBytes <= static_cast<uint64_t>(bytes.size());
}

} // namespace

void FitPictureInBox(int32_t pictureWidth, int32_t pictureHeight, int32_t boxWidth, int32_t boxHeight,
                     int32_t& outWidth, int32_t& outHeight) {
    if (pictureHeight == 0) return;
    const double pictureRatio = pictureHeight > 0 ? double(pictureWidth) / pictureHeight : 0.0;
    const double boxRatio = boxHeight > 0 ? double(boxWidth) / boxHeight : 0.0;
    const double scale =
        pictureRatio > boxRatio ? double(boxWidth) / pictureWidth : double(boxHeight) / pictureHeight;
    const double width = roundHalfEven(pictureWidth * scale);
    const double height = roundHalfEven(pictureHeight * scale);
    // Sizes that no box can take (a negative box against an empty picture) change nothing.
    if (!fitsInt32(width) || !fitsInt32(height)) return;
    outWidth = static_cast<int32_t>(width);
    outHeight = static_cast<int32_t>(height);
}

void RotatePicture(const QImage& source, QImage& destination, int angle,
                   const std::function<void()>& afterColumn) {
    if (source.isNull() || destination.isNull()) return;
    const QImage::Format work = source.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const QImage src = source.format() == work ? source : source.convertToFormat(work);
    if (destination.format() != work) destination = destination.convertToFormat(work);

    const int64_t sw = src.width();
    const int64_t sh = src.height();
    const int64_t dw = destination.width();
    const int64_t dh = destination.height();
    const int64_t sx = sw / 2;
    const int64_t sy = sh / 2;
    const int64_t dx = dw / 2;
    const int64_t dy = dh / 2;
    const int64_t r = std::max(dx, dy) - 1;
    const double theta = angle / 180.0 * kPi;

    const auto* from = reinterpret_cast<const QRgb*>(src.constBits());
    const int64_t fromStride = src.bytesPerLine() / 4;
    auto* to = reinterpret_cast<QRgb*>(destination.bits());
    const int64_t toStride = destination.bytesPerLine() / 4;

    // A point outside the source has no colour and is skipped; so is one outside the destination.
    auto read = [&](double x, double y, QRgb& colour) {
        const double px = roundHalfEven(double(sx) + x);
        const double py = roundHalfEven(double(sy) + y);
        if (px < 0 || py < 0 || px >= double(sw) || py >= double(sh)) return false;
        colour = from[static_cast<int64_t>(py) * fromStride + static_cast<int64_t>(px)];
        return true;
    };
    auto write = [&](int64_t x, int64_t y, QRgb colour) {
        if (x >= 0 && y >= 0 && x < dw && y < dh) to[y * toStride + x] = colour;
    };

    for (int64_t i = 0; i <= r; ++i) {
        for (int64_t j = 0; j <= r; ++j) {
            const double alpha = i == 0 ? kPi / 2 : std::atan(double(j) / double(i));
            const float rho = static_cast<float>(std::sqrt(double(i * i + j * j)));
            const double x = rho * std::cos(theta + alpha);
            const double y = rho * std::sin(theta + alpha);
            QRgb colour = 0;
            if (read(x, y, colour)) write(dx + i, dy + j, colour);
            if (read(-x, -y, colour)) write(dx - i, dy - j, colour);
            if (read(y, -x, colour)) write(dx + j, dy - i, colour);
            if (read(-y, x, colour)) write(dx - j, dy + i, colour);
        }
        if (afterColumn) afterColumn();
    }
}

QImage LoadBitmapFile(const std::string& fullFileName) {
    QFile file(QString::fromLocal8Bit(fullFileName.c_str()));
    if (fullFileName.empty() || !file.open(QIODevice::ReadOnly)) return QImage();
    const QByteArray bytes = file.readAll();
    if (!bitmapComplete(bytes)) return QImage();
    return QImage::fromData(bytes, "BMP");
}

} // namespace ImageGraphics
