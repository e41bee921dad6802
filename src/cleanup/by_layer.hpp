#pragma once
// The optimisation run layer by layer: each layer's paths are cleaned as a drawing of their own,
// so that no pass compares, trims, joins or removes across layers (an engraving line lying on a
// cut outline stays), and overlaps are looked for within each layer.

#include <functional>
#include <string>
#include <vector>

#include "cleanup/clean_report.hpp"
#include "cleanup/clean_settings.hpp"
#include "cleanup/optimize.hpp"
#include "model/bbox.hpp"
#include "model/geometry.hpp"
#include "model/styles.hpp"

namespace dxfclean::cleanup {

// Called with each layer's name as its steps begin, and with the empty name once the layers are
// done (for progress lines); may be empty.
using LayerHook = std::function<void(const std::string& layer)>;

// The six pass steps on each layer in turn, layers in the order of their first path, each with
// the tolerance the whole drawing gives as it is now (or the one `settings` gives). The result
// holds the layers' paths one layer after the other. `report` adds the layers up step by step:
// times, paths left in the whole drawing, changes, the rapid moves of each layer's order. A failure ends the run as run_clean_steps'
// does: the layers not yet cleaned stay as they were, after the ones done.
bool run_clean_steps_by_layer(PathList& paths, const DrawingStyles& styles, CleanReport& report,
                              const CleanSettings& settings = {}, const StepHook& hook = {},
                              const LayerHook& each_layer = {});

// check_overlap within each layer, all with the same `extents`; the spans layer after layer.
void check_overlap_by_layer(const PathList& paths, const DrawingStyles& styles,
                            const Extents& extents, std::vector<OverlapSpan>& overlaps);

}  // namespace dxfclean::cleanup
