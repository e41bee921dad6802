#include "cleanup/check_selfintersection.hpp"

#include "common/error.hpp"

namespace dxfclean::cleanup {

void check_selfintersection(PathList&) { throw Error("check_selfintersection is not implemented yet"); }

}  // namespace dxfclean::cleanup
