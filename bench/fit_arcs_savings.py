#!/usr/bin/python3
"""What fitting curves with arcs saves: runs `dxfclean-cli optimize --format dxf,svg,json` over a
folder of DXF files three times (as the paths are, with --arcs, with --fit-arcs DIST) and
tabulates per source folder the vertices and bytes written, then per file where --fit-arcs writes
the most vertices. Every DXF written with --fit-arcs is judged by tests/cli/fit_check.py against
the paths of the JSON output (read back and audited by ezdxf, distances both ways measured
independently); the worst figures are printed at the end.

Usage: bench/fit_arcs_savings.py CLI SAMPLES_DIR DIST [SCRATCH_DIR]
"""
import contextlib
import io
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "cli"))
import fit_check  # noqa: E402

import ezdxf  # noqa: E402


def optimize(cli, samples, out, extra):
    args = [cli, "optimize", "-j", "1", "--format", "dxf,svg,json", "-o", out] + extra
    subprocess.run(args + [samples], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def vertices(path):
    doc = ezdxf.readfile(path)
    n = 0
    for e in doc.modelspace():
        n += 2 if e.dxftype() == "LINE" else len(e)
    return n


def judge(dxf, json_path, dist):
    text = io.StringIO()
    with contextlib.redirect_stdout(text):
        fit_check.main(dxf, json_path, dist)
    out = {}
    for line in text.getvalue().splitlines():
        key, _, rest = line.partition(" ")
        out[key] = rest
    return out


def main(cli, samples, dist, scratch):
    runs = {"plain": [], "arcs": ["--arcs"], "fit": ["--fit-arcs", repr(dist)]}
    for name, extra in runs.items():
        optimize(cli, samples, os.path.join(scratch, name), extra)
    plain = os.path.join(scratch, "plain")
    rows, files = {}, []
    worst = {"vertex_to_curve": 0.0, "curve_to_path": float("-inf"), "kink_degrees": 0.0,
             "largest_bulge": 0.0}
    problems = 0
    for folder, _, names in sorted(os.walk(plain)):
        for name in sorted(names):
            if not name.endswith(".dxf"):
                continue
            rel = os.path.relpath(os.path.join(folder, name), plain)
            group = rel.split(os.sep)[0]
            got = {}
            for run in runs:
                base = os.path.join(scratch, run, rel)[:-4]
                got[run] = (vertices(base + ".dxf"), os.path.getsize(base + ".dxf"),
                            os.path.getsize(base + ".svg"))
            row = rows.setdefault(group, [0] * 10)
            row[0] += 1
            for k, run in enumerate(runs):
                row[1 + k] += got[run][0]
                row[4 + k] += got[run][1]
                row[7 + k] += got[run][2]
            files.append((rel, got))
            fit_base = os.path.join(scratch, "fit", rel)[:-4]
            v = judge(fit_base + ".dxf", fit_base + ".json", dist)
            problems += v["audit"] != "0 0" or v["ends_kept"] != "1"
            ents, _, paths = v["entities"].partition(" paths ")
            problems += ents != paths
            for key in worst:
                worst[key] = max(worst[key], float(v[key]))
    total = [sum(col) for col in zip(*rows.values())]

    def pct(before, after):
        return "%d (%+.1f %%)" % (after, 100.0 * (after - before) / before if before else 0)

    print("| source | files | vertices | --arcs | --fit-arcs %g | DXF bytes | --arcs | --fit-arcs |"
          " SVG bytes | --arcs | --fit-arcs |" % dist)
    print("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    for group, r in sorted(rows.items()) + [("all", total)]:
        print("| %s | %d | %d | %s | %s | %d | %s | %s | %d | %s | %s |" % (
            group, r[0], r[1], pct(r[1], r[2]), pct(r[1], r[3]), r[4], pct(r[4], r[5]),
            pct(r[4], r[6]), r[7], pct(r[7], r[8]), pct(r[7], r[9])))
    print("\nFiles where --arcs writes the most vertices:\n")
    print("| file | vertices | --arcs | --fit-arcs | --fit-arcs / --arcs | DXF bytes --arcs | --fit-arcs |")
    print("|---|---:|---:|---:|---:|---:|---:|")
    for rel, got in sorted(files, key=lambda f: -f[1]["arcs"][0])[:15]:
        print("| %s | %d | %d | %d | %.2f | %d | %d |" % (
            rel.replace("[最適化済み].dxf", ""), got["plain"][0], got["arcs"][0], got["fit"][0],
            got["fit"][0] / got["arcs"][0], got["arcs"][1], got["fit"][1]))
    print("\nindependent check: worst vertex-to-curve %.6g (%.4f of DIST), worst curve-to-path "
          "excess over DIST + allowance %.3g, worst kink between corners %.4g degrees, largest "
          "bulge %.17g; audit errors, entity count mismatches and moved ends: %d" % (
              worst["vertex_to_curve"], worst["vertex_to_curve"] / dist, worst["curve_to_path"],
              worst["kink_degrees"], worst["largest_bulge"], problems))
    return 1 if problems else 0


if __name__ == "__main__":
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    scratch = sys.argv[4] if len(sys.argv) == 5 else tempfile.mkdtemp(prefix="fit-savings-")
    sys.exit(main(os.path.abspath(sys.argv[1]), sys.argv[2], float(sys.argv[3]), scratch))
