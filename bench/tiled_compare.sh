#!/usr/bin/env bash
# The tiled sheets of bench/tiled.sh run by several builds side by side: every round runs each
# build once on 1, 4 and 16 tiles, builds taking turns, so that a slow minute of a shared machine
# falls on all of them alike instead of on whichever build ran then. Prints per build the fastest
# seconds of every step (from the run's report) and of the whole process (wall), with the ratio of
# 16 tiles to 1.
#   bench/tiled_compare.sh [--repeat REPEAT] [--tile-paths N] CLI [CLI...]
# REPEAT rounds (3 unless given); tiles of N paths (16000 unless given), generated once with
# build/release/generate_messy_tool. A build older than the tiles' generator runs the same files.
set -euo pipefail
repeat=3
tile_paths=16000
while [ $# -gt 0 ]; do
    case "$1" in
        --repeat) repeat=$2; shift 2 ;;
        --tile-paths) tile_paths=$2; shift 2 ;;
        *) break ;;
    esac
done
[ $# -ge 1 ] || { sed -n '2,9p' "$0" >&2; exit 2; }
gen=${GENERATOR:-build/release/generate_messy_tool}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

counts=(1 4 16)
for k in "${counts[@]}"; do "$gen" tiles "$k" "$tile_paths" "$work/in$k.json" >/dev/null; done
for ((r = 0; r < repeat; ++r)); do
    for k in "${counts[@]}"; do
        for ((b = 1; b <= $#; ++b)); do
            cli=${!b}
            /usr/bin/time -f "%e" -o "$work/time" "$cli" run --steps clean,check_overlap \
                --report "$work/report.json" "$work/in$k.json" "$work/out.json" >/dev/null
            python3 - "$work/report.json" "$(cat "$work/time")" "$b" "$k" >>"$work/rows" <<'PY'
import json, sys
report, wall, build, tiles = sys.argv[1:]
for step in json.load(open(report))["steps"]:
    print(build, tiles, step["name"], step["seconds"])
print(build, tiles, "whole", wall)
PY
        done
    done
done
python3 - "$work/rows" "$@" <<'PY'
import sys
rows, clis = sys.argv[1], sys.argv[2:]
best = {}
for line in open(rows):
    build, tiles, step, secs = line.split()
    key = (int(build), int(tiles), step)
    best[key] = min(best.get(key, float("inf")), float(secs))
steps = []
for (_, _, step) in best:
    if step not in steps:
        steps.append(step)
steps = [s for s in steps if s != "whole"] + ["whole"]
for b, cli in enumerate(clis, start=1):
    print(f"{cli}: fastest of the rounds, seconds")
    print(f"{'step':<18}{'1 tile':>10}{'4 tiles':>10}{'16 tiles':>10}{'16 / 1':>9}")
    for step in steps:
        v = [best.get((b, k, step)) for k in (1, 4, 16)]
        if None in v:
            continue
        ratio = v[2] / v[0] if v[0] > 0 else float("nan")
        print(f"{step:<18}{v[0]:>10.3f}{v[1]:>10.3f}{v[2]:>10.3f}{'x%.1f' % ratio:>9}")
    print()
PY
