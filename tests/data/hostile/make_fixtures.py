#!/usr/bin/python3
"""Writes the hostile drawings of this folder (run from anywhere; the files are committed).

    make_fixtures.py                 the small fixtures the tests read
    make_fixtures.py --bulges N OUT  a closed LWPOLYLINE of N vertices 0.01 apart, each with
                                     bulge 1e6: every segment a near-full circle of the same size
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def tags(*pairs):
    return "".join(f"{code}\n{value}\n" for code, value in pairs)


def dxf(entities, blocks=""):
    out = ""
    if blocks:
        out += tags((0, "SECTION"), (2, "BLOCKS")) + blocks + tags((0, "ENDSEC"))
    return out + tags((0, "SECTION"), (2, "ENTITIES")) + entities + tags((0, "ENDSEC"), (0, "EOF"))


def block(name, body, base=("0", "0")):
    return (tags((0, "BLOCK"), (2, name), (70, 0), (10, base[0]), (20, base[1]), (3, name)) + body
            + tags((0, "ENDBLK")))


def lwpolyline(points, closed=True, bulge=None, extra=()):
    out = tags((0, "LWPOLYLINE"), (90, len(points)), (70, 1 if closed else 0), *extra)
    for x, y in points:
        out += tags((10, x), (20, y))
        if bulge is not None:
            out += tags((42, bulge))
    return out


SQUARE = [(0, 0), (10, 0), (10, 10), (0, 10)]


def ellipse(t0, t1):
    return tags((0, "ELLIPSE"), (10, 0), (20, 0), (30, 0), (11, 10), (21, 0), (31, 0),
                (40, 0.5), (41, t0), (42, t1))


def line(x0, y0, x1, y1):
    return tags((0, "LINE"), (10, x0), (20, y0), (11, x1), (21, y1))


def bulges(n):
    return dxf(lwpolyline([(f"{i * 0.01:.2f}", 0) for i in range(n)], bulge="1e6"))


FIXTURES = {
    # The extent overflows to infinity; the square must not be lost silently.
    "huge_circle.dxf": dxf(tags((0, "CIRCLE"), (10, 0), (20, 0), (40, "1e308")) + lwpolyline(SQUARE)),
    # About 159,000 laps of the same ellipse: one lap after the parameters are reduced.
    "ellipse_laps.dxf": dxf(ellipse(0, "1e6")),
    # Equal huge parameters: the whole ellipse, as equal small ones give.
    "ellipse_huge_parameters.dxf": dxf(ellipse("1e300", "1e300")),
    "bulge_crossings_1000.dxf": bulges(1000),
    "missing_block.dxf": dxf(tags((0, "INSERT"), (2, "NOWHERE"), (10, 0), (20, 0)) + line(0, 0, 1, 0)),
    # A block that references itself: cut below the tenth level.
    "self_reference.dxf": dxf(tags((0, "INSERT"), (2, "SELF"), (10, 0), (20, 0)),
                              block("SELF", line(0, 0, 10, 5) + tags((0, "INSERT"), (2, "SELF"), (10, 1), (20, 0)))),
    # A valid direction whose length overflows: the circle lies in the plane normal to (1, 1, 1).
    "huge_extrusion.dxf": dxf(tags((0, "CIRCLE"), (10, 0), (20, 0), (40, 1),
                                   (210, "1e308"), (220, "1e308"), (230, "1e308"))),
    # A block base point that is no number: refused like a NaN insertion point.
    "nan_block_base.dxf": dxf(tags((0, "INSERT"), (2, "B"), (10, 0), (20, 0)),
                              block("B", line(0, 0, 1, 0), base=("nan", "0"))),
    "nan_insertion_point.dxf": dxf(tags((0, "INSERT"), (2, "B"), (10, "nan"), (20, 0)),
                                   block("B", line(0, 0, 1, 0))),
}

if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--bulges":
        with open(sys.argv[3], "w", newline="\n") as f:
            f.write(bulges(int(sys.argv[2])))
    else:
        for name, text in FIXTURES.items():
            with open(os.path.join(HERE, name), "w", newline="\n") as f:
                f.write(text)
