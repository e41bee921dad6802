#include "cleanup/pass4.hpp"

#include "common/error.hpp"

namespace dxfclean::cleanup {

void pass4(PathList&, bool) { throw Error("pass4 is not implemented yet"); }

}  // namespace dxfclean::cleanup
namespace dxfclean::cleanup {
std::size_t remove_online(PathList&, double) { throw Error("remove_online is not implemented yet"); }
}  // namespace dxfclean::cleanup
