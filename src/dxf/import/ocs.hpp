#pragma once
// Object coordinate systems: ARC, CIRCLE, LWPOLYLINE, 2D POLYLINE and INSERT store their points in
// a plane given by their extrusion direction (groups 210/220/230). Mirrored geometry is commonly
// written as extrusion (0, 0, -1); the axes of the plane follow the arbitrary-axis rule of DXF.

#include "dxf/read/entity.hpp"

namespace dxfclean::dxf {

struct Vec3 {
    double x = 0;
    double y = 0;
    double z = 0;
};

Vec3 cross(const Vec3& a, const Vec3& b);
double norm(const Vec3& v);

struct Ocs {
    Vec3 ax{1, 0, 0};
    Vec3 ay{0, 1, 0};
    Vec3 n{0, 0, 1};
    // The extrusion is exactly (0, 0, 1): points are used as stored, without any arithmetic, so
    // that such drawings come in exactly as they always did.
    bool world = true;

    // x·Ax + y·Ay + z·N.
    Vec3 to_world(double x, double y, double z) const;
};

// The system of extrusion `n`; one that is not finite or shorter than 1e-12 counts as (0, 0, 1).
Ocs ocs_of_extrusion(const Vec3& n);

// The extrusion an entity stores (groups 210, 220, 230, (0, 0, 1) where absent). An unreadable
// value counts as the default direction, as if absent.
Vec3 extrusion_of(const Entity& e);

// The same, taken from the tags as a scan of the entity meets them, so that a scan that reads
// the entity's other groups anyway need not walk its tags a second time.
class ExtrusionReader {
  public:
    static bool wanted(int code) { return code == 210 || code == 220 || code == 230; }
    void take(const Entity& e, const Tag& tag);
    Vec3 extrusion() const { return unreadable_ ? Vec3{0, 0, 1} : n_; }

  private:
    Vec3 n_{0, 0, 1};
    bool seen_[3] = {false, false, false};
    bool unreadable_ = false;
};

}  // namespace dxfclean::dxf
