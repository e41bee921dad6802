#pragma once
// The points import takes from each supported entity type: coordinates as stored (in the
// entity's object coordinate system where it has one, which the caller applies), z dropped,
// bulge segments flattened into arcs. A coordinate that is not a finite number throws
// dxfclean::Error naming the entity; how other unreadable values are handled differs by type
// (see each).

#include <cstdint>
#include <vector>

#include "dxf/read/entity.hpp"
#include "model/geometry.hpp"

namespace dxfclean::dxf {

class ExtrusionReader;

// Both end points, also when they coincide. Unreadable coordinates throw.
std::vector<Point> line_points(const Entity& e);

// A number the geometry needs: `fallback` when absent, an error when unreadable or not finite.
double required_number(const Entity& e, int code, double fallback);
// A number that only refines the geometry (an elevation, a bulge): 0 when absent, unreadable or
// not finite.
double lenient_number(const Entity& e, int code);

// The vertices (10/20) in order, with the arc of every bulge (group 42) flattened, the closing
// segment's too; an unreadable coordinate ends the list there. With `extrusion`, the scan also
// gives it the entity's extrusion.
std::vector<Point> lwpolyline_points(const Entity& e, ExtrusionReader* extrusion = nullptr);

// A 2D POLYLINE: not a 3D polyline (flag 8) nor a mesh (16, 64). Only these have bulges and an
// object coordinate system.
bool is_planar_polyline(const Entity& e);

// The location of every VERTEX record in order, with the bulges of a 2D polyline flattened as for
// LWPOLYLINE; an unreadable coordinate ends the list there. For a 3D polyline or mesh, the
// vertices' z go to `z` when given. The control points of a spline-fitted polyline's frame
// (VERTEX flag 16) are left out wherever at least two other vertices remain.
std::vector<Point> polyline_points(const Entity& e, std::vector<double>* z = nullptr);

// 64 points counter-clockwise from angle 0. Unreadable values throw.
std::vector<Point> circle_points(const Entity& e);

// segments + 1 points from the start angle to the end angle counter-clockwise. Unreadable values
// throw; so does an arc that would need more than `max_points` points.
std::vector<Point> arc_points(const Entity& e, std::uint64_t max_points);

// The number of segments of an arc between two angles in degrees.
double arc_segments(double start_angle_deg, double end_angle_deg);

// The curve flattened within 0.01, else its control points, else its fit points.
std::vector<Point> spline_points(const Entity& e);

// Bit 1 of group 70 (LWPOLYLINE, POLYLINE, SPLINE); false where it cannot be read.
bool closed_flag(const Entity& e);

}  // namespace dxfclean::dxf
