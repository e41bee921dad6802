#!/usr/bin/env bash
# The two large drawings of the hostile-input work, optimised by one or more builds in turns:
#   - squares: a 269-byte DXF file whose one array reference places 1,000 x 1,000 squares
#     (a million closed paths, 4 M points, none touching another);
#   - dense: the messy sheet of 2^18 paths (generate_messy_tool sheet 262144, written as DXF;
#     26,377 units across, tolerance 2.64).
# Each build runs `dxfclean-cli optimize --json` on each file REPEAT times (3 unless given),
# builds taking turns; printed per build and file: the fastest wall seconds, the CPU seconds
# (user + system) and peak memory (max RSS) of that run, and the seconds of each step from its
# JSON line. On a shared machine the CPU seconds are the steadier figure.
#   bench/large_sheets.sh [--repeat REPEAT] [--side N] CLI [CLI...]
# --side N: N x N squares instead of 1,000 x 1,000. The dense sheet is made once with
# build/release/generate_messy_tool (GENERATOR overrides it).
set -euo pipefail
repeat=3
side=1000
while [ $# -gt 0 ]; do
    case "$1" in
        --repeat) repeat=$2; shift 2 ;;
        --side) side=$2; shift 2 ;;
        *) break ;;
    esac
done
[ $# -ge 1 ] || { sed -n '2,13p' "$0" >&2; exit 2; }
gen=${GENERATOR:-build/release/generate_messy_tool}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A block of one 10 x 10 square, placed by one reference in $side rows and columns 20 apart.
printf '  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  2\nSQ\n 70\n0\n 10\n0.0\n 20\n0.0\n  0\nLWPOLYLINE\n 90\n4\n 70\n1\n 10\n0\n 20\n0\n 10\n10\n 20\n0\n 10\n10\n 20\n10\n 10\n0\n 20\n10\n  0\nENDBLK\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nINSERT\n  2\nSQ\n 10\n0\n 20\n0\n 70\n%d\n 71\n%d\n 44\n20\n 45\n20\n  0\nENDSEC\n  0\nEOF\n' \
    "$side" "$side" >"$work/squares.dxf"
"$gen" sheet 262144 "$work/dense.dxf" >/dev/null

for ((r = 0; r < repeat; ++r)); do
    for file in squares dense; do
        for ((b = 1; b <= $#; ++b)); do
            cli=${!b}
            mkdir -p "$work/out"
            /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$cli" optimize --json -o "$work/out" \
                "$work/$file.dxf" >"$work/line.json"
            python3 - "$work/line.json" "$(cat "$work/time")" "$b" "$file" >>"$work/rows" <<'PY'
import json, sys
line, times, build, file = sys.argv[1], sys.argv[2].split(), sys.argv[3], sys.argv[4]
steps = " ".join("%s %.2f" % (s["name"], s["seconds"]) for s in json.loads(open(line).read())["steps"])
wall, user, system, rss = float(times[0]), float(times[1]), float(times[2]), int(times[3])
print(build, file, wall, user + system, rss // 1024, steps)
PY
            rm -rf "$work/out"
        done
    done
done
python3 - "$work/rows" "$@" <<'PY'
import sys
rows, clis = sys.argv[1], sys.argv[2:]
best = {}
for row in open(rows):
    build, file, wall, cpu, mb, *steps = row.split()
    key = (int(build), file)
    if key not in best or float(wall) < best[key][0]:
        best[key] = (float(wall), float(cpu), int(mb), steps)
for b, cli in enumerate(clis, 1):
    print(cli)
    for file in ("squares", "dense"):
        wall, cpu, mb, steps = best[(b, file)]
        pairs = ", ".join("%s %s" % (steps[k], steps[k + 1]) for k in range(0, len(steps), 2))
        print("  %-8s wall %.2f s, cpu %.2f s, %d MB; steps: %s" % (file, wall, cpu, mb, pairs))
PY
