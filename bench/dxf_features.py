"""Names what a DXF file holds that import reads since bulges, extrusions, ellipses, block base
points and arrays are honoured: "bulges", "extrusion", "ellipse", "base point", "array", comma
separated ("none" when it holds none of them). Looks at the model space and the blocks its references reach; reads
with ezdxf, in its recover mode where the strict reader fails.
    /usr/bin/python3 bench/dxf_features.py FILE.dxf  (the system Python, which has ezdxf)
"""

import sys

import ezdxf
from ezdxf import recover

OCS_TYPES = {"ARC", "CIRCLE", "LWPOLYLINE", "POLYLINE", "INSERT"}


def is_planar_polyline(e):
    return e.dxftype() == "POLYLINE" and (e.dxf.get("flags", 0) & (8 | 16 | 64)) == 0


def features(path):
    try:
        doc = ezdxf.readfile(path)  # binary files too
    except Exception:
        doc, _ = recover.readfile(path)
    found = set()
    # The model space and the blocks its references reach, as import walks them.
    layouts, seen = [doc.modelspace()], set()
    while layouts:
        layout = layouts.pop()
        for e in layout:
            if e.dxf.hasattr("paperspace") and e.dxf.paperspace == 1:
                continue
            kind = e.dxftype()
            if kind == "LWPOLYLINE" and any(p[0] != 0 for p in e.get_points("b")):
                found.add("bulges")
            if is_planar_polyline(e) and any(v.dxf.get("bulge", 0) != 0 for v in e.vertices):
                found.add("bulges")
            if kind in OCS_TYPES and (kind != "POLYLINE" or is_planar_polyline(e)):
                n = e.dxf.get("extrusion", (0, 0, 1))
                if tuple(n) != (0, 0, 1):
                    found.add("extrusion")
            if kind == "ELLIPSE":
                found.add("ellipse")
            if kind == "INSERT":
                if e.dxf.get("column_count", 1) > 1 or e.dxf.get("row_count", 1) > 1:
                    found.add("array")
                name = str(e.dxf.get("name", "")).upper()
                block = doc.blocks.get(name) if name else None
                if block is not None and name not in seen:
                    seen.add(name)
                    layouts.append(block)
                if block is not None and tuple(block.block.dxf.get("base_point", (0, 0, 0))) != (0, 0, 0):
                    found.add("base point")
    return ", ".join(sorted(found)) or "none"


if __name__ == "__main__":
    try:
        print(features(sys.argv[1]))
    except Exception as e:  # a file ezdxf cannot take at all
        print("unreadable by ezdxf: %s" % e)
