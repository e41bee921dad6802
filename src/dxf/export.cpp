#include "dxf/export.hpp"

#include "common/error.hpp"

namespace dxfclean::dxf {

void export2dxf(const std::string& filepath, const PathList&) {
    throw Error("DXF export is not available yet: " + filepath);
}

}  // namespace dxfclean::dxf
