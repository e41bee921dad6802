/*
 * Derives the axes of an entity's object coordinate system from its extrusion direction and maps
 * points through them. ExtrusionReader gathers the direction from tags, ocs_of_extrusion
 * normalises it and builds the axes, and to_world applies them. Directions without a usable length
 * yield the default world system.
 */
#include "dxf/import/ocs.hpp"

#include <algorithm>
#include <cmath>

namespace dxfclean::dxf {
namespace {

Vec3 divided_by(const Vec3& v, double k) {
    return {v.x / k, v.y / k, v.z / k};
}

}  // namespace

Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double norm(const Vec3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

Vec3 Ocs::to_world(double x, double y, double z) const {
    return {x * ax.x + y * ay.x + z * n.x, x * ax.y + y * ay.y + z * n.y,
            x * ax.z + y * ay.z + z * n.z};
}

Ocs ocs_of_extrusion(const Vec3& extrusion) {
    Ocs ocs;
    // The comparison is exact: (0, 0, 2) goes on and gets the same axes, but with `world` false,
    // so its points pass through to_world.
    if (extrusion.x == 0 && extrusion.y == 0 && extrusion.z == 1) return ocs;
    Vec3 direction = extrusion;
    double length = norm(direction);
    if (std::isinf(length)) {
        // Finite components whose length overflows still give a direction: scale them first.
        const double largest =
            std::max({std::fabs(direction.x), std::fabs(direction.y), std::fabs(direction.z)});
        // For (1e200, 0, 0) the squares overflow although the direction is valid; dividing by
        // 1e200 gives (1, 0, 0). An infinite component fails this test and falls back below.
        if (std::isfinite(largest)) {
            direction = divided_by(direction, largest);
            length = norm(direction);
        }
    }
    if (!std::isfinite(length) || length < 1e-12) return ocs;
    ocs.world = false;
    ocs.n = divided_by(direction, length);
    constexpr double kNearPole = 1.0 / 64.0;
    // Choosing the Y axis near the pole keeps the cross product away from zero length. For (0, 0,
    // -1) it gives ax = (-1, 0, 0) and ay = (0, 1, 0), so stored (3, 2) maps to (-3, 2).
    const Vec3 pole = std::fabs(ocs.n.x) < kNearPole && std::fabs(ocs.n.y) < kNearPole
                          ? Vec3{0, 1, 0}
                          : Vec3{0, 0, 1};
    const Vec3 ax = cross(pole, ocs.n);
    ocs.ax = divided_by(ax, norm(ax));
    ocs.ay = cross(ocs.n, ocs.ax);
    return ocs;
}

// Call only with codes that wanted() accepts, as the code becomes an array index: 230 gives 2. One
// unreadable component makes extrusion() return the default for the whole direction, and a later
// duplicate cannot mend it.
void ExtrusionReader::take(const Entity& e, const Tag& tag) {
    // 210, 220, 230: x, y, z; the first of each code counts.
    const auto axis = static_cast<std::size_t>((tag.code - 210) / 10);
    if (seen_[axis]) return;
    seen_[axis] = true;
    double value = 0;
    if (!e.tag_real(tag, value)) unreadable_ = true;
    (axis == 0 ? n_.x : axis == 1 ? n_.y : n_.z) = value;
}

Vec3 extrusion_of(const Entity& e) {
    ExtrusionReader reader;
    for (const Tag& tag : e.tags()) {
        if (ExtrusionReader::wanted(tag.code)) reader.take(e, tag);
    }
    return reader.extrusion();
}

}  // namespace dxfclean::dxf
