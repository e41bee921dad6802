"""Reads the arcs of a DXF file (with ezdxf, strict, then audit) or of an SVG file (with an XML
parser and the centre conversion of the SVG standard's implementation notes), so that the
writer is not its own judge.

Usage: arc_check.py FILE.dxf|FILE.svg
Prints for a DXF file "audit ERRORS FIXES" first. Then one line per entity or path:
  KIND CLOSED VERTICES [cx cy r mx my]...
with, for every arc, its centre, its radius and the point halfway along it (which tells the two
arcs of one chord and radius apart). Exits non-zero when the file cannot be read.
"""
import math
import re
import sys
import xml.etree.ElementTree as ET

import ezdxf
from ezdxf.math import bulge_to_arc


def show(values):
    return " ".join(repr(v) for v in values)


def dxf(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    print("audit", len(auditor.errors), len(auditor.fixes))
    for e in doc.modelspace():
        if e.dxftype() != "LWPOLYLINE":
            print(e.dxftype(), 0, 2)
            continue
        pts = e.get_points("xyb")
        arcs = []
        for k, (x, y, b) in enumerate(pts):
            if b == 0 or (k + 1 == len(pts) and not e.closed):
                continue
            nx, ny = pts[(k + 1) % len(pts)][:2]
            centre, start, end, r = bulge_to_arc((x, y), (nx, ny), b)
            if end < start:
                end += 2 * math.pi
            mid = (start + end) / 2  # ezdxf gives arcs counter-clockwise from start to end
            arcs += [centre.x, centre.y, r, centre.x + r * math.cos(mid), centre.y + r * math.sin(mid)]
        print("LWPOLYLINE", int(e.closed), len(pts), show(arcs))


def svg_arc(x1, y1, rx, fa, fs, x2, y2):
    """Centre, radius and halfway point of an arc with rx = ry and no rotation."""
    xp, yp = (x1 - x2) / 2, (y1 - y2) / 2
    lam = (xp * xp + yp * yp) / (rx * rx)
    if lam > 1:
        rx *= math.sqrt(lam)
    sign = -1 if fa == fs else 1
    num = rx * rx * rx * rx - rx * rx * (yp * yp + xp * xp)
    coef = sign * math.sqrt(max(0.0, num / (rx * rx * (yp * yp + xp * xp))))
    cx, cy = coef * yp + (x1 + x2) / 2, -coef * xp + (y1 + y2) / 2
    t1 = math.atan2(y1 - cy, x1 - cx)
    dt = math.atan2(y2 - cy, x2 - cx) - t1
    if fs and dt < 0:
        dt += 2 * math.pi
    if not fs and dt > 0:
        dt -= 2 * math.pi
    mid = t1 + dt / 2
    return [cx, cy, rx, cx + rx * math.cos(mid), cy + rx * math.sin(mid)]


def svg(path):
    ns = "{http://www.w3.org/2000/svg}"
    for element in ET.parse(path).getroot().iter(ns + "path"):
        tokens = re.findall(r"[MLAZ]|[-+0-9.eE]+", element.get("d"))
        i, vertices, closed, arcs, x, y = 0, 0, 0, [], 0.0, 0.0
        while i < len(tokens):
            command = tokens[i]
            if command == "Z":
                closed, i = 1, i + 1
                continue
            if command == "A":
                rx, _, _, fa, fs, nx, ny = (float(t) for t in tokens[i + 1:i + 8])
                arcs += svg_arc(x, y, rx, int(fa), int(fs), nx, ny)
                i += 8
            else:
                nx, ny = float(tokens[i + 1]), float(tokens[i + 2])
                i += 3
            x, y = nx, ny
            vertices += 1
        print("path", closed, vertices, show(arcs))


if __name__ == "__main__":
    (dxf if sys.argv[1].endswith(".dxf") else svg)(sys.argv[1])
