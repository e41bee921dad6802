#pragma once
// Whether points lie inside a closed outline, a point on the outline counting as inside. A long
// outline files its edges in horizontal bands, so that a point meets only the edges of its band.

#include <cstdint>
#include <vector>

#include "model/bbox.hpp"
#include "model/geometry.hpp"

namespace dxfclean::cleanup {

class OutlineTest {
  public:
    // `outline` is a closed path of at least three points and must outlive the test.
    explicit OutlineTest(const Path& outline);

    // Inside, or on the outline (even-odd rule for an outline that crosses itself).
    bool holds(const Point& p) const;
    // Every point of `path`.
    bool holds_all(const Path& path) const;

  private:
    const std::vector<Point>& points_;
    Extents box_;
    double band_height_ = 0;
    std::vector<std::uint32_t> band_start_;  // edges of band b: edges_[band_start_[b] .. b + 1)
    std::vector<std::uint32_t> edges_;       // edge k runs from point k to point k + 1 (or 0)
};

}  // namespace dxfclean::cleanup
