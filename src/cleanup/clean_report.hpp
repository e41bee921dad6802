#pragma once
// What an optimisation run did: for each step its time, the paths left after it and what it
// changed in the step's own terms; then the state of the drawing after the run. Counting is a
// side product of the passes and never changes their results.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cleanup/clean_settings.hpp"
#include "cleanup/order/travel.hpp"

namespace dxfclean::cleanup {

// Named counts in the order the step does its work, e.g. {"reversals_removed", 3}.
using StepChanges = std::vector<std::pair<std::string, std::size_t>>;

struct StepReport {
    std::string name;       // "pass1", "pass2", "pass3", "pass4_skip_tiny", "pass5", "pass4"
    double seconds = 0;     // wall time
    std::size_t paths = 0;  // paths in the drawing after the step
    StepChanges changes;
    bool failed = false;  // the step ended in a failure: time and paths then, no changes

    // The count named `key`; 0 when the step has no such count.
    std::size_t change(std::string_view key) const {
        for (const auto& [name, count] : changes)
            if (name == key) return count;
        return 0;
    }
};

struct CleanReport {
    // The steps that ran, in order; after a failure in a step, that step is the last one.
    std::vector<StepReport> steps;
    bool failed = false;
    std::string error;                 // the failure's message
    std::size_t closed = 0, open = 0;  // paths after the run
    // Overlap detection runs after the steps, outside their guard and on extents only the caller
    // knows; the caller records what it found here.
    std::size_t overlaps = 0;
    double seconds = 0;  // wall time of the six steps
    // What the run worked with: the tolerance passes 1 to 4 started from (the one given, or the
    // one derived from the drawing as the run found it), whether it was given, and the gap.
    double tolerance = 0;
    bool tolerance_given = false;
    double gap = default_gap;
    // The rapid moves before and after the step "order", when it ran.
    std::optional<Travel> travel;
};

}  // namespace dxfclean::cleanup
