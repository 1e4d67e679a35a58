// Short secrets (passwords) enciphered with a per-user key.
//
// The key is 32 random bytes in <configRoot>/brevik-secret.key (mode 0600), created on first
// use. The enciphered text is "ENC1:" followed by base64 of nonce + secretbox, so a stored value
// tells by its prefix whether it is enciphered. Deciphering with a lost or different key fails
// (nothing is returned), it never yields an empty or made-up secret.
#pragma once

#include <optional>
#include <string>

namespace platform::secrets {

inline constexpr const char* kPrefix = "ENC1:";

// The text form of the enciphered secret; nothing when no key can be had (no random source,
// key file unreadable or not writable).
std::optional<std::string> encipher(const std::string& plain);

// The secret back; nothing when the text is not in the enciphered form, is damaged, or was
// enciphered with another key. A missing key file is not created here.
std::optional<std::string> decipher(const std::string& enciphered);

// True when the text carries the enciphered form's prefix.
bool isEnciphered(const std::string& text);

// Where the key lives.
std::string keyFilePath();

} // namespace platform::secrets
