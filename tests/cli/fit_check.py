#!/usr/bin/python3
"""Judges a DXF written with --fit-arcs against the paths it was written from, independently of
the writer: the DXF is read with ezdxf (and audited), the paths from the JSON output of the same
run, every line and arc is sampled with this script's own trigonometry, and distances are
measured both ways through a grid of its own.

Usage: fit_check.py FITTED.dxf PATHS.json DIST
Prints, one per line:
  audit ERRORS FIXES
  entities N paths M           (the entities read and the paths of 2 points or more)
  vertices BEFORE AFTER
  vertex_to_curve D            (largest distance of a path point from the written curve)
  curve_to_path D              (largest excess over DIST + the allowance beside a chord;
                                <= 0 when the curve keeps to the bound)
  kink_degrees A               (largest change of direction at a joint that is no corner)
  largest_bulge B
  ends_kept 0|1
The curve is sampled so that its samples keep within DIST/100 of it.
"""
import json
import math
import sys
from collections import defaultdict

import ezdxf

CORNER = math.radians(20)


def seg_dist(qx, qy, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    l2 = dx * dx + dy * dy
    t = ((qx - ax) * dx + (qy - ay) * dy) / l2 if l2 > 0 else 0.0
    t = 0.0 if t < 0 else 1.0 if t > 1 else t
    return math.hypot(qx - ax - t * dx, qy - ay - t * dy)


def arc_of(a, b, bulge):
    """Centre, radius, start angle and signed sweep of the stretch a-b with `bulge` != 0."""
    theta = 4 * math.atan(bulge)
    dx, dy = b[0] - a[0], b[1] - a[1]
    c = math.hypot(dx, dy)
    h = (c / 2) / math.tan(theta / 2)
    cx, cy = (a[0] + b[0]) / 2 - dy / c * h, (a[1] + b[1]) / 2 + dx / c * h
    r = c / (2 * math.sin(abs(theta) / 2))
    return cx, cy, r, math.atan2(a[1] - cy, a[0] - cx), theta


def samples_of(a, b, bulge, dist):
    if bulge == 0:
        n = max(2, min(400, int(math.ceil(math.hypot(b[0] - a[0], b[1] - a[1]) / (4 * dist)))))
        return [(a[0] + (b[0] - a[0]) * i / n, a[1] + (b[1] - a[1]) * i / n) for i in range(n)]
    cx, cy, r, start, theta = arc_of(a, b, bulge)
    step = 2 * math.acos(max(-1.0, 1 - dist / 100 / r))
    n = max(8, min(5000, int(math.ceil(abs(theta) / step))))
    return [(cx + r * math.cos(start + theta * i / n), cy + r * math.sin(start + theta * i / n))
            for i in range(n)]


class Grid:
    """Segments filed in every cell their box, grown by their own reach, touches."""

    def __init__(self, cell):
        self.cell = cell
        self.cells = defaultdict(list)

    def add(self, item, ax, ay, bx, by, reach):
        c = self.cell
        for ix in range(int(math.floor((min(ax, bx) - reach) / c)), int(math.floor((max(ax, bx) + reach) / c)) + 1):
            for iy in range(int(math.floor((min(ay, by) - reach) / c)), int(math.floor((max(ay, by) + reach) / c)) + 1):
                self.cells[(ix, iy)].append(item)

    def near(self, x, y):
        return self.cells.get((int(math.floor(x / self.cell)), int(math.floor(y / self.cell))), ())


def wrap(a):
    while a > math.pi:
        a -= 2 * math.pi
    while a <= -math.pi:
        a += 2 * math.pi
    return a


def judge(points, closed, written, dist, verdict):
    # Points a millionth of DIST apart are one point: their chord has no direction to turn from.
    def same(a, b):
        return abs(a[0] - b[0]) <= dist * 1e-6 and abs(a[1] - b[1]) <= dist * 1e-6

    p = []
    for q in points:
        if not p or not same(q, p[-1]):
            p.append(q)
    if closed:
        while len(p) > 1 and same(p[-1], p[0]):
            p.pop()
    n = len(p)
    ring = closed and n >= 3
    fitted = n >= 3  # fewer points are written as they are

    def turn(k):
        if not ring and (k == 0 or k == n - 1):
            return 0.0
        a, b, c = p[(k - 1) % n], p[k], p[(k + 1) % n]
        return wrap(math.atan2(c[1] - b[1], c[0] - b[0]) - math.atan2(b[1] - a[1], b[0] - a[0]))

    turns = [turn(k) for k in range(n)] if n >= 2 else [0.0] * n
    chords = n if ring else n - 1
    def circle_bulge(a, b, c, chord):
        """R - sqrt(R^2 - chord^2 / 4) of the circle through a, b and c, R = abc / 4 area."""
        area = abs((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])) / 2
        if area == 0:
            return 0.0
        r = math.dist(a, b) * math.dist(b, c) * math.dist(c, a) / (4 * area)
        return r - math.sqrt(max(0.0, r * r - chord * chord / 4))

    allowance = []
    for k in range(chords):
        e = (k + 1) % n
        c = math.dist(p[k], p[e])
        bulge = 0.0
        if abs(turns[k]) < CORNER and (ring or k > 0):
            bulge = max(bulge, circle_bulge(p[(k - 1) % n], p[k], p[e], c))
        if abs(turns[e]) < CORNER and (ring or e + 1 < n):
            bulge = max(bulge, circle_bulge(p[k], p[e], p[(e + 1) % n], c))
        allowance.append(bulge)
    lengths = [math.hypot(p[(k + 1) % n][0] - p[k][0], p[(k + 1) % n][1] - p[k][1]) for k in range(chords)]
    cell = max(4 * dist, sum(lengths) / max(1, len(lengths)))

    m = len(written)
    stretches = m if closed else m - 1
    samples = []
    for k in range(stretches):
        a, b = written[k], written[(k + 1) % m]
        samples += samples_of(a[:2], b[:2], a[2], dist)
        verdict["largest_bulge"] = max(verdict["largest_bulge"], abs(a[2]))
    if not closed:
        samples.append(tuple(written[-1][:2]))
    sample_segments = len(samples) if closed else len(samples) - 1

    curve = Grid(cell)
    for s in range(sample_segments):
        a, b = samples[s], samples[(s + 1) % len(samples)]
        curve.add(s, a[0], a[1], b[0], b[1], dist * 1.01)
    for q in p:
        best = math.inf
        for s in curve.near(*q):
            a, b = samples[s], samples[(s + 1) % len(samples)]
            best = min(best, seg_dist(q[0], q[1], a[0], a[1], b[0], b[1]))
        verdict["vertex_to_curve"] = max(verdict["vertex_to_curve"], best)

    path = Grid(cell)
    for k in range(chords):
        a, b = p[k], p[(k + 1) % n]
        path.add(k, a[0], a[1], b[0], b[1], (dist + allowance[k]) * 1.01)
    for q in samples:
        best = math.inf
        for k in path.near(*q):
            a, b = p[k], p[(k + 1) % n]
            best = min(best, seg_dist(q[0], q[1], a[0], a[1], b[0], b[1]) - allowance[k] - dist)
        verdict["curve_to_path"] = max(verdict["curve_to_path"], best)

    corners = [p[k] for k in range(n) if abs(turns[k]) >= CORNER]
    for k in range(m if fitted else 0):
        if not closed and (k == 0 or k == m - 1):
            continue
        before = (k - 1) % m
        if any(same(tuple(written[k][:2]), c) for c in corners):
            continue
        a0, b0 = written[before], written[k]
        a1, b1 = written[k], written[(k + 1) % m]
        arriving = math.atan2(b0[1] - a0[1], b0[0] - a0[0]) + 2 * math.atan(a0[2])
        leaving = math.atan2(b1[1] - a1[1], b1[0] - a1[0]) - 2 * math.atan(a1[2])
        verdict["kink_degrees"] = max(verdict["kink_degrees"], abs(math.degrees(wrap(leaving - arriving))))
    first_ok = tuple(written[0][:2]) == tuple(points[0])
    last_ok = closed or tuple(written[-1][:2]) == tuple(points[-1])
    if not (first_ok and last_ok):
        verdict["ends_kept"] = 0


