#include "cleanup/pass5.hpp"

#include "common/error.hpp"

namespace dxfclean::cleanup {

void pass5(PathList&) { throw Error("pass5 is not implemented yet"); }

}  // namespace dxfclean::cleanup
namespace dxfclean::cleanup {
void merge_openpath(PathList&, double) { throw Error("merge_openpath is not implemented yet"); }
bool is_cross(const std::vector<Point>&, const std::vector<Point>&, int) { throw Error("x"); }
bool is_cross2(const std::vector<Point>&, const std::vector<Point>&, int) { throw Error("x"); }
}  // namespace dxfclean::cleanup
