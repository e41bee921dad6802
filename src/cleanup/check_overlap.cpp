#include "cleanup/check_overlap.hpp"

#include "common/error.hpp"

namespace dxfclean::cleanup {

void check_overlap(const PathList&, const Extents&, std::vector<OverlapSpan>& overlaps, double,
                   double) {
    overlaps.clear();
    throw Error("check_overlap is not implemented yet");
}

}  // namespace dxfclean::cleanup
