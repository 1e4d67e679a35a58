// Items numbered 1, 2, 3 ... in the order they were added, each with an optional key. An empty
// key is never found; a number outside 1..Count, or an unknown key, throws std::out_of_range.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

template <class T> class KeyedCollection {
public:
    // `noun` names an item in the messages of the exceptions ("no such printer").
    explicit KeyedCollection(const char* noun) : noun_(noun) {}

    // `make` gives the new item (a std::unique_ptr<T>); it is not called when the key is taken.
    template <class Make> T& Add(const std::string& key, Make&& make) {
        if (!key.empty() && std::any_of(items_.begin(), items_.end(), [&](const Entry& e) { return e.key == key; }))
            throw std::invalid_argument(std::string(noun_) + " key already used");
        items_.push_back(Entry{key, make()});
        return *items_.back().item;
    }

    T& Item(int32_t index) { return *items_[Position(index)].item; }
    const T& Item(int32_t index) const { return *items_[Position(index)].item; }
    T& Item(const std::string& key) {
        for (auto& e : items_)
            if (!key.empty() && e.key == key) return *e.item;
        throw std::out_of_range(NoSuch());
    }

    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    void Remove(int32_t index) { items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(Position(index))); }
    void Clear() { items_.clear(); }

private:
    struct Entry {
        std::string key;
        std::unique_ptr<T> item;
    };

    std::size_t Position(int32_t index) const {
        if (index < 1 || index > Count()) throw std::out_of_range(NoSuch());
        return static_cast<std::size_t>(index - 1);
    }
    std::string NoSuch() const { return std::string("no such ") + noun_; }

    const char* noun_;
    std::vector<Entry> items_;
};
