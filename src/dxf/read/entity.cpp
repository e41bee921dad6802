/*
 * Converts an entity's raw tags when asked and words the errors about them. The typed accessors
 * look up the first tag of a code and return nullopt if there is none; a number that cannot be
 * read ends in throw_not_a_number(), which joins the tag's place, its value and describe().
 */
#include "dxf/read/entity.hpp"

#include "common/error.hpp"
#include "dxf/read/tag_values.hpp"

namespace dxfclean::dxf {

// The result is a view into the document's buffer and must not outlive it.
std::string_view Entity::type() const {
    return trim(doc_->tags()[record().first_tag].value());
}

std::string Entity::handle() const {
    const Tag* t = find(5);
    if (!t) t = find(105);
    return t ? printable(trim(t->value())) : std::string();
}

std::string Entity::describe() const {
    std::string out = printable(type());
    out += " (";
    const std::string h = handle();
    if (!h.empty()) out += "handle " + h + ", ";
    out += doc_->position(doc_->tags()[record().first_tag]);
    out += ')';
    return out;
}

void Entity::throw_not_a_number(const Tag& tag) const {
    std::string shown;
    // A binary number's raw bytes would mean nothing in a message, so their count is shown
    // instead.
    if (doc_->format() == Format::binary && value_type(tag.code) != ValueType::string) {
        shown = std::to_string(tag.size) + " bytes";
    } else {
        shown.append(1, '\'').append(printable(trim(tag.value()))).append(1, '\'');
    }
    throw Error(doc_->where(tag) + ": group code " + std::to_string(tag.code) +
                " expects a number, found " + shown + " (" + describe() + ")");
}

std::optional<double> Entity::real(int code) const {
    const Tag* t = find(code);
    if (!t) return std::nullopt;
    // Needs no initial value: it is read only after tag_real() succeeds, as throw_not_a_number()
    // does not return.
    double value;
    if (!tag_real(*t, value)) throw_not_a_number(*t);
    return value;
}

std::optional<std::int64_t> Entity::integer(int code) const {
    const Tag* t = find(code);
    if (!t) return std::nullopt;
    std::int64_t value;
    if (!tag_int(*t, doc_->format(), value)) throw_not_a_number(*t);
    return value;
}

std::optional<std::string> Entity::text(int code) const {
    const Tag* t = find(code);
    if (!t) return std::nullopt;
    return doc_->decode(*t);
}

}  // namespace dxfclean::dxf
