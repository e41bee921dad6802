#include "frame/spot_view.hpp"

#include <algorithm>
#include <cmath>

namespace dxfclean::frame {

double spot_scale(const ViewTransform& view, const Extents& spot, int w, int h) {
    const double fitted = fit_scale(view.extents(), w, h);
    const auto [dx, dy] = fit_sides(view.extents());
    const double margin = 0.01 * std::hypot(dx, dy);
    const double size = std::max(spot.maxx - spot.minx, spot.maxy - spot.miny) + 2 * margin;
    const double wanted = 0.4 * std::min(w, h) / size;
    // Also where a huge span would want less than the fitted view, or the numbers are not finite.
    return wanted > fitted ? wanted : fitted;
}

void show_spot(ViewTransform& view, const ProblemSpot& spot, int w, int h) {
    view.centre_on(spot.centre, spot_scale(view, spot.box, w, h), w, h);
}

}  // namespace dxfclean::frame
