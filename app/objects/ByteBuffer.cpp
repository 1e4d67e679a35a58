/*
 * Reads a whole file as raw bytes; text and name are emptied first and set only after a complete
 * read, so a failure leaves nothing of the previous file.
 */
#include "app/objects/ByteBuffer.h"

#include "app/core/ErrorMng.h"

#include <cerrno>
#include <fstream>
#include <iterator>

bool ByteBuffer::LoadFile(const std::string& path) {
    bytes_.clear();
    fileName_.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ErrorMng::TrapErrno(errno ? errno : ENOENT);
        return false;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        ErrorMng::TrapErrno(errno ? errno : EIO);
        return false;
    }
    bytes_ = std::move(bytes);
    fileName_ = path;
    return true;
}
