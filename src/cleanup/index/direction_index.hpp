#pragma once
// Reference segments of the end-overlap trimming filed by direction. A segment can only cover an
// end segment when the sine of the angle between them is at most 0.1 tol, so with a small tol the
// paths worth trying lie in the few direction buckets around an end's own direction. This helps
// where the endpoint hash cannot: many paths meeting at one point.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/geometry.hpp"

namespace dxfclean::cleanup {

class DirectionIndex {
  public:
    // Files the reference segments of every path of at least 2 points. Stays disabled when tol is
    // too large for the angle to tell segments apart or when a coordinate is not finite.
    DirectionIndex(const PathList& paths, double tol);

    bool enabled() const { return !buckets_.empty(); }

    // Files the reference segments of path j as they are now (after it was trimmed). Entries for
    // its old segments stay: they only add candidates, never lose one.
    void add_path(std::size_t j, const std::vector<Point>& pts);

    // How many entries the buckets around the given directions hold.
    std::size_t crowd(const std::vector<Point>& directions) const;

    // The paths filed in the buckets around the given directions (unordered, with repeats).
    void collect(const std::vector<Point>& directions, std::vector<std::size_t>& out) const;

  private:
    std::size_t bucket(double dx, double dy) const;
    // The buckets around the given directions, each once.
    std::size_t around(const std::vector<Point>& directions, std::size_t found[6]) const;

    double width_ = 0;
    std::vector<std::vector<std::uint32_t>> buckets_;
};

}  // namespace dxfclean::cleanup
