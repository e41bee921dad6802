#include "dxf/import/entity_points.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <span>

#include "common/error.hpp"
#include "dxf/curves/bulge.hpp"
#include "dxf/curves/spline.hpp"
#include "dxf/import/ocs.hpp"
#include "dxf/read/tag_values.hpp"

namespace dxfclean::dxf {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kSplineDistance = 0.01;

[[noreturn]] void throw_not_finite(const Entity& e, const Tag& tag) {
    std::string shown = "a value";
    if (e.doc().format() == Format::ascii) {
        shown.assign(1, '\'').append(printable(trim(tag.value()))).append(1, '\'');
    }
    throw Error(e.doc().where(tag) + ": group code " + std::to_string(tag.code) + " holds " +
                shown + ", which is not a finite number (" + e.describe() + ")");
}

double required(const Entity& e, int code, double fallback) {
    return required_number(e, code, fallback);
}

// One value of a list read up to its first unreadable value: false when unreadable, an error
// when readable but not finite.
bool list_value(const Entity& e, const Tag& tag, double& value) {
    if (!e.tag_real(tag, value)) return false;
    if (!std::isfinite(value)) throw_not_finite(e, tag);
    return true;
}

// Points of (x_code, x_code + 10) pairs in tag order: each x starts a point, the y after it
// completes it (0 when missing). Reading stops at the first unreadable value, dropping the point
// it belongs to. With `bulges`, a group 42 after a point is that point's bulge (0 where it has
// none or it cannot be read), one per point, or none at all when no point has one.
std::vector<Point> point_list(const Entity& e, int x_code, std::vector<double>* bulges = nullptr,
                              ExtrusionReader* extrusion = nullptr) {
    const std::span<const Tag> tags = e.tags();
    std::vector<Point> pts;
    pts.reserve(x_code == 10 ? e.point_tags()
                             : static_cast<std::size_t>(std::count_if(
                                   tags.begin(), tags.end(),
                                   [x_code](const Tag& t) { return t.code == x_code; })));
    bool y_pending = false;
    for (auto it = tags.begin(); it != tags.end(); ++it) {
        const Tag& tag = *it;
        if (tag.code != x_code && !(tag.code == x_code + 10 && y_pending)) {
            // The coordinates are most of the tags; the rarer groups are looked at after them.
            if (tag.code == 42 && bulges && !pts.empty()) {
                bulges->resize(pts.size());
                double value;
                bulges->back() = e.tag_real(tag, value) ? value : 0.0;
            } else if (extrusion && ExtrusionReader::wanted(tag.code)) {
                extrusion->take(e, tag);
            }
            continue;
        }
        double value;
        if (!list_value(e, tag, value)) {
            if (y_pending) pts.pop_back();
            // The extrusion still counts, wherever it stands.
            for (++it; extrusion && it != tags.end(); ++it) {
                if (ExtrusionReader::wanted(it->code)) extrusion->take(e, *it);
            }
            break;
        }
        if (tag.code == x_code) {
            pts.push_back({value, 0.0});
            y_pending = true;
        } else {
            pts.back().y = value;
            y_pending = false;
        }
    }
    // Without a bulge the list stays empty: most polylines have none.
    if (bulges && !bulges->empty()) bulges->resize(pts.size());
    return pts;
}

// The first (code, code + 10) pair of an entity, without failing: false when unreadable.
bool first_point(const Entity& e, int x_code, Point& out) {
    out = {};
    const Tag* x = e.find(x_code);
    const Tag* y = e.find(x_code + 10);
    if (x && !list_value(e, *x, out.x)) return false;
    if (y && !list_value(e, *y, out.y)) return false;
    return true;
}

bool all_finite(const std::vector<Point>& pts) {
    return std::all_of(pts.begin(), pts.end(),
                       [](const Point& p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

// Knots, weights, degree, tangents and flags; false when one of them cannot be read, which
// makes the curve unusable for flattening.
bool spline_parameters(const Entity& e, SplineData& data) {
    bool ok = true;
    const auto real = [&](const Tag& tag, double& v) {
        ok = ok && e.tag_real(tag, v) && std::isfinite(v);
        return ok;
    };
    Point start{}, end{};
    bool has_start = false, has_end = false;
    for (const Tag& tag : e.tags()) {
        double v = 0;
        switch (tag.code) {
            case 40:
                if (real(tag, v)) data.knots.push_back(v);
                break;
            case 41:
                if (real(tag, v)) data.weights.push_back(v);
                break;
            case 12:
                if (real(tag, v)) start.x = v, has_start = true;
                break;
            case 22:
                if (real(tag, v)) start.y = v, has_start = true;
                break;
            case 13:
                if (real(tag, v)) end.x = v, has_end = true;
                break;
            case 23:
                if (real(tag, v)) end.y = v, has_end = true;
                break;
            case 71: {
                std::int64_t degree;
                ok = ok && tag_int(tag, e.doc().format(), degree) && degree >= 0 && degree <= 1000;
                if (ok) data.degree = static_cast<int>(degree);
                break;
            }
            default:
                break;
        }
        if (!ok) return false;
    }
    if (has_start) data.start_tangent = start;
    if (has_end) data.end_tangent = end;
    return true;
}

std::size_t count_code(const Entity& e, int code) {
    return static_cast<std::size_t>(std::count_if(e.tags().begin(), e.tags().end(),
                                                  [code](const Tag& t) { return t.code == code; }));
}

// Group 70; 0 where it cannot be read.
std::int64_t flags_of(const Entity& e) {
    const Tag* tag = e.find(70);
    std::int64_t flags = 0;
    return tag && tag_int(*tag, e.doc().format(), flags) ? flags : 0;
}

std::vector<Point> flattened(const SplineData& data) {
    try {
        std::vector<Point> pts = flatten_spline(data, kSplineDistance);
        if (all_finite(pts)) return pts;
    } catch (const std::exception&) {
        // The control points stand in for a curve that cannot be evaluated.
    }
    return {};
}

}  // namespace

std::vector<Point> line_points(const Entity& e) {
    const Point start{required(e, 10, 0.0), required(e, 20, 0.0)};
    const Point end{required(e, 11, 0.0), required(e, 21, 0.0)};
    return {start, end};
}

double required_number(const Entity& e, int code, double fallback) {
    const Tag* tag = e.find(code);
    if (!tag) return fallback;
    double value;
    if (!e.tag_real(*tag, value)) e.throw_not_a_number(*tag);
    if (!std::isfinite(value)) throw_not_finite(e, *tag);
    return value;
}

double lenient_number(const Entity& e, int code) {
    const Tag* tag = e.find(code);
    double value;
    if (!tag || !e.tag_real(*tag, value) || !std::isfinite(value)) return 0.0;
    return value;
}

std::vector<Point> lwpolyline_points(const Entity& e, ExtrusionReader* extrusion) {
    std::vector<double> bulges;
    std::vector<Point> vertices = point_list(e, 10, &bulges, extrusion);
    if (std::all_of(bulges.begin(), bulges.end(), [](double b) { return b == 0; })) return vertices;
    return flatten_bulges(vertices, bulges, closed_flag(e));
}

bool is_planar_polyline(const Entity& e) {
    return (flags_of(e) & (8 | 16 | 64)) == 0;
}

std::vector<Point> polyline_points(const Entity& e, std::vector<double>* z) {
    const std::int64_t flags = flags_of(e);
    const bool planar = (flags & (8 | 16 | 64)) == 0;
    // A spline-fitted 2D or 3D polyline also stores its frame's control points (VERTEX flag 16);
    // the CAD program draws only the fitted curve.
    const bool frames_possible = (flags & (16 | 64)) == 0;
    std::vector<Point> pts;
    std::vector<double> bulges;
    std::vector<char> frame;
    std::size_t frames = 0;
    for (std::uint32_t i = 0; i < e.child_count(); ++i) {
        const Entity vertex = e.child(i);
        if (vertex.known_type() != EntityType::vertex) continue;
        Point p;
        if (!first_point(vertex, 10, p)) break;
        pts.push_back(p);
        if (frames_possible) {
            const bool is_frame = (flags_of(vertex) & 16) != 0;
            frame.push_back(is_frame);
            frames += is_frame;
        }
        if (planar) {
            bulges.push_back(lenient_number(vertex, 42));
        } else if (z) {
            z->push_back(lenient_number(vertex, 30));
        }
    }
    if (frames > 0 && pts.size() - frames >= 2) {
        std::size_t kept = 0;
        for (std::size_t k = 0; k < pts.size(); ++k) {
            if (frame[k]) continue;
            pts[kept] = pts[k];
            if (planar) bulges[kept] = bulges[k];
            if (!planar && z && k < z->size()) (*z)[kept] = (*z)[k];
            ++kept;
        }
        pts.resize(kept);
        if (planar) bulges.resize(kept);
        if (!planar && z) z->resize(std::min(z->size(), kept));
    }
    if (!planar || std::all_of(bulges.begin(), bulges.end(), [](double b) { return b == 0; })) {
        return pts;
    }
    return flatten_bulges(pts, bulges, closed_flag(e));
}

std::vector<Point> circle_points(const Entity& e) {
    const double cx = required(e, 10, 0.0), cy = required(e, 20, 0.0);
    const double r = required(e, 40, 1.0);
    // Every circle uses the same 64 angles: their cosines and sines are taken once.
    static const auto unit = [] {
        std::array<Point, 64> u;
        for (int i = 0; i < 64; ++i) {
            const double theta = 2.0 * kPi * (i / 64.0);
            u[i] = {std::cos(theta), std::sin(theta)};
        }
        return u;
    }();
    std::vector<Point> pts(unit.size());
    for (std::size_t i = 0; i < unit.size(); ++i) pts[i] = {cx + r * unit[i].x, cy + r * unit[i].y};
    return pts;
}

double arc_segments(double start_angle_deg, double end_angle_deg) {
    const double start = start_angle_deg * kDegToRad;
    double end = end_angle_deg * kDegToRad;
    if (end <= start) end = end + 2 * kPi;
    return std::max(6.0, std::trunc((end - start) / (kPi / 18)));
}

std::vector<Point> arc_points(const Entity& e, std::uint64_t max_points) {
    const double cx = required(e, 10, 0.0), cy = required(e, 20, 0.0);
    const double r = required(e, 40, 1.0);
    const double start_deg = required(e, 50, 0.0), end_deg = required(e, 51, 360.0);
    const double start = start_deg * kDegToRad;
    double end = end_deg * kDegToRad;
    if (end <= start) end = end + 2 * kPi;
    const double segments_real = arc_segments(start_deg, end_deg);
    if (!(segments_real + 1 <= static_cast<double>(max_points))) {
        char count[32];
        char* end_of_count = std::to_chars(count, count + sizeof count, segments_real).ptr;
        throw Error(e.doc().file_name() + ": " + e.describe() + ": an arc of " +
                    std::string(count, end_of_count) +
                    " segments is more points than one file may generate");
    }
    const auto segments = static_cast<std::int64_t>(segments_real);
    std::vector<Point> pts;
    pts.reserve(static_cast<std::size_t>(segments) + 1);
    for (std::int64_t i = 0; i <= segments; ++i) {
        const double theta = start + (end - start) * (static_cast<double>(i) / segments_real);
        pts.push_back({cx + r * std::cos(theta), cy + r * std::sin(theta)});
    }
    return pts;
}

std::vector<Point> spline_points(const Entity& e) {
    SplineData data;
    data.control_points = point_list(e, 10);
    data.fit_points = point_list(e, 11);
    data.closed = closed_flag(e);
    data.periodic = (flags_of(e) & 2) != 0;
    // Flattening needs the whole definition: a list cut short by an unreadable value is no curve.
    const bool complete = spline_parameters(e, data) &&
                          data.control_points.size() == e.point_tags() &&
                          data.fit_points.size() == count_code(e, 11);
    std::vector<Point> pts = complete ? flattened(data) : std::vector<Point>{};
    if (pts.empty()) pts = data.control_points;
    if (pts.empty()) pts = data.fit_points;
    return pts;
}

bool closed_flag(const Entity& e) {
    return (flags_of(e) & 1) != 0;
}

}  // namespace dxfclean::dxf
