#include "vazi/emulator/vars/RecordFiles.h"

#include "vazi/emulator/fs/FlashFs.h"
#include "vazi/emulator/interp/PrinterError.h"

#include <array>

namespace vazi::emu {

namespace {

constexpr std::int32_t kErrorBadCase = 4095;
constexpr std::int32_t kErrorWrite = 4096;
constexpr std::int32_t kErrorRead = 4097;
constexpr std::int32_t kErrorBadCopy = 4098;
constexpr std::int32_t kErrorTempFile = 4099;
constexpr std::int32_t kErrorRestWithoutLf = 10100;
constexpr std::size_t kCopyPiece = 100;

// The interpreter stores a graphic line as ESC "0V", the 10-character name, 9 characters and
// a 6-digit size; the raw bytes behind it are size + 1 long.
constexpr std::size_t kGraphicSizeAt = 3 + 10 + 9;
constexpr std::size_t kGraphicSizeDigits = 6;

std::int64_t tell(int handle) {
    std::int64_t position = 0;
    int err = 0;
    fs::FsTell(handle, position, err);
    return position;
}

bool write(int handle, std::string_view bytes) {
    if (bytes.empty()) return true;
    int err = 0;
    const std::int64_t written = fs::FsWrite(handle, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             static_cast<std::int64_t>(bytes.size()), err);
    return err == 0 && written == static_cast<std::int64_t>(bytes.size());
}

// The payload size of a graphic line; -1 when the line is too short to hold one.
std::int64_t graphicPayload(std::string_view line) {
    if (line.size() < kGraphicSizeAt + kGraphicSizeDigits) return -1;
    std::int64_t size = 0;
    for (std::size_t i = kGraphicSizeAt; i < kGraphicSizeAt + kGraphicSizeDigits; ++i) {
        const char c = line[i];
        if (c == ' ') continue;
        if (c < '0' || c > '9') break;
        size = size * 10 + (c - '0');
    }
    return size + 1;
}

bool recordMatches(std::string_view rest, std::string_view name, bool formatFile) {
    if (rest.substr(0, name.size()) != name) return false;
    std::size_t at = name.size();
    // A format file fills the name with blanks to 9 characters before its separating blank.
    if (formatFile)
        for (; at < 9; ++at)
            if (at >= rest.size() || rest[at] != ' ') return false;
    return at < rest.size() && rest[at] == ' ';
}

} // namespace

int RecordFileReadLine(int handle, std::string& line, std::size_t maximum) {
    line.clear();
    const std::int64_t start = tell(handle);
    std::array<char, kRecordLineLimit + 1> buffer{};
    const std::size_t want = std::min(maximum, buffer.size());
    int err = 0;
    const std::int64_t got = fs::FsRead(handle, reinterpret_cast<std::uint8_t*>(buffer.data()),
                                        static_cast<std::int64_t>(want), err);
    const std::string_view read(buffer.data(), got > 0 ? static_cast<std::size_t>(got) : 0);
    const auto lf = read.find('\n');
    if (lf == std::string_view::npos) {
        // The end of the file comes first: a last line without LF does not count.
        if (read.size() < want) return 0;
        return -1;
    }
    line.assign(read.substr(0, lf + 1));
    fs::FsSeek(handle, start + static_cast<std::int64_t>(lf) + 1, err);
    return 1;
}

int RecordFileSearch(std::string_view name, int handle, std::string_view prefix, std::int64_t& position) {
    int err = 0;
    fs::FsSeek(handle, 0, err);
    const bool formatFile = prefix == "\x1b"
                                      "0E";
    std::int64_t afterLastWithPrefix = -1;
    std::int64_t afterFirstLine = -1;
    std::string line;
    for (;;) {
        const std::int64_t lineStart = tell(handle);
        const int r = RecordFileReadLine(handle, line, kRecordLineLimit);
        if (r < 0) return 0;
        if (r == 0) break;
        if (line.compare(0, 3,
                         "\x1b"
                         "0V") == 0) {
            const std::int64_t payload = graphicPayload(line);
            // A size that reaches past the end ends the search there.
            if (payload < 0 || fs::FsSeek(handle, tell(handle) + payload, err) != 0) break;
        }
        if (afterFirstLine < 0) afterFirstLine = tell(handle);
        if (line.compare(0, prefix.size(), prefix) != 0) continue;
        afterLastWithPrefix = tell(handle);
        if (recordMatches(std::string_view(line).substr(prefix.size()), name, formatFile)) {
            position = lineStart;
            return 2;
        }
    }
    position = afterLastWithPrefix >= 0 ? afterLastWithPrefix : afterFirstLine >= 0 ? afterFirstLine : 0;
    return 1;
}

bool RecordFileCopy(int source, int target, std::int64_t count) {
    std::array<std::uint8_t, kCopyPiece> piece{};
    while (count != 0) {
        const std::int64_t want =
            count < 0 ? static_cast<std::int64_t>(piece.size()) : std::min<std::int64_t>(count, piece.size());
        int err = 0;
        const std::int64_t got = fs::FsRead(source, piece.data(), want, err);
        if (got > 0 && !write(target, std::string_view(reinterpret_cast<const char*>(piece.data()),
                                                       static_cast<std::size_t>(got)))) {
            SetPrinterError(kErrorWrite);
            return false;
        }
        if (got < want) {
            if (count < 0) return true;
            SetPrinterError(kErrorBadCopy);
            return false;
        }
        if (count > 0) count -= got;
    }
    return true;
}

bool RecordFileRewrite(int source, int target, std::string_view head, std::string_view rest,
                       std::int64_t position, int found) {
    int err = 0;
    if (source >= 0) {
        fs::FsSeek(source, 0, err);
        if (!RecordFileCopy(source, target, position)) return false;
    }
    if (!head.empty()) {
        const auto lf = rest.substr(0, kRecordLineLimit + 1).find('\n');
        bool written = false;
        if (lf == std::string_view::npos)
            SetPrinterError(kErrorRestWithoutLf);
        else
            written = write(target, head) && write(target, " ") && write(target, rest.substr(0, lf + 1));
        if (!written) {
            SetPrinterError(kErrorWrite);
            return false;
        }
    }
    if (found == 2) {
        std::string old;
        for (;;) {
            const int r = RecordFileReadLine(source, old, kRecordLineLimit);
            if (r == 1) break;
            // A line longer than a record is skipped piece by piece up to its LF.
            if (r == 0 || source < 0) {
                SetPrinterError(kErrorRead);
                return false;
            }
        }
    } else if (found != 1) {
        SetPrinterError(kErrorBadCase);
        return false;
    }
    if (source < 0) return true;
    return RecordFileCopy(source, target, -1);
}

bool RecordFileRewriteThrough(int source, const std::string& file, const std::string& temp, std::uint8_t type,
                              std::string_view head, std::string_view rest, std::int64_t position,
                              int found) {
    int err = 0;
    const int target = fs::FsOpen(temp, 1, type, err);
    if (target < 0) {
        if (source >= 0) fs::FsClose(source, err);
        fs::FsDelete(temp, type, err);
        SetPrinterError(kErrorTempFile);
        return false;
    }
    const bool ok = RecordFileRewrite(source, target, head, rest, position, found);
    if (source >= 0) fs::FsClose(source, err);
    int closeErr = 0;
    fs::FsClose(target, closeErr);
    if (!ok || closeErr != 0) {
        fs::FsDelete(temp, type, err);
        return false;
    }
    fs::FsDelete(file, type, err);
    err = 0;
    return fs::FsRename(temp, file, type, err) == 0 && err == 0;
}

bool RecordFileUpdate(const std::string& file, const std::string& temp, std::uint8_t type,
                      std::string_view name, std::string_view prefix, std::string_view head,
                      std::string_view rest) {
    int err = 0;
    const int source = fs::FsOpen(file, 0, type, err);
    std::int64_t position = 0;
    int found = 1;
    if (source >= 0) {
        found = RecordFileSearch(name, source, prefix, position);
        if (found == 0) {
            fs::FsClose(source, err);
            return false;
        }
    }
    return RecordFileRewriteThrough(source, file, temp, type, head, rest, position, found);
}

} // namespace vazi::emu
