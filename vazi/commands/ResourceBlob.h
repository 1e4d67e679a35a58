// Binary resources built into the library (the TrueType fonts of the preview), looked up by
// resource type and number. The bytes are generated at build time from files in resources/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vazi {

struct EmbeddedResource {
    std::int32_t type;
    std::int32_t id;
    const unsigned char* bytes;
    std::size_t size;
};

namespace embedded {
// Every resource built into the library (defined by the generated table).
std::span<const EmbeddedResource> Resources();
} // namespace embedded

class ResourceBlob {
  public:
    static constexpr std::int32_t kFontType = 256;
    static constexpr std::int32_t kPreviewFontId = 1009; // downloaded by the preview as "ARIAL"
    static constexpr std::int32_t kSecondFontId = 1008;

    // Stores type, number and a label; nothing is copied yet.
    ResourceBlob(std::int32_t type, std::int32_t id, std::string name);

    // Size of the resource in bytes; 0 when the library carries none of that type and number.
    std::size_t FindSize() const;
    // Replaces the owned copy by the resource's bytes and answers their count; 0 and no copy
    // when the resource does not exist.
    std::size_t Load();

    // The copy made by the last successful Load (empty before); valid until the next Load.
    const std::vector<unsigned char>& Bytes() const { return copy_; }
    const std::string& Name() const { return name_; }
    std::int32_t Type() const { return type_; }
    std::int32_t Id() const { return id_; }

  private:
    const EmbeddedResource* Find() const;

    std::int32_t type_;
    std::int32_t id_;
    std::string name_;
    std::vector<unsigned char> copy_;
};

} // namespace vazi
