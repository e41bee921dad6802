#include "cleanup/pass1.hpp"

#include "common/error.hpp"

namespace dxfclean::cleanup {

void pass1(PathList&) { throw Error("pass1 is not implemented yet"); }

}  // namespace dxfclean::cleanup
