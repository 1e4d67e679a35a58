// Build-time tool: assembles the read-only device's image from committed files.
//   MakeReadOnlyImage <folder of the machine files> <barcode font .ttf> <output image>
// The image is a device in the flash file system's layout: header entry, one entry a file,
// the files' data one after the other, then zero bytes so that every 256-byte window a read
// of a file takes lies inside the image. The same inputs give the same bytes on every build.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kEntrySize = 21;
constexpr std::size_t kSector = 256;
constexpr std::uint32_t kDeviceSize = 53760;

struct ImageFile {
    const char* name; // as stored, trailing blanks included
    unsigned type;
    const char* source; // file under the machine-file folder; null for the font
};

// Entry order decides the order of a listing: the search runs from the last entry down.
constexpr ImageFile kFiles[] = {
    {"_trvbarl  ", 3, nullptr},       {"_burnint  ", 7, "burnint.txt"}, {"_burncnt  ", 7, "burncnt.txt"},
    {"_burneco  ", 7, "burneco.txt"}, {"_bcong   ", 8, "bcong.txt"},    {"_INT_209", 5, "INT_209.txt"},
    {"_INT_FAST", 5, "INT_FAST.txt"},
};

bool readFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The font file as the font-load command stores it: ESC, "0A" and the 10-character name,
// "00" (an outline font), the font's size as six digits and LF, the ESC that ended the
// download header, the font, then the printer's "OK" and LF.
std::string fontFile(const std::string& font) {
    char size[8];
    std::snprintf(size, sizeof size, "%06zu", font.size());
    return std::string("\x1b") + "0A_TRVBARL  " + "00" + size + "\n" + "\x1b" + font + "OK\n";
}

void putEntry(std::vector<std::uint8_t>& image, std::size_t at, const std::string& name, std::uint32_t a,
              std::uint32_t b, std::uint8_t last) {
    for (std::size_t i = 0; i < name.size() && i < 15; ++i)
        image[at + i] = static_cast<std::uint8_t>(name[i]);
    image[at + 15] = static_cast<std::uint8_t>(a);
    image[at + 16] = static_cast<std::uint8_t>(a >> 8);
    image[at + 17] = static_cast<std::uint8_t>(a >> 16);
    image[at + 18] = static_cast<std::uint8_t>(b);
    image[at + 19] = static_cast<std::uint8_t>(b >> 8);
    image[at + 20] = last;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <machine-file folder> <font.ttf> <output>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    std::vector<std::string> contents;
    for (const ImageFile& f : kFiles) {
        std::string bytes;
        const std::string path = f.source ? folder + "/" + f.source : std::string(argv[2]);
        if (!readFile(path, bytes)) {
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
            return 1;
        }
        contents.push_back(f.source ? bytes : fontFile(bytes));
    }
    const std::size_t entryCount = std::size(kFiles) + 1;
    const std::size_t directorySize = entryCount * kEntrySize;
    std::size_t end = directorySize;
    std::size_t windowEnd = kSector;
    for (const std::string& c : contents) {
        const std::size_t windows = (c.size() + kSector - 1) / kSector;
        windowEnd = std::max(windowEnd, end + windows * kSector);
        end += c.size();
    }
    std::vector<std::uint8_t> image(windowEnd, 0);
    // Header: volume name, device size, entry count with mark 5 and the read-only bit, A5h.
    putEntry(image, 0, "WONLYROOT", kDeviceSize, static_cast<std::uint32_t>(entryCount & 0xFF), 0xA5);
    image[19] = static_cast<std::uint8_t>(((entryCount >> 8) & 0x0F) | (5 << 4) | 0x80);
    std::size_t start = directorySize;
    for (std::size_t i = 0; i < contents.size(); ++i) {
        const auto size = static_cast<std::uint32_t>(contents[i].size());
        putEntry(image, (i + 1) * kEntrySize, kFiles[i].name, static_cast<std::uint32_t>(start), size,
                 static_cast<std::uint8_t>(((size >> 16) & 0x0F) | (kFiles[i].type << 4)));
        std::copy(contents[i].begin(), contents[i].end(), image.begin() + static_cast<std::ptrdiff_t>(start));
        start += contents[i].size();
    }
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    return out ? 0 : 1;
}
