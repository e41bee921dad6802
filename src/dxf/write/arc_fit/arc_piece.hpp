#pragma once
// One stretch of a fitted path, a line or an arc given as LWPOLYLINE stores it (bulge =
// tan(included angle / 4), positive counter-clockwise), and the distance of a point from it.

#include "model/geometry.hpp"

namespace dxfclean::dxf::arc_fit {

struct Vec {
    double x = 0, y = 0;
};

inline Vec operator-(const Point& a, const Point& b) { return {a.x - b.x, a.y - b.y}; }
inline double dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y; }
inline double cross(const Vec& a, const Vec& b) { return a.x * b.y - a.y * b.x; }
double length(const Vec& v);
// v / |v|; (0, 0) for the zero vector.
Vec unit(const Vec& v);
// The signed angle from a to b in (-pi, pi].
double angle_between(const Vec& a, const Vec& b);

struct ArcPiece {
    Point from, to;
    double bulge = 0;  // 0: a line
};

// A piece ready for distance queries: its circle, where it starts on it and how far it sweeps.
class PieceShape {
  public:
    explicit PieceShape(const ArcPiece& piece);

    double length() const { return length_; }
    // The distance of q from the piece, and in `along` how far along the piece (0 to length())
    // its nearest point lies.
    double distance(const Point& q, double& along) const;

  private:
    ArcPiece piece_;
    bool line_ = true;
    Point centre_;
    double radius_ = 0, start_ = 0, sweep_ = 0, length_ = 0;
};

// The included angle of a piece (signed, counter-clockwise positive; 0 for a line).
double included_angle(const ArcPiece& piece);

// Its unit tangent where it starts and where it ends.
Vec start_tangent(const ArcPiece& piece);
Vec end_tangent(const ArcPiece& piece);

}  // namespace dxfclean::dxf::arc_fit
