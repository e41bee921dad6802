/*
 * Maps an entity's type name to its kind, ignoring ASCII case; a name outside the table gives
 * Kind::other.
 */
#include "dxf/entity_kind.hpp"

#include <string_view>
#include <utility>

namespace dxfclean::dxf {

Kind kind_of(const Entity& e) {
    const std::string_view type = e.type();
    char upper[16];
    // Keeps the copy below inside the buffer. No match is lost, as the longest name in the table
    // has 10 characters.
    if (type.size() > sizeof upper) return Kind::other;
    for (std::size_t i = 0; i < type.size(); ++i) {
        const char c = type[i];
        upper[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    const std::string_view name(upper, type.size());
    static constexpr std::pair<std::string_view, Kind> kKinds[] = {
        {"LWPOLYLINE", Kind::lwpolyline}, {"LINE", Kind::line},
        {"CIRCLE", Kind::circle},         {"ARC", Kind::arc},
        {"INSERT", Kind::insert},         {"SPLINE", Kind::spline},
        {"POLYLINE", Kind::polyline},     {"ELLIPSE", Kind::ellipse},
    };
    for (const auto& [kind_name, kind] : kKinds) {
        if (name == kind_name) return kind;
    }
    return Kind::other;
}

}  // namespace dxfclean::dxf
