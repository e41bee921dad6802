#pragma once
// What is left to mend in a drawing, one spot at a time: the ends of the open paths (both ends of
// each, in path order), then the overlaps, in the order overlap detection found them. F3 and
// Shift+F3 walk this list round and round.

#include <cstddef>
#include <optional>
#include <vector>

#include "model/bbox.hpp"
#include "model/geometry.hpp"

namespace dxfclean::frame {

enum class ProblemKind { open_end, overlap };

struct ProblemSpot {
    ProblemKind kind = ProblemKind::open_end;
    std::size_t number = 0;  // 1-based among the spots of its kind
    std::size_t of = 0;      // spots of its kind
    Point centre;            // what the view centres on
    Extents box;             // what should be in view: the end point, or the overlap's span
    bool operator==(const ProblemSpot&) const = default;
};

class ProblemNavigator {
  public:
    // The spot after (direction +1) or before (-1) the current one, in the list as the drawing
    // stands now; from no current spot (or one the list no longer reaches) +1 gives the first
    // and -1 the last. Nothing, and no current spot, when nothing is left. The list is never
    // built: a drawing of millions of open paths costs two walks over its paths per step.
    std::optional<ProblemSpot> step(const PathList& paths, const std::vector<OverlapSpan>& overlaps,
                                    int direction);
    // Starts again from no current spot (the drawing was replaced).
    void reset() { current_.reset(); }

  private:
    std::optional<std::size_t> current_;
};

}  // namespace dxfclean::frame
