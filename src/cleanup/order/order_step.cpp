/*
 * Translates the cleaning settings into order settings, runs the ordering and folds its travel
 * into the running figures.
 */
#include "cleanup/order/order_step.hpp"

#include "cleanup/order/cut_order.hpp"

namespace dxfclean::cleanup {

StepChanges run_order_step(PathList& paths, const CleanSettings& settings,
                           std::optional<Travel>& travel, bool reorder_always) {
    OrderSettings order;
    order.reorder = reorder_always || settings.cut_order;
    order.direction = settings.direction;
    const OrderCounts counts = order_paths(paths, order);
    // A first step from 100 to 60 and a second from 60 to 50 end as 100 to 50.
    const double before = travel ? travel->before : counts.travel.before;
    travel = Travel{before, counts.travel.after};
    if (settings.direction == CutDirection::keep) return {};
    return {{"senses_changed", counts.senses_changed}};
}

}  // namespace dxfclean::cleanup
