/*
 * Maps the text of a group-code-0 tag to an EntityType, ignoring ASCII case and padding. The word
 * is upper-cased into a small stack buffer and compared with a fixed table, and a word not found
 * there gives `other`.
 */
#include "dxf/read/entity_type.hpp"

#include <utility>

#include "dxf/read/tag_values.hpp"

namespace dxfclean::dxf {

EntityType entity_type(std::string_view value) {
    static constexpr std::pair<std::string_view, EntityType> kWords[] = {
        {"LINE", EntityType::line},
        {"CIRCLE", EntityType::circle},
        {"LWPOLYLINE", EntityType::lwpolyline},
        {"ARC", EntityType::arc},
        {"VERTEX", EntityType::vertex},
        {"INSERT", EntityType::insert},
        {"SPLINE", EntityType::spline},
        {"POLYLINE", EntityType::polyline},
        {"SEQEND", EntityType::seqend},
        {"ELLIPSE", EntityType::ellipse},
        {"ATTRIB", EntityType::attrib},
        {"SECTION", EntityType::section},
        {"ENDSEC", EntityType::endsec},
        {"BLOCK", EntityType::block},
        {"ENDBLK", EntityType::endblk},
        {"EOF", EntityType::eof},
    };
    // The length of "LWPOLYLINE", the longest word in the table. It also sizes the buffer, so the
    // check below keeps the loop within bounds; a longer word added to the table needs a larger
    // value here, or it would come back as `other`.
    constexpr std::size_t kLongest = 10;
    const std::string_view word = trim(value);
    if (word.size() > kLongest) return EntityType::other;
    char upper[kLongest];
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        upper[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    const std::string_view name(upper, word.size());
    for (const auto& [known, type] : kWords) {
        if (name == known) return type;
    }
    return EntityType::other;
}

}  // namespace dxfclean::dxf
