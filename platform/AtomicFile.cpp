/*
 * Saves a file by filling a uniquely named neighbour and renaming it into place.
 */
#include "platform/AtomicFile.h"

#include "platform/FdIo.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool writeFileAtomically(const std::string& path, const std::string& bytes, unsigned mode) {
    std::string tmp = path + ".tmpXXXXXX";
    const int fd = mkstemp(tmp.data());
    if (fd < 0) return false;
    // Keep the permissions of a file that is already there.
    struct stat st {};
    fchmod(fd, ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : mode);
    bool ok = writeAll(fd, bytes.data(), bytes.size());
    // Synced before the rename, so that after a crash the name does not lead to unwritten data.
    ok = ok && ::fsync(fd) == 0;
    // Closes even after a failure, and a close error counts too.
    ok = (::close(fd) == 0) && ok;
    if (ok && std::rename(tmp.c_str(), path.c_str()) == 0) return true;
    ::unlink(tmp.c_str());
    return false;
}

} // namespace platform
