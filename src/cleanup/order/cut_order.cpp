#include "cleanup/order/cut_order.hpp"

#include "cleanup/order/containment.hpp"
#include "cleanup/order/nearest_neighbour.hpp"
#include "cleanup/order/path_start.hpp"
#include "cleanup/order/tour_improve.hpp"

namespace dxfclean::cleanup {

OrderCounts order_paths(PathList& paths, const OrderSettings& settings) {
    OrderCounts counts;
    const Point from = cut_start(paths);
    counts.travel.before = travel_length(paths, from);
    counts.nearest_neighbour = counts.travel.before;
    if (!settings.reorder && settings.direction == CutDirection::keep) {
        counts.travel.after = counts.travel.before;
        return counts;
    }
    const Containment containment = find_containment(paths);
    if (!settings.reorder) {
        PathList turned = paths;
        for (std::size_t i = 0; i < turned.size(); ++i)
            if (const auto clockwise = wants_clockwise(settings.direction, containment.depth(i)))
                counts.senses_changed += set_sense(turned[i], *clockwise);
        counts.travel.after = travel_length(turned, from);
        paths = std::move(turned);
        return counts;
    }
    Tour tour = nearest_neighbour_tour(paths, containment, from);
    counts.nearest_neighbour = tour_length(paths, tour, from);
    if (settings.improve) {
        Tour better = tour;
        // Never longer than the baseline, whatever the sums of the changes said.
        if (improve_tour(paths, containment, from, better) <= counts.nearest_neighbour)
            tour = std::move(better);
    }

    // Nothing below can fail: the paths move into a list of the room they need.
    PathList ordered;
    ordered.reserve(paths.size());
    std::vector<bool> placed(paths.size(), false);
    for (std::size_t i : tour.order) {
        Path path = std::move(paths[i]);
        if (path.closed) {
            rotate_to(path, tour.start[i]);
        } else if (tour.start[i] != 0) {
            reverse_sense(path);
        }
        if (const auto clockwise = wants_clockwise(settings.direction, containment.depth(i)))
            counts.senses_changed += set_sense(path, *clockwise);
        ordered.push_back(std::move(path));
        placed[i] = true;
    }
    // Paths without points have no place to be cut from: they keep their order, at the end.
    for (std::size_t i = 0; i < paths.size(); ++i)
        if (!placed[i]) ordered.push_back(std::move(paths[i]));
    counts.travel.after = travel_length(ordered, from);
    paths = std::move(ordered);
    return counts;
}

}  // namespace dxfclean::cleanup
