/*
 * Converts an uncompressed one-bit, bottom-up BMP into a printer graphic file: a short text
 * header, then the rows from top to bottom with their bits inverted. BMP_TO_TVLCommandFile runs
 * the steps in a fixed order, because GraphicHeader and WriteGraphicRows do their arithmetic on a
 * BitmapLayout that ReadBitmapHeaders has already checked. The steps return 0 or an error number,
 * which the driver turns into a message box and LastExportError. The functions at the end build
 * the name of a stored graphics file from a model and a number, and delete that file.
 */
#include "vazi/commands/GraphicConversion.h"

#include "vazi/commands/MessageBoxText.h"
#include "vazi/commands/StringHelpers.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vazi::graphic {

// Set when a conversion step or a deletion fails and not cleared by a later success, so the return
// value tells whether a call worked.
std::int16_t LastExportError = 0;

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
// A threshold, not a cap: the buffer is written once it has grown past this, so it can hold up to
// this many bytes plus one row and its two length bytes.
constexpr std::size_t kFlushAbove = 4096;

// An open file descriptor closed on every path.
class Fd {
  public:
    // Takes over the descriptor, including the negative value of a failed open, which ok() then
    // reports.
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    // False only when close itself fails, which for a written file can be the first sign of lost
    // data. The descriptor becomes -1 so the destructor cannot close a number that has since been
    // reused.
    bool reset() {
        const bool good = fd_ < 0 || ::close(fd_) == 0;
        fd_ = -1;
        return good;
    }

  private:
    int fd_;
};

// Assembled byte by byte, so the result depends neither on the machine's byte order nor on
// alignment: 28 00 00 00 (hex) gives 40.
std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// Loops because pread may deliver less than asked; reaching the end of the file before count bytes
// is a failure.
bool readAt(int fd, std::uint64_t offset, unsigned char* data, std::size_t count) {
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = ::pread(fd, data + got, count - got, static_cast<off_t>(offset + got));
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void showFailure(int number, const std::string& source, const std::string& destination) {
    LastExportError = static_cast<std::int16_t>(number);
    ShowMessageBox(GraphicErrorText(100),
                   GraphicErrorText(number) + " Src:" + source + ", Dest:" + destination, kBoxOk);
}

// The rows, top image row first, each as its length (high byte first) and the inverted bytes.
int WriteGraphicRows(const std::string& source, int destination, const BitmapLayout& layout) {
    Fd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.ok()) return 200;
    std::vector<unsigned char> row(layout.stride);
    std::string pending;
    pending.reserve(kFlushAbove + layout.stride + 2);
    for (std::int32_t i = 0; i < layout.height; ++i) {
        // Rows are stored bottom-up: image row i is stored row height - 1 - i.
        const std::uint64_t offset = layout.dataOffset + std::uint64_t(layout.height - 1 - i) * layout.stride;
        if (!readAt(in.get(), offset, row.data(), row.size())) return 202;
        pending += static_cast<char>((layout.stride >> 8) & 0xFF);
        pending += static_cast<char>(layout.stride & 0xFF);
        for (std::uint32_t b = 0; b < layout.stride; ++b) {
            unsigned char out = 0;
            // Bytes from dataBytes up to stride are row padding; they go out as 0 whatever the
            // bitmap holds there.
            if (b < layout.dataBytes) {
                out = static_cast<unsigned char>(~row[b]);
                // Inverting also flips the unused low bits of the last data byte, so they are
                // cleared: at width 10 the mask C0 keeps only the two real pixels.
                if (b + 1 == layout.dataBytes) out &= layout.lastMask;
            }
            pending += static_cast<char>(out);
        }
        if (pending.size() > kFlushAbove) {
            if (!writeAll(destination, pending)) return 201;
            pending.clear();
        }
    }
    if (!writeAll(destination, pending)) return 201;
    return 0;
}

} // namespace

std::string GraphicErrorText(int number) {
    switch (number) {
    case 100:
        return "Error !";
    case 101:
        return "Version Error";
    case 200:
        return "open source-file error";
    case 201:
        return "open destination-file error";
    case 202:
        return "position file-pointer error";
    case 300:
        return "Graphic error: more than 2 colors";
    case 301:
        return "Graphics file missing (no graphic in the printer!)";
    default:
        return " ";
    }
}

