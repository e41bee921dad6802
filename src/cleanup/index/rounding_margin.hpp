#pragma once
// Why the rounding margins of the indexes are enough, written down once.
//
// An index hands candidates to an exact test. It finds them by comparing values it computed
// itself (cell borders, pieces of segments, coordinates turned into a direction's frame, angles)
// with bounds taken from the test (a reach, a gate, an admissible angle). Each computed value is
// off from the exact one: one operation on doubles by at most 2^-53 (about 1.1e-16) of its result,
// a chain of k operations by about k times that of the largest magnitude involved. A candidate can
// only be lost when it lies within that error of a border; every margin below widens the border
// by many times the error (ten times at the least), yet stays far below the distances and angles
// searched for, so the candidate sets hardly grow. A margin only ever adds candidates: the exact
// test after it decides, so a wider margin can cost time but never change a result.

namespace dxfclean::cleanup::margin {

// A point or coordinate computed in a handful of operations from coordinates no larger than
// `magnitude`: turned into a direction's frame (x cos + y sin, -x sin + y cos, with cos and sin
// rounded too), or cut from a segment. It is off by less than 1e-15 of the magnitude; 1e-14 of it
// covers that ten times and stays small where a reach or an angle must stay small.
inline double point(double magnitude) {
    return 1e-14 * magnitude;
}

// A position or distance computed from coordinates: a piece end a + (b - a) t, a cell border as
// seen through floor((x - minx) / cell), a point's distance to a segment. Each takes fewer than
// twenty operations on values no larger than `size` (the largest coordinate magnitude plus the
// lengths involved), so it is off by less than 2e-15 size; 1e-12 size covers that 500 times. Not
// much more: the margin grows with the coordinates, and 1e-9 of them is already a whole drawing
// unit at 1e9 from the origin, where every search would reach far past its tolerance.
inline double positions(double size) {
    return 1e-12 * size;
}

// Where the computed crossing of two segments that meet at a sine of at least 1e-6 may lie: the
// crossing parameters are ratios of cross products, each off by about 1e-16 of the lengths
// squared, so the computed point strays from either segment by about 1e-16 / 1e-6 = 1e-10 of the
// longer segment's `length`, plus the rounding of a point at coordinates of `magnitude` (about
// 1e-16 of it). 4e-8 length and 1e-13 magnitude cover both a few hundred times; the last term
// keeps the margin above zero for a drawing at the origin made of a single point.
inline double crossing(double length, double magnitude) {
    return 4e-8 * length + 1e-13 * magnitude + 1e-300;
}

// A direction's angle from atan2 or asin, or a bucket border k * width, is off by a few units in
// the last place of numbers below pi: less than 1e-15 radians. 1e-12 radians covers that a
// thousand times and stays far below any admissible angle the searches use (at least 1e-8).
inline constexpr double angle = 1e-12;

// A bound that a computed quantity is compared with (a gate distance, an admissible sine, the
// width a cell or a direction bucket must have), widened by the relative amount `by`. The
// quantity is off by at most a few 1e-16 of itself, so any `by` of at least 1e-9 keeps every
// candidate at the bound. The larger amounts used (1e-6 to 1e-2) also cover a difference
// between what the exact test compares and what the index can compute cheaply (a sine against an
// angle, a distance against cell borders); each use says which.
inline double widened(double bound, double by) {
    return bound * (1 + by);
}

}  // namespace dxfclean::cleanup::margin
