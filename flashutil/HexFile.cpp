/*
 * Reads transfer files into lines, checks their Intel HEX records and adds up their data bytes.
 * File bytes are cut into lines first, and the checker then walks these lines once, carrying the
 * base address and the address ranges already taken from record to record. The checksum class
 * works on the same lines but is more lenient: it adds the pairs it can read and does not test a
 * record's own checksum. A failed read comes back as an empty optional, a fault as a value that a
 * separate function turns into text.
 */
#include "flashutil/HexFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>
#include <map>

namespace ladrin {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Gives nothing when either character would lie past the end, so callers need not test the length
// for the second digit. "3A" gives 3 * 16 + 10 = 58.
std::optional<unsigned> hexPair(std::string_view s, std::size_t at) {
    if (at + 1 >= s.size()) return std::nullopt;
    int hi = hexDigit(s[at]);
    int lo = hexDigit(s[at + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    return static_cast<unsigned>(hi * 16 + lo);
}

} // namespace

std::vector<std::string> SplitTransferLines(std::string_view bytes) {
    // The cut comes before the splitting, so text just ahead of the mark becomes a last line
    // without LF.
    auto eof = bytes.find('\x1A');
    if (eof != std::string_view::npos) bytes = bytes.substr(0, eof);
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        // Only a CR directly before LF is dropped: "A\r\r\nB" gives the lines "A\r\n" and "B".
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        line.push_back(c);
        if (c == '\n') {
            lines.push_back(std::move(line));
            // A moved-from string has an unspecified value, so it is cleared before it is filled
            // again.
            line.clear();
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

std::optional<std::string> ReadFileBytes(const std::string& path) {
    // Plain descriptors: a stream would throw on a folder, which opens but cannot be read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
            bytes.append(chunk, static_cast<std::size_t>(n));
            continue;
        }
        // A signal can interrupt a read before any data arrive; that is no fault of the file, so
        // the read is tried again.
        if (n < 0 && errno == EINTR) continue;
        ::close(fd);
        // n is 0 at the end of the file, so an empty file gives an empty string, not nothing.
        // After a read error the bytes gathered so far are dropped.
        if (n < 0) return std::nullopt;
        return bytes;
    }
}

std::optional<std::vector<std::string>> ReadTransferLines(const std::string& path) {
    auto bytes = ReadFileBytes(path);
    if (!bytes) return std::nullopt;
    return SplitTransferLines(*bytes);
}

namespace {

// The bytes of one record line (':' and the trailing line end and blanks left out); nothing when
// the line has an odd number of digits or a character that is not one.
std::optional<std::vector<unsigned>> recordBytes(std::string_view line) {
    while (!line.empty() &&
           (line.back() == '\n' || line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    // The line must begin with ':'. The loop above stops there at the latest, so there is a
    // character to remove.
    line.remove_prefix(1);
    if (line.size() % 2 != 0) return std::nullopt;
    std::vector<unsigned> bytes;
    bytes.reserve(line.size() / 2);
    for (std::size_t at = 0; at < line.size(); at += 2) {
        auto b = hexPair(line, at);
        if (!b) return std::nullopt;
        bytes.push_back(*b);
    }
    return bytes;
}

// Besides the form, this guards the base records below: r[4] and r[5] can be read there because
// types 2 and 4 passed with a count of 2.
bool countFitsType(unsigned type, unsigned count) {
    switch (type) {
    case 0:
        return true;
    case 1:
        return count == 0;
    case 2:
    case 4:
        return count == 2;
    case 3:
    case 5:
        return count == 4;
    default:
        return false;
    }
}

} // namespace

std::optional<HexFault> CheckHexRecords(const std::vector<std::string>& lines) {
    std::uint64_t base = 0;
    bool ended = false;
    bool anyData = false;
    std::map<std::uint64_t, std::uint64_t> taken; // start -> end (exclusive) of the data so far
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        if (line.empty() || line[0] != ':') continue;
        const HexFault bad{HexFault::Kind::BadLine, static_cast<int>(n + 1)};
        auto bytes = recordBytes(line);
        // Five bytes are the least a record has: count, two of offset, type and checksum. The test
        // must precede the reads of r[0] to r[3]. A second end record is bad as well, since ended
        // is already set.
        if (!bytes || bytes->size() < 5 || ended) return bad;
        const std::vector<unsigned>& r = *bytes;
        const unsigned count = r[0];
        const unsigned offset = r[1] * 256 + r[2];
        const unsigned type = r[3];
        if (r.size() != count + 5 || !countFitsType(type, count)) return bad;
        unsigned sum = 0;
        for (unsigned b : r)
            sum += b;
        // The checksum byte is part of the sum, so a sound record adds up to a multiple of 256: 03
        // 00 30 00 02 33 7A 1E gives exactly 256.
        if (sum % 256 != 0) return bad;
        switch (type) {
        case 0: {
            // An empty data record takes no address and does not count as data, so a file with
            // only such records ends as NoData.
            if (count == 0) break;
            // The last byte may sit at offset 0xFFFF: 16 bytes at 0xFFF0 end at 0x10000 and pass,
            // 17 do not.
            if (offset + count > 0x10000) return bad;
            const std::uint64_t start = base + offset;
            const std::uint64_t end = start + count;
            // The stored ranges never overlap, so only the two neighbours matter. With 0x100 to
            // 0x110 taken, 16 bytes at 0xF8 reach into the next range, and data at 0x108 start
            // inside the previous one. Ranges that merely touch pass.
            auto next = taken.lower_bound(start);
            if (next != taken.end() && next->first < end) return bad;
            if (next != taken.begin() && std::prev(next)->second > start) return bad;
            taken.emplace(start, end);
            anyData = true;
            break;
        }
        case 1:
            ended = true;
            break;
        case 2:
            // The base counts in units of 16 bytes: data 12 00 give 0x12000. It replaces the
            // former base, whichever type set that.
            base = static_cast<std::uint64_t>(r[4] * 256 + r[5]) << 4;
            break;
        case 4:
            // Here the two bytes are the upper half of a 32-bit address: 00 01 give 0x10000.
            base = static_cast<std::uint64_t>(r[4] * 256 + r[5]) << 16;
            break;
        default:
            break;
        }
    }
    // Asked before the end record, so a file that lacks both is reported as having no data.
    if (!anyData) return HexFault{HexFault::Kind::NoData, 0};
    if (!ended) return HexFault{HexFault::Kind::NoEndRecord, 0};
    return std::nullopt;
}

std::string HexFaultMessage(const HexFault& fault, const std::string& path) {
    switch (fault.kind) {
    case HexFault::Kind::BadLine:
        return "Line " + std::to_string(fault.line) + " of " + path + " is not a valid HEX record.";
    case HexFault::Kind::NoEndRecord:
        return "File " + path + " has no end record.";
    case HexFault::Kind::NoData:
        return "File " + path + " has no data records.";
    }
    return {};
}

bool HexChecksum::addLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    if (line.empty() || line[0] != ':') return true;
    auto count = hexPair(line, 1);
    if (!count) return false;
    bool whole = true;
    for (unsigned i = 0; i < *count; ++i) {
        // The data start at index 9, after the colon and eight digits of count, offset and type;
        // byte 1 is at 11.
        std::size_t at = 9 + 2 * static_cast<std::size_t>(i);
        if (at >= line.size()) return false; // the count runs past the line
        // A bad pair is skipped and later pairs still count. Bytes added before a false result
        // stay in the sum, which wraps at 16 bits.
        if (auto b = hexPair(line, at))
            sum_ = static_cast<std::uint16_t>(sum_ + *b);
        else
            whole = false;
    }
    return whole;
}

std::optional<std::uint16_t> LeadingHexNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
        ++i;
    std::uint32_t v = 0;
    std::size_t start = i;
    for (; i < text.size(); ++i) {
        int d = hexDigit(text[i]);
        if (d < 0) break;
        // The mask keeps the last four digits, so a text of any length cannot overflow: "12345"
        // gives 0x2345.
        v = ((v << 4) | static_cast<std::uint32_t>(d)) & 0xFFFFu;
    }
    if (i == start) return std::nullopt;
    return static_cast<std::uint16_t>(v);
}

} // namespace ladrin
