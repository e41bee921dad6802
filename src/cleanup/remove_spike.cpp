#include "cleanup/remove_spike.hpp"

#include "common/error.hpp"

namespace dxfclean::cleanup {

void remove_spike(PathList&) { throw Error("remove_spike is not implemented yet"); }

}  // namespace dxfclean::cleanup
