#include "cleanup/pass3.hpp"

#include "common/error.hpp"

namespace dxfclean::cleanup {

void pass3(PathList&) { throw Error("pass3 is not implemented yet"); }
int trim_overlap(PathList&, std::size_t, std::size_t, double) { throw Error("x"); }
EndOverlap check_end_overlap(const std::vector<Point>&, const std::vector<Point>&, std::size_t,
                             std::size_t, double) { throw Error("x"); }

}  // namespace dxfclean::cleanup
