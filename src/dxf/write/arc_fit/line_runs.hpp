#pragma once
// The straight stretches of one section of an outline (between two section ends), written as
// single lines:
// - a run of 4 chords or more (or a whole section) lying within half the distance of the chord
//   between its ends, taken as long as it goes, when it is plainly straight: its points within
//   an eighth of the distance of the chord, or on average within a sixteenth of it on either
//   side (noise about a line, not a gentle arc, whose points all lie on one side);
// - a single chord at least 5 times as long as the chords beside it (the straight side between
//   two fillets), or the only chord of its section.

#include <cstddef>
#include <vector>

#include "dxf/write/arc_fit/outline.hpp"

namespace dxfclean::dxf::arc_fit {

struct LineRun {
    std::size_t from = 0, to = 0;  // positions
};

// In order along the section, none overlapping.
std::vector<LineRun> find_line_runs(const Outline& outline, std::size_t first, std::size_t last,
                                    double tol);

}  // namespace dxfclean::dxf::arc_fit
