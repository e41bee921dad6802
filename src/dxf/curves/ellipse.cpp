/*
 * Computes the points of an ellipse from its centre, major axis, axis ratio and parameter range.
 * The minor axis is worked out as a vector first; a point is then centre + cos t * major + sin t *
 * minor, with x and y going to one list and z to a parallel one. Unusable axes return an empty
 * result, a full lap a closed ring, and other ranges an open arc with both ends.
 */
#include "dxf/curves/ellipse.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

#include "common/error.hpp"
#include "dxf/import/entity_points.hpp"
#include "dxf/import/ocs.hpp"

namespace dxfclean::dxf {
namespace {

constexpr double kPi = std::numbers::pi;

void add_point(EllipsePoints& out, const Vec3& c, const Vec3& major, const Vec3& minor, double t) {
    const double cos_t = std::cos(t), sin_t = std::sin(t);
    out.points.push_back(
        {c.x + major.x * cos_t + minor.x * sin_t, c.y + major.y * cos_t + minor.y * sin_t});
    out.z.push_back(c.z + major.z * cos_t + minor.z * sin_t);
}

// The parameter within one lap of 0; one already within a lap is kept as it is.
double one_lap(double t) {
    // std::fmod keeps the sign of t: -5π becomes -π, not π.
    return std::fabs(t) > 2 * kPi ? std::fmod(t, 2 * kPi) : t;
}

}  // namespace

EllipsePoints ellipse_points(const Entity& e, std::uint64_t max_points) {
    const Vec3 c{required_number(e, 10, 0.0), required_number(e, 20, 0.0),
                 required_number(e, 30, 0.0)};
    const Vec3 major{required_number(e, 11, 1.0), required_number(e, 21, 0.0),
                     required_number(e, 31, 0.0)};
    const double ratio = required_number(e, 40, 1.0);
    double t0 = required_number(e, 41, 0.0);
    double t1 = required_number(e, 42, 2 * kPi);
    const Vec3 n = ocs_of_extrusion(extrusion_of(e)).n;
    EllipsePoints out;
    const double major_length = norm(major);
    const Vec3 side = cross(n, major);
    const double side_length = norm(side);
    // Written as !(ratio > 0) so that NaN is turned away too; a zero side_length must be caught
    // before the division below.
    if (major_length == 0 || !(ratio > 0) || side_length == 0) return out;
    const double minor_length = ratio * major_length;
    const Vec3 minor{minor_length * (side.x / side_length), minor_length * (side.y / side_length),
                     minor_length * (side.z / side_length)};
    // A sweep of a lap or more is the whole ellipse. Parameters beyond a lap are reduced first,
    // so that neither laps of the same curve nor a start too large to add to survive.
    const bool whole = t1 - t0 >= 2 * kPi;
    // The full-lap test had to come before this: 0 to 3π is a whole ellipse, but reduced it would
    // look like 0 to π.
    t0 = one_lap(t0);
    t1 = one_lap(t1);
    // An end at or before the start runs on into the next lap: 3π/2 to π/2 becomes 3π/2 to 5π/2,
    // half an ellipse.
    if (t1 <= t0) t1 = t1 + 2 * kPi;
    if (whole || std::fabs((t1 - t0) - 2 * kPi) <= 1e-9) {
        out.closed = true;
        // Stops one step short of the start point, since closed stands for the last segment.
        for (int i = 0; i < 64; ++i) add_point(out, c, major, minor, t0 + 2 * kPi * i / 64);
        return out;
    }
    const double segments = std::max(6.0, std::trunc((t1 - t0) / (kPi / 18)));
    // The + 1 counts the end point: 9 segments need 10 points.
    if (!(segments + 1 <= static_cast<double>(max_points))) {
        char count[32];
        char* end_of_count = std::to_chars(count, count + sizeof count, segments).ptr;
        throw Error(e.doc().file_name() + ": " + e.describe() + ": an elliptic arc of " +
                    std::string(count, end_of_count) +
                    " segments is more points than one file may generate");
    }
    const auto count = static_cast<std::int64_t>(segments);
    out.points.reserve(static_cast<std::size_t>(count) + 1);
    out.z.reserve(static_cast<std::size_t>(count) + 1);
    // Runs to count inclusive; at the last i the fraction is exactly 1, so the arc reaches its end
    // parameter.
    for (std::int64_t i = 0; i <= count; ++i) {
        add_point(out, c, major, minor, t0 + (t1 - t0) * (static_cast<double>(i) / segments));
    }
    return out;
}

}  // namespace dxfclean::dxf
