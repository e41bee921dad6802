/*
 * Builds the file name for a cleaned drawing and recognises such names again; both directions
 * share optimized_mark, so they stay in step.
 */
#include "dxf/output_name.hpp"

#include "dxf/collect.hpp"

namespace dxfclean::dxf {

std::string optimized_name(const std::string& source, std::string_view extension) {
    std::string name = file_stem(source);
    name += optimized_mark;
    name += '.';
    name += extension;
    return name;
}

bool is_optimized_name(const std::string& path) {
    return file_stem(path).ends_with(optimized_mark);
}

}  // namespace dxfclean::dxf
