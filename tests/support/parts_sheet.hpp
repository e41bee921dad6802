#pragma once
// A generated cutting sheet: parts on a loose grid, each an outline with holes, some with an
// engraving line, some with a small part sitting in a large hole, all shuffled in order, start
// vertex and sense, as a drawing put together without regard to cutting comes out.

#include <cstddef>

#include "model/geometry.hpp"

namespace dxfclean::test {

// About 3.1 paths per part. The same seed gives the same sheet.
PathList shuffled_parts_sheet(std::size_t parts, unsigned seed);

}  // namespace dxfclean::test
