#pragma once
// The halving of one Bézier segment until every piece lies within a distance of its chord: de
// Casteljau at the parameter midpoint, depth first, left half first. Control points are
// homogeneous (HPoint) in general. A segment whose weights are all 1 runs on plain points: the
// same arithmetic on x and y, since halving keeps every weight exactly 1 and dividing by 1 changes
// nothing, without the weights' share of it and without the divisions.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "common/error.hpp"
#include "dxf/curves/near_chord.hpp"
#include "dxf/curves/nurbs.hpp"

namespace dxfclean::dxf {

// Halving a segment more often than this leaves nothing a double can tell apart; a curve that is
// still not flat by then has coordinates too large to be flattened within the distance.
constexpr int kMaxHalvingDepth = 56;

inline HPoint lerp(const HPoint& a, const HPoint& b, double t) {
    return {(1 - t) * a.x + t * b.x, (1 - t) * a.y + t * b.y, (1 - t) * a.w + t * b.w};
}
inline Point lerp(const Point& a, const Point& b, double t) {
    return {(1 - t) * a.x + t * b.x, (1 - t) * a.y + t * b.y};
}

inline Point project(const HPoint& h) {
    return {h.x / h.w, h.y / h.w};
}
inline Point project(const Point& p) {
    return p;
}

inline double weight(const HPoint& h) {
    return h.w;
}
inline double weight(const Point&) {
    return 1;
}

// Every projected control point (those of weight 0 add nothing to the curve) within tol of the
// chord from the first to the last.
template <class P>
bool is_flat(const P* q, std::size_t count, double tol) {
    const Point a = project(q[0]);
    const Point b = project(q[count - 1]);
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
        return false;
    const NearChord chord(a, b, tol);
    for (std::size_t i = 1; i + 1 < count; ++i) {
        if (weight(q[i]) == 0) continue;
        if (!chord.contains(project(q[i]))) return false;
    }
    return true;
}

// Splits the Bézier segment in `work` (which it overwrites) at its parameter midpoint into left
// and right halves.
template <class P>
void split_half(P* work, std::size_t count, P* left, P* right) {
    for (std::size_t r = 0; r < count; ++r) {
        left[r] = work[0];
        right[count - 1 - r] = work[count - 1 - r];
        for (std::size_t i = 0; i + 1 + r < count; ++i) work[i] = lerp(work[i], work[i + 1], 0.5);
    }
}

template <class P>
class BezierHalving {
  public:
    // Pieces waiting to be tested: below the one being halved lies at most one right half of
    // every depth above it, so kMaxHalvingDepth + 2 pieces are room enough.
    BezierHalving(std::size_t order, double tol)
        : n_(order),
          tol_(tol),
          stack_((kMaxHalvingDepth + 2) * order),
          piece_(order),
          depth_(kMaxHalvingDepth + 2) {}

    // Hands the end point of every flat piece of the segment q (n_ control points) to `emit`,
    // from the start of the segment to its end.
    template <class Emit>
    void run(const P* q, Emit&& emit) {
        std::copy(q, q + n_, stack_.begin());
        depth_[0] = 0;
        std::size_t pieces = 1;
        while (pieces > 0) {
            --pieces;
            P* top = &stack_[pieces * n_];
            const int depth = depth_[pieces];
            if (is_flat(top, n_, tol_)) {
                emit(project(top[n_ - 1]));
                continue;
            }
            if (depth >= kMaxHalvingDepth)
                throw Error(
                    "spline cannot be flattened within the distance: coordinates too large");
            std::copy(top, top + n_, piece_.begin());
            // Right half below the left one so that the left half is taken first.
            split_half(piece_.data(), n_, top + n_, top);
            depth_[pieces] = depth_[pieces + 1] = depth + 1;
            pieces += 2;
        }
    }

  private:
    std::size_t n_;
    double tol_;
    std::vector<P> stack_, piece_;
    std::vector<int> depth_;
};

}  // namespace dxfclean::dxf
