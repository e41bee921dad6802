#!/usr/bin/python3
"""What writing arcs as arcs saves: runs `dxfclean-cli optimize` over a folder of DXF files twice,
without and with --arcs (DXF and SVG outputs), and tabulates per source folder the entities,
vertices and bytes written. Every DXF written with arcs is read back and audited with ezdxf, and
every vertex it keeps is checked to be a vertex of the same path written without arcs.

Usage: bench/arc_savings.py CLI SAMPLES_DIR [SCRATCH_DIR]
"""
import os
import subprocess
import sys
import tempfile

import ezdxf


def optimize(cli, samples, out, arcs):
    args = [cli, "optimize", "-j", "1", "--format", "dxf,svg", "-o", out]
    args += ["--arcs"] if arcs else []
    subprocess.run(args + [samples], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


arcs_written = [0]  # arcs written (bulges other than 0) in the files read so far


def read(path):
    """Per entity its vertices; audit problems."""
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    shapes = []
    for e in doc.modelspace():
        if e.dxftype() == "LINE":
            shapes.append([tuple(e.dxf.start)[:2], tuple(e.dxf.end)[:2]])
        else:
            shapes.append([tuple(p) for p in e.get_points("xy")])
            arcs_written[0] += sum(1 for *_, b in e.get_points("xyb") if b != 0)
    return shapes, len(auditor.errors)


def main(cli, samples, scratch):
    plain, arcs = os.path.join(scratch, "plain"), os.path.join(scratch, "arcs")
    optimize(cli, samples, plain, False)
    optimize(cli, samples, arcs, True)
    rows = {}
    problems = 0
    for folder, _, names in sorted(os.walk(plain)):
        for name in sorted(names):
            if not name.endswith(".dxf"):
                continue
            a = os.path.join(folder, name)
            b = os.path.join(arcs, os.path.relpath(a, plain))
            group = os.path.relpath(a, plain).split(os.sep)[0]
            sa, _ = read(a)
            sb, errors = read(b)
            problems += errors
            for pa, pb in zip(sa, sb):
                kept = set(pa)
                problems += sum(1 for p in pb if p not in kept)
            problems += len(sa) != len(sb)
            svg_a, svg_b = a[:-4] + ".svg", b[:-4] + ".svg"
            row = rows.setdefault(group, [0] * 9)
            row[0] += 1
            for k, v in enumerate((len(sa), len(sb), sum(map(len, sa)), sum(map(len, sb)),
                                   os.path.getsize(a), os.path.getsize(b),
                                   os.path.getsize(svg_a), os.path.getsize(svg_b))):
                row[k + 1] += v
    total = [sum(col) for col in zip(*rows.values())]
    print("| source | files | entities | vertices | vertices --arcs | DXF bytes | DXF bytes --arcs"
          " | SVG bytes | SVG bytes --arcs |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|---:|")

    def pct(before, after):
        return "%d (%+.1f %%)" % (after, 100.0 * (after - before) / before if before else 0)

    for group, r in sorted(rows.items()) + [("all", total)]:
        same = "%d" % r[1] if r[1] == r[2] else "%d → %d" % (r[1], r[2])
        print("| %s | %d | %s | %d | %s | %d | %s | %d | %s |" % (
            group, r[0], same, r[3], pct(r[3], r[4]), r[5], pct(r[5], r[6]), r[7],
            pct(r[7], r[8])))
    print("\narcs written: %d; audit errors and vertices not on their path: %d" % (arcs_written[0], problems))
    return 1 if problems else 0


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    scratch = sys.argv[3] if len(sys.argv) == 4 else tempfile.mkdtemp(prefix="arc-savings-")
    sys.exit(main(os.path.abspath(sys.argv[1]), sys.argv[2], scratch))
