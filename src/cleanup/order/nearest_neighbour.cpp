/*
 * Builds a greedy tour. Each path counts the uncut paths inside it, and its entry points go on in
 * the tree when that count reaches 0. The loop takes the nearest point that is on, switches its
 * path off, moves to the path's exit and lowers the counts of its holders.
 */
#include "cleanup/order/nearest_neighbour.hpp"

#include <cstdint>

#include "cleanup/cancel.hpp"
#include "cleanup/order/entry_tree.hpp"

namespace dxfclean::cleanup {

Tour nearest_neighbour_tour(const PathList& paths, const Containment& containment,
                            const Point& from) {
    const std::size_t n = paths.size();
    Tour tour;
    tour.start.assign(n, 0);
    std::vector<std::size_t> waiting_for(n, 0);  // paths inside not yet cut
    std::size_t to_cut = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (paths[i].points.empty()) continue;
        ++to_cut;
        for (const std::size_t* h = containment.begin(i); h != containment.end(i); ++h)
            ++waiting_for[*h];
    }
    tour.order.reserve(to_cut);
    EntryTree tree(paths);
    std::vector<std::uint8_t> freed(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        if (!paths[i].points.empty() && waiting_for[i] == 0) {
            freed[i] = 1;
            tree.switch_on(i);
        }
    }
    std::size_t lowest_waiting = 0;
    Point at = from;
    while (tour.order.size() < to_cut) {
        if ((tour.order.size() & 1023) == 0) cancel_point();
        if (!tree.any_on()) {
            while (freed[lowest_waiting] || paths[lowest_waiting].points.empty()) ++lowest_waiting;
            freed[lowest_waiting] = 1;
            tree.switch_on(lowest_waiting);
        }
        const EntryTree::Hit hit = tree.nearest(at);
        tree.switch_off(hit.path);
        tour.order.push_back(hit.path);
        tour.start[hit.path] = hit.vertex;
        at = exit_point(paths, tour, hit.path);
        for (const std::size_t* h = containment.begin(hit.path); h != containment.end(hit.path);
             ++h) {
            // A path freed early to break a cycle can still come down to 0 here; its mark keeps it
            // from being switched on and cut again.
            if (--waiting_for[*h] == 0 && !freed[*h]) {
                freed[*h] = 1;
                tree.switch_on(*h);
            }
        }
    }
    return tour;
}

}  // namespace dxfclean::cleanup
