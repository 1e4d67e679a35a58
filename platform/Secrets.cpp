/*
 * Turns a short text into a prefixed base64 string and back with libsodium's secretbox, under a
 * key kept in a file of the configuration folder. encipher makes the key file when there is none,
 * while decipher only loads it, so reading a stored value changes nothing on disk. Both go through
 * sodiumReady before any other libsodium call, and both wipe their copy of the key once the cipher
 * call is done. Failures come back as an empty optional.
 */
#include "platform/Secrets.h"

#include "platform/FdIo.h"
#include "platform/Paths.h"

#include <sodium.h>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::secrets {
namespace {

using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

bool sodiumReady() {
    // sodium_init gives 1 when the library is already set up, so only a negative answer is a
    // failure. The static runs it once and keeps the answer for the whole process.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::optional<Key> loadKey() {
    const std::string path = keyFilePath();
    // O_NOFOLLOW refuses a symbolic link at the name. The checks below use the open descriptor and
    // not the path, so they hold for the very file that is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    Key key{};
    struct stat st {};
    // A key file that others may read or that is not ours is not trusted.
    const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() &&
                    (st.st_mode & 077) == 0 && st.st_size == static_cast<off_t>(key.size()) &&
                    platform::readUpTo(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
    ::close(fd);
    // A failed read may have left part of a key in the buffer, so it is wiped before it is
    // dropped.
    if (!ok) {
        sodium_memzero(key.data(), key.size());
        return std::nullopt;
    }
    return key;
}

std::optional<Key> loadOrCreateKey() {
    if (auto key = loadKey()) return key;
    const std::string path = keyFilePath();
    Key key{};
    randombytes_buf(key.data(), key.size());
    // O_EXCL: never overwrite a key that exists (it may only be unreadable for us right now).
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        // Either another process made the file after the first loadKey, or the file there failed
        // its checks. Loading again takes the other's key instead of a second one; if that is
        // still being written, the size test fails and nothing is returned.
        if (errno == EEXIST) return loadKey();
        return std::nullopt;
    }
    bool ok = platform::writeAll(fd, key.data(), key.size());
    // The call stands before "&& ok" so that it runs even after a failed write; the same order
    // below makes sure the descriptor is closed.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    // A partly written file would fail loadKey's size test and also block O_EXCL, so it is removed
    // to let a later call start afresh.
    if (!ok) {
        ::unlink(path.c_str());
        return std::nullopt;
    }
    return key;
}

std::string toBase64(const std::vector<unsigned char>& bytes) {
    const std::size_t len = sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    std::string out(len, '\0');
    sodium_bin2base64(out.data(), len, bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    // len counts the closing zero that libsodium writes: 3 bytes give a len of 5 and a text of 4
    // characters.
    out.resize(len - 1);
    return out;
}

std::optional<std::vector<unsigned char>> fromBase64(const std::string& text) {
    if (text.empty()) return std::nullopt;
    // Base64 text is longer than the bytes it stands for, so its own length is room enough.
    std::vector<unsigned char> bytes(text.size());
    std::size_t len = 0;
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &len, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0)
        return std::nullopt;
    bytes.resize(len);
    return bytes;
}

} // namespace

std::string keyFilePath() { return configRoot() + "/brevik-secret.key"; }

bool isEnciphered(const std::string& text) { return text.rfind(kPrefix, 0) == 0; }

std::optional<std::string> encipher(const std::string& plain) {
    if (!sodiumReady()) return std::nullopt;
    auto key = loadOrCreateKey();
    if (!key) return std::nullopt;
    // Layout: nonce (24 bytes), tag (16), then as many bytes as the secret has; a secret of 10
    // bytes gives 50.
    std::vector<unsigned char> out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size());
    unsigned char* nonce = out.data();
    // The nonce must be new for each call under the same key; as a result the same secret gives a
    // different text every time.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(out.data() + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), nonce,
                          key->data());
    sodium_memzero(key->data(), key->size());
    return std::string(kPrefix) + toBase64(out);
}

std::optional<std::string> decipher(const std::string& enciphered) {
    if (!isEnciphered(enciphered) || !sodiumReady()) return std::nullopt;
    const auto bytes = fromBase64(enciphered.substr(std::char_traits<char>::length(kPrefix)));
    // Anything shorter than nonce and tag would make the unsigned subtraction below wrap. Exactly
    // 40 bytes is valid and stands for an empty secret.
    if (!bytes || bytes->size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) return std::nullopt;
    auto key = loadKey();
    if (!key) return std::nullopt;
    std::string plain(bytes->size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
    const int rc = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                              bytes->data() + crypto_secretbox_NONCEBYTES,
                                              bytes->size() - crypto_secretbox_NONCEBYTES, bytes->data(),
                                              key->data());
    sodium_memzero(key->data(), key->size());
    if (rc != 0) return std::nullopt;
    return plain;
}

} // namespace platform::secrets
