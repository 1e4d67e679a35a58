/*
 * Keeps parsed files in one process-wide list behind a mutex. parsedFile looks at the path's
 * identity first and answers from the list when it matches and the entry is settled. Otherwise it
 * loads the bytes, then either keeps the old index because nothing differs or builds a new one.
 * Dropping an entry gives up only the cache's share of its index, so a reader still holding it is
 * not disturbed.
 */
#include "platform/ProfileCache.h"

#include "platform/FdIo.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

namespace platform::profile::detail {
namespace {

// A file replaced by a rename shows up as another inode, and the change time moves even when a
// program sets the modification time back.
struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{}, changed{};
};

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool operator==(const Identity& a, const Identity& b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size &&
           sameTime(a.modified, b.modified) && sameTime(a.changed, b.changed);
}

Identity identityOf(const struct stat& st) {
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// How long after its last change a file's times can still miss a change: longer than the
// clock tick of its file system's times. Local file systems take the kernel's tick (10 ms at
// most); FAT keeps two-second times, and a share or a user-space file system gets its times
// from elsewhere.
std::int64_t settleNanoseconds(int fd) {
    constexpr std::int64_t kLocal = 50'000'000;
    constexpr std::int64_t kCoarse = 3'000'000'000;
    struct statfs fs {};
    // An unknown file system gets the long window, which costs only extra reads.
    if (::fstatfs(fd, &fs) != 0) return kCoarse;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x4d44:     // FAT
    case 0x2011BAB0: // exFAT
    case 0x6969:     // NFS
    case 0x517B:     // SMB
    case 0xFF534D42: // CIFS
    case 0xFE534D42: // SMB2
    case 0x65735546: // FUSE
    case 0x01021997: // 9P
    case 0x786F4256: // virtiofs
        return kCoarse;
    default:
        return kLocal;
    }
}

// A file modified at 10.98 s and read at 11.01 s has an age of 30 ms, so it is not settled within
// a 50 ms window. A modification time in the future gives a negative age and stays unsettled too.
bool settled(const Identity& id, std::int64_t window, const timespec& readStart) {
    const std::int64_t age =
        (static_cast<std::int64_t>(readStart.tv_sec) - id.modified.tv_sec) * 1'000'000'000 +
        (readStart.tv_nsec - id.modified.tv_nsec);
    return age > window;
}

timespec now() {
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return t;
}

// Regular files only: a pipe or a device given as a profile must not hang the program.
bool load(const std::string& file, std::string& bytes, Identity& id, std::int64_t* window = nullptr) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              static_cast<std::uint64_t>(st.st_size) <= ProfileIndex::kMaxFileSize;
    if (ok) {
        // Taken from the open descriptor and before the read, so it belongs to the file whose
        // bytes follow, even if the path is replaced meanwhile.
        id = identityOf(st);
        if (window) *window = settleNanoseconds(fd);
        bytes.resize(static_cast<std::size_t>(st.st_size));
        const ssize_t got = readUpTo(fd, bytes.data(), bytes.size());
        ok = got >= 0;
        // A file that grew meanwhile has a new identity: the next read parses it again.
        if (ok) bytes.resize(static_cast<std::size_t>(got));
    }
    ::close(fd);
    return ok;
}

struct CachedFile {
    std::string file;
    Identity id;
    // Once true, a matching identity is enough and the bytes are not read again.
    bool settled = false;
    std::shared_ptr<const ProfileIndex> index;
    std::uint64_t lastUse = 0;
};

struct Cache {
    std::mutex lock;
    std::vector<CachedFile> files;
    std::uint64_t uses = 0;

    std::vector<CachedFile>::iterator find(const std::string& file) {
        return std::find_if(files.begin(), files.end(), [&](const CachedFile& c) { return c.file == file; });
    }
};

Cache& cache() {
    static Cache c;
    return c;
}

} // namespace

bool readWholeFile(const std::string& file, std::string& bytes) {
    Identity id;
    return load(file, bytes, id);
}

std::shared_ptr<const ProfileIndex> parsedFile(const std::string& file) {
    Cache& c = cache();
    // Held through loading and parsing as well, so threads asking for the same file do not parse
    // it twice.
    const std::lock_guard<std::mutex> guard(c.lock);
    auto kept = c.find(file);
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        if (kept != c.files.end()) c.files.erase(kept);
        return nullptr;
    }
    if (kept != c.files.end() && kept->id == identityOf(st)) {
        kept->lastUse = ++c.uses;
        if (kept->settled) return kept->index;
    }

    // Must come before the load: a later time would make the file look older than it was when
    // read, and settle it too early.
    const timespec readStart = now();
    std::string bytes;
    Identity id;
    std::int64_t window = 0;
    if (!load(file, bytes, id, &window)) {
        if (kept != c.files.end()) c.files.erase(kept);
        return nullptr;
    }
    // An unsettled entry whose bytes are unchanged keeps its index and may become settled here.
    if (kept != c.files.end() && kept->id == id && kept->index->bytes() == bytes) {
        kept->settled = settled(id, window, readStart);
        return kept->index;
    }
    auto index = std::make_shared<const ProfileIndex>(std::move(bytes));
    // Making room happens only when kept points at no entry, so the erase cannot invalidate it;
    // push_back can move the list, so kept is set afterwards.
    if (kept == c.files.end()) {
        if (c.files.size() >= kCachedFiles)
            c.files.erase(std::min_element(
                c.files.begin(), c.files.end(),
                [](const CachedFile& a, const CachedFile& b) { return a.lastUse < b.lastUse; }));
        c.files.push_back({file, {}, false, nullptr, 0});
        kept = c.files.end() - 1;
    }
    kept->id = id;
    kept->settled = settled(id, window, readStart);
    kept->index = index;
    kept->lastUse = ++c.uses;
    return index;
}

void forgetFile(const std::string& file) {
    Cache& c = cache();
    const std::lock_guard<std::mutex> guard(c.lock);
    auto kept = c.find(file);
    if (kept != c.files.end()) c.files.erase(kept);
}

} // namespace platform::profile::detail