int ReadBitmapHeaders(const std::string& source, BitmapLayout& layout) {
    Fd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.ok()) return 200;
    struct stat st {};
    if (fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) return 200;
    unsigned char head[kFileHeaderSize + kInfoHeaderSize];
    // A file too short for the two headers cannot be a bitmap this converter knows.
    if (!readAt(in.get(), 0, head, sizeof head)) return 300;
    const unsigned char* info = head + kFileHeaderSize;
    const std::uint32_t infoSize = le32(info);
    // Read as signed, so the negative height of a top-down image shows up as such and is refused
    // below.
    layout.width = static_cast<std::int32_t>(le32(info + 4));
    layout.height = static_cast<std::int32_t>(le32(info + 8));
    layout.bitsPerPixel = static_cast<std::uint16_t>(info[14] | info[15] << 8);
    layout.dataOffset = le32(head + 10);
    if (layout.bitsPerPixel != 1) return 300;
    // Refused: headers of another layout, empty or top-down images, rows too long for their
    // two length bytes, and pixel data the file does not hold.
    if (infoSize < kInfoHeaderSize || layout.width <= 0 || layout.height <= 0) return 300;
    // Stored rows are padded to a multiple of 4 bytes: width 10 gives 4, width 33 gives 8.
    layout.stride = static_cast<std::uint32_t>((std::uint64_t(layout.width) + 31) / 32 * 4);
    if (layout.stride > 0xFFFF) return 300;
    layout.dataBytes = static_cast<std::uint32_t>((std::uint64_t(layout.width) + 7) / 8);
    const int rest = layout.width % 8;
    // Width 10 leaves 2 pixels in the last byte: FF shifted left by 6 and cut to a byte is C0.
    layout.lastMask = rest == 0 ? 0xFF : static_cast<std::uint8_t>(0xFF << (8 - rest));
    layout.imageSize = std::uint64_t(layout.stride) * std::uint64_t(layout.height);
    if (layout.dataOffset < kFileHeaderSize + infoSize) return 300;
    if (std::uint64_t(st.st_size) < std::uint64_t(layout.dataOffset) + layout.imageSize) return 300;
    return 0;
}

std::string GraphicHeader(const BitmapLayout& layout, std::int32_t version) {
    char buf[96];
    // Counts the two length bytes of each row as well. Width 10 and height 5 have a stride of 4,
    // so (4 + 2) * 5 = 30, and the old version's digits read 0100050000030.
    const long long dataSize = (static_cast<long long>(layout.stride) + 2) * layout.height;
    if (version == kPrinterVersionOld)
        std::snprintf(buf, sizeof buf, "%03d%03d0%06lld\r\n\x1b", layout.width, layout.height, dataSize);
    else
        std::snprintf(buf, sizeof buf, "%04d%04d0%06lld\r\n\x1b", layout.width, layout.height, dataSize);
    return buf;
}

// Returns 1 for success and 0 for failure, the reverse of the helpers' error numbers. An unknown
// version is refused before any file is touched.
int BMP_TO_TVLCommandFile(const std::string& source, const std::string& destination, std::int32_t version) {
    if (version != kPrinterVersionOld && version != kPrinterVersionNew) {
        ShowMessageBox(GraphicErrorText(101), " Version:" + std::to_string(version), kBoxOk);
        return 0;
    }
    BitmapLayout layout;
    int error = ReadBitmapHeaders(source, layout);
    if (error) {
        showFailure(error, source, destination);
        return 0;
    }
    // Creating a destination that is the source itself would empty the bitmap before its rows
    // are read: refused like any destination that cannot be created.
    struct stat src {}, dst {};
    // Compares device and inode rather than names, so a link or another spelling of the source
    // path is caught too; a destination that does not exist yet passes.
    if (stat(source.c_str(), &src) == 0 && stat(destination.c_str(), &dst) == 0 && src.st_dev == dst.st_dev &&
        src.st_ino == dst.st_ino) {
        showFailure(201, source, destination);
        return 0;
    }
    Fd out(::open(destination.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!out.ok()) {
        showFailure(201, source, destination);
        return 0;
    }
    if (!writeAll(out.get(), GraphicHeader(layout, version))) error = 201;
    if (!error) error = WriteGraphicRows(source, out.get(), layout);
    // Closed explicitly so that a failed close counts as a write error; an earlier error keeps its
    // own number.
    if (!out.reset() && !error) error = 201;
    if (error) {
        showFailure(error, source, destination);
        return 0;
    }
    return 1;
}

std::string GlobalGraphicsFileName(const std::string& model, int number) {
    std::string letters;
    for (const char c : model) {
        // Only ASCII letters and digits survive, so a separator in the model cannot reach the
        // path: "Ab-12" with 7 gives TV_Ab12_07.LGL.
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) letters += c;
    }
    // At least two digits, also behind the sign of a negative number (-5 gives -05).
    char digits[16];
    // From 100 upwards only 9999 keeps its value; 250, for example, becomes 00.
    if (number < 100)
        std::snprintf(digits, sizeof digits, "%.2d", number);
    else if (number == 9999)
        std::snprintf(digits, sizeof digits, "%d", number);
    else
        std::snprintf(digits, sizeof digits, "%.2d", 0);
    return "TV_" + letters + "_" + digits + ".LGL";
}

std::string GlobalGraphicsFilePath(const std::string& model, int number) {
    return FileHelper_GetModuleFolder() + GlobalGraphicsFileName(model, number);
}

int GlobalGraphicsFileDelete(const std::string& model, int number) {
    // Whatever the reason unlink fails, it is reported as 301, the missing graphics file.
    if (::unlink(GlobalGraphicsFilePath(model, number).c_str()) == 0) return 1;
    LastExportError = 301;
    ShowMessageBox(GraphicErrorText(100), GraphicErrorText(301), kBoxOk);
    return 0;
}

} // namespace vazi::graphic
