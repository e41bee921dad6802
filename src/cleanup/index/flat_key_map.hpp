#pragma once
// A map from a small key to a small value with open addressing: one linear probe sequence in one
// array, no allocation per entry, entries never removed. The cell tables of the indexes use it
// instead of std::unordered_map, whose node per entry costs an allocation and a cache miss.
//
// A free slot is told apart by its value: VacantValue<Value> names the value every free slot holds
// and that no stored value may equal. Unsigned 32-bit values (positions, list heads) use all bits
// set; a class type supplies `static Value vacant()` and `bool is_vacant() const`.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace dxfclean::cleanup::detail {

template <class Value>
struct VacantValue {
    static Value vacant() { return Value::vacant(); }
    static bool is_vacant(const Value& v) { return v.is_vacant(); }
};

template <>
struct VacantValue<std::uint32_t> {
    static constexpr std::uint32_t vacant() { return 0xFFFFFFFF; }
    static constexpr bool is_vacant(std::uint32_t v) { return v == 0xFFFFFFFF; }
};

template <class Key, class Value, class Hash>
class FlatKeyMap {
  public:
    // The value of key, or nullptr. Never adds the key.
    const Value* find(const Key& key) const {
        if (used_ == 0) return nullptr;
        for (std::size_t i = Hash{}(key)&mask_;; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (Vacancy::is_vacant(s.value)) return nullptr;
            if (s.key == key) return &s.value;
        }
    }
    Value* find(const Key& key) {
        return const_cast<Value*>(static_cast<const FlatKeyMap&>(*this).find(key));
    }

    // The value of key; `fresh` (never the vacant value) is stored first when the key is new.
    Value& get_or_add(const Key& key, const Value& fresh) {
        if ((used_ + 1) * 2 > capacity()) rehash(capacity() == 0 ? 64 : capacity() * 2);
        for (std::size_t i = Hash{}(key)&mask_;; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (Vacancy::is_vacant(s.value)) {
                s = {key, fresh};
                ++used_;
                return s.value;
            }
            if (s.key == key) return s.value;
        }
    }

    // Empties the map and makes room for `expected` keys without growing. The array is kept, so a
    // map refilled many times allocates only for the largest filling, and only the part in use is
    // cleared.
    void clear(std::size_t expected) { empty_to(capacity_for(expected)); }

    std::size_t size() const { return used_; }

  private:
    using Vacancy = VacantValue<Value>;
    struct Slot {
        Key key{};
        Value value = Vacancy::vacant();
    };

    // Half full at most: probe sequences stay short.
    static std::size_t capacity_for(std::size_t expected) {
        std::size_t cap = 16;
        while (cap < expected * 2) cap *= 2;
        return cap;
    }
    std::size_t capacity() const { return slots_.empty() ? 0 : mask_ + 1; }

    // No key, `cap` free slots in use (a power of two).
    void empty_to(std::size_t cap) {
        if (slots_.size() < cap) slots_.resize(cap);
        std::fill(slots_.begin(), slots_.begin() + static_cast<std::ptrdiff_t>(cap), Slot{});
        mask_ = cap - 1;
        used_ = 0;
    }

    void rehash(std::size_t cap) {
        std::vector<Slot> old(slots_.begin(),
                              slots_.begin() + static_cast<std::ptrdiff_t>(capacity()));
        empty_to(cap);
        for (const Slot& s : old)
            if (!Vacancy::is_vacant(s.value)) get_or_add(s.key, s.value);
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;  // capacity - 1 of the part of slots_ in use
    std::size_t used_ = 0;
};

}  // namespace dxfclean::cleanup::detail
