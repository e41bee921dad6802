#include "dxf/path_sink.hpp"

#include <cmath>
#include <utility>

namespace dxfclean::dxf {

void PathSink::add(WorkingPath&& path) {
    if (block_paths_) {
        block_paths_->push_back(std::move(path));
        return;
    }
    // Merged in place: the kept points move forward over the dropped ones.
    std::vector<Point>& pts = path.points;
    if (pts.empty()) return;
    std::size_t kept = 1;
    for (std::size_t i = 1; i < pts.size(); ++i) {
        const Point& last = pts[kept - 1];
        const double dx = pts[i].x - last.x, dy = pts[i].y - last.y;
        // hypot is never below the larger component, so only near points need it.
        const bool far = std::fabs(dx) > 1e-9 || std::fabs(dy) > 1e-9;
        if (far || std::hypot(dx, dy) > 1e-9) pts[kept++] = pts[i];
    }
    if (kept < 2) return;
    pts.resize(kept);
    drawing_->push_back(Path{std::move(pts), path.closed});
}

}  // namespace dxfclean::dxf