def main(dxf_path, json_path, dist):
    doc = ezdxf.readfile(dxf_path)
    auditor = doc.audit()
    print("audit", len(auditor.errors), len(auditor.fixes))
    entities = []
    for e in doc.modelspace():
        if e.dxftype() == "LINE":
            entities.append(([tuple(e.dxf.start)[:2] + (0.0,), tuple(e.dxf.end)[:2] + (0.0,)], False))
        elif e.dxftype() == "LWPOLYLINE":
            entities.append(([tuple(v) for v in e.get_points("xyb")], bool(e.closed)))
    with open(json_path) as f:
        paths = [(tuple(map(tuple, q["points"])), q["closed"]) for q in json.load(f)["paths"]]
    paths = [(tuple((float(x), float(y)) for x, y in pts), c) for pts, c in paths if len(pts) >= 2]
    print("entities", len(entities), "paths", len(paths))
    verdict = {"vertex_to_curve": 0.0, "curve_to_path": -math.inf, "kink_degrees": 0.0,
               "largest_bulge": 0.0, "ends_kept": 1}
    before = after = 0
    for (pts, closed), (written, wclosed) in zip(paths, entities):
        before += len(pts)
        after += len(written)
        if wclosed != closed:
            verdict["ends_kept"] = 0
        judge(list(pts), closed, written, dist, verdict)
    print("vertices", before, after)
    for key in ("vertex_to_curve", "curve_to_path", "kink_degrees", "largest_bulge", "ends_kept"):
        print(key, repr(verdict[key]))


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], float(sys.argv[3]))
