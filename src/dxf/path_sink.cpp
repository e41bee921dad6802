#include "dxf/path_sink.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace dxfclean::dxf {
namespace {

bool finite(const Point& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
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
    // over the dropped ones.
    if (pts.empty()) return true;
    Point* const data = pts.data();
    Point last = data[0];
    if (!finite(last)) return false;
    std::size_t kept = 1;
    for (std::size_t i = 1; i < pts.size(); ++i) {
        const Point p = data[i];
        if (!finite(p)) return false;
        const double dx = p.x - last.x, dy = p.y - last.y;
        // hypot is never below the larger component, so only near points need it.
        const bool far = std::fabs(dx) > 1e-9 || std::fabs(dy) > 1e-9;
        if (far || std::hypot(dx, dy) > 1e-9) {
            data[kept++] = p;
            last = p;
        }
    }
    if (kept < 2) return true;
    pts.resize(kept);
    drawing_->push_back(Path{std::move(pts), path.closed});
    return true;
}

}  // namespace dxfclean::dxf
