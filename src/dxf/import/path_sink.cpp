#include "dxf/import/path_sink.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace dxfclean::dxf {
namespace {

bool finite(const Point& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Whether p stays after `last`: farther than 1e-9. hypot is never below the larger component, so
// only near points need it.
bool apart(const Point& p, const Point& last) {
    const double dx = p.x - last.x, dy = p.y - last.y;
    return std::fabs(dx) > 1e-9 || std::fabs(dy) > 1e-9 || std::hypot(dx, dy) > 1e-9;
}

}  // namespace

bool PathSink::add(WorkingPath&& path) {
    std::vector<Point>& pts = path.points;
    if (block_paths_) {
        if (!std::all_of(pts.begin(), pts.end(), finite)) return false;
        block_paths_->push_back(std::move(path));
        return true;
    }
    // One pass checks every point and merges near ones in place: the kept points move forward
    // over the dropped ones. Up to the first near point, which most paths never have, nothing
    // moves.
    if (pts.empty()) return true;
    Point* const data = pts.data();
    const std::size_t n = pts.size();
    if (!finite(data[0])) return false;
    std::size_t i = 1;
    for (; i < n; ++i) {
        if (!finite(data[i])) return false;
        if (!apart(data[i], data[i - 1])) break;
    }
    std::size_t kept = i;
    for (; i < n; ++i) {
        if (!finite(data[i])) return false;
        if (apart(data[i], data[kept - 1])) data[kept++] = data[i];
    }
    if (kept < 2) return true;
    pts.resize(kept);
    drawing_->push_back(
        Path{std::move(pts), path.closed, path.style == WorkingPath::unset_style ? 0 : path.style});
    return true;
}

}  // namespace dxfclean::dxf
