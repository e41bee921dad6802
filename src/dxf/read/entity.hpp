#pragma once
// A view of one entity of a Document with typed access to its group codes. Attributes are found
// by group code, whatever their order; the first tag of a code counts.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "dxf/read/document.hpp"
#include "dxf/read/tag_values.hpp"
#include "model/geometry.hpp"

namespace dxfclean::dxf {

class Entity {
  public:
    Entity(const Document& doc, std::uint32_t index) : doc_(&doc), index_(index) {}

    const Document& doc() const { return *doc_; }
    std::uint32_t index() const { return index_; }

    // The type name as stored, without padding ("LINE", "LWPOLYLINE", ...).
    std::string_view type() const;
    // The type among those the reader tells apart, `other` for the rest.
    EntityType known_type() const { return record().type; }

    // The attribute tags (the type tag left out).
    std::span<const Tag> tags() const {
        const EntityRecord& r = record();
        return doc_->tags().subspan(r.first_tag + 1, r.end_tag - r.first_tag - 1);
    }
    const Tag* find(int code) const {
        for (const Tag& t : tags()) {
            if (t.code == code) return &t;
        }
        return nullptr;
    }

    std::uint32_t child_count() const { return record().child_count; }
    // The number of its tags of group 10, as read.
    std::uint32_t point_tags() const { return record().point_tags; }
    Entity child(std::uint32_t i) const { return Entity(*doc_, index_ + 1 + i); }

    // Handle (group 5, or 105), "" when there is none.
    std::string handle() const;
    // "LINE (handle 1F, line 30)": names the entity in messages.
    std::string describe() const;

    // Numbers: nullopt when the code is absent; throws dxfclean::Error naming the place, the
    // entity and the value when it is present but holds no number.
    std::optional<double> real(int code) const;
    std::optional<std::int64_t> integer(int code) const;
    // Decoded text; nullopt when absent.
    std::optional<std::string> text(int code) const;

    // The number of one tag; false when it holds none.
    bool tag_real(const Tag& tag, double& out) const {
        return dxf::tag_real(tag, doc_->format(), out);
    }
    [[noreturn]] void throw_not_a_number(const Tag& tag) const;

  private:
    const EntityRecord& record() const { return doc_->record(index_); }

    const Document* doc_;
    std::uint32_t index_;
};

}  // namespace dxfclean::dxf
