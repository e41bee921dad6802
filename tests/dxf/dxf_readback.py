"""Reads a DXF file with ezdxf as an independent reader: strict readfile, then audit.

Prints one item a line: the version, the audit's error and fix counts (then their messages),
every model-space entity with its coordinates as repr() (which reads back to the same double),
the layout names and the entity count of the paper space. Exits non-zero when ezdxf cannot read the file.
"""
import sys

import ezdxf


def main(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    print("version", doc.dxfversion)
    print("audit", len(auditor.errors), len(auditor.fixes))
    for entry in auditor.errors:
        print("audit-error", entry.message)
    for entry in auditor.fixes:
        print("audit-fix", entry.message)
    for e in doc.modelspace():
        kind = e.dxftype()
        if kind == "LINE":
            s, t = e.dxf.start, e.dxf.end
            print("LINE", *(repr(v) for v in (s.x, s.y, s.z, t.x, t.y, t.z)))
        elif kind == "LWPOLYLINE":
            pts = e.get_points("xy")
            print("LWPOLYLINE", int(e.closed), len(pts), *(repr(c) for p in pts for c in p))
        else:
            print("OTHER", kind)
    print("layouts", *sorted(doc.layouts.names()))
    print("paperspace", len(doc.layouts.active_layout()))


if __name__ == "__main__":
    main(sys.argv[1])
