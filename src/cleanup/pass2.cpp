#include "cleanup/pass2.hpp"

#include "common/error.hpp"

namespace dxfclean::cleanup {

void pass2(PathList&) { throw Error("pass2 is not implemented yet"); }
void remove_dup(PathList&, double) { throw Error("remove_dup is not implemented yet"); }
std::vector<double> cumul(const std::vector<Point>&) { throw Error("x"); }
Point sample_at(const std::vector<Point>&, const std::vector<double>&, double, double) { throw Error("x"); }

}  // namespace dxfclean::cleanup
