#pragma once
// What expanding the block references of a file will cost, added up before anything is expanded:
// a file whose references multiply into billions of points is refused at once instead of after
// seconds of expansion. Each block is added up once per nesting depth (the depth bound cuts the
// deepest levels short), so the estimate takes time in proportion to the blocks, not to the
// copies.

#include <cstdint>

#include "dxf/import/import_work.hpp"
#include "dxf/read/document.hpp"

namespace dxfclean::dxf {

// The counts the walk of the model space adds to its ImportWork for its block references: the
// entities it visits (the model-space entities included) and the points it counts (every copy
// a block reference passes up to its caller included). Points of model-space entities that are
// no block reference are left out, so the points are a lower bound of the walk's count; so are
// both where an entity inside a block cannot be read (the walk then fails on its own).
// Saturates at the largest std::uint64_t.
struct ExpansionCount {
    std::uint64_t visits = 0;
    std::uint64_t points = 0;
};

ExpansionCount estimate_expansion(const Document& doc, ImportWork& work);

// Throws the error the walk would end with (ImportWork::refuse_points, else refuse_visits), naming
// the model-space entity whose expansion passes the limit, when the estimate already passes it.
// Flattens the splines of the blocks it meets into `work`, where the walk finds them again.
void refuse_oversized_expansion(const Document& doc, ImportWork& work);

}  // namespace dxfclean::dxf
