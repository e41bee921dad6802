#pragma once
// A map from a small key to a 32-bit value with open addressing: one probe sequence in one
// array, no allocation per entry. Entries are never removed.

#include <cstdint>
#include <vector>

namespace dxfclean::cleanup::detail {

template <class Key, class Hash>
class FlatKeyMap {
  public:
    static constexpr std::uint32_t absent = 0xFFFFFFFF;

    // The value of key, or absent.
    std::uint32_t find(const Key& key) const {
        if (slots_.empty()) return absent;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = Hash{}(key)&mask;; i = (i + 1) & mask) {
            const Slot& s = slots_[i];
            if (s.value == absent) return absent;
            if (s.key == key) return s.value;
        }
    }

    // The value of key, set to `fresh` when the key is new.
    std::uint32_t& get_or_add(const Key& key, std::uint32_t fresh) {
        if ((size_ + 1) * 2 > slots_.size()) grow();
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = Hash{}(key)&mask;; i = (i + 1) & mask) {
            Slot& s = slots_[i];
            if (s.value == absent) {
                s = {key, fresh};
                ++size_;
                return s.value;
            }
            if (s.key == key) return s.value;
        }
    }

    std::size_t size() const { return size_; }

  private:
    struct Slot {
        Key key{};
        std::uint32_t value = absent;
    };
    void grow() {
        std::vector<Slot> old(slots_.empty() ? 64 : slots_.size() * 2);
        old.swap(slots_);
        size_ = 0;
        for (const Slot& s : old)
            if (s.value != absent) get_or_add(s.key, s.value);
    }
    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

}  // namespace dxfclean::cleanup::detail
