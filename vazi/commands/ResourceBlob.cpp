#include "vazi/commands/ResourceBlob.h"

#include <utility>

namespace vazi {

ResourceBlob::ResourceBlob(std::int32_t type, std::int32_t id, std::string name)
    : type_(type), id_(id), name_(std::move(name)) {}

const EmbeddedResource* ResourceBlob::Find() const {
    for (const auto& resource : embedded::Resources())
        if (resource.type == type_ && resource.id == id_) return &resource;
    return nullptr;
}

std::size_t ResourceBlob::FindSize() const {
    const EmbeddedResource* resource = Find();
    return resource ? resource->size : 0;
}

std::size_t ResourceBlob::Load() {
    copy_.clear();
    copy_.shrink_to_fit();
    const EmbeddedResource* resource = Find();
    if (!resource) return 0;
    copy_.assign(resource->bytes, resource->bytes + resource->size);
    return copy_.size();
}

} // namespace vazi
