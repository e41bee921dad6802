#!/usr/bin/env bash
# Compares one cleanup step in two builds of dxfclean-cli. Both run at the same time, one on each
# of the machine's two cores, and swap cores every round, so that a slow minute of a shared
# machine falls on both alike; timing them one after the other lets that minute decide.
# Prints the median step seconds of each (the step's own time, from --report) and the median of
# the per-round ratios B / A.
#   bench/compare.sh ROUNDS STEP INPUT.json CLI_A CLI_B
#     e.g. bench/compare.sh 8 pass5 sheet.json /tmp/old/dxfclean-cli build/release/dxfclean-cli
# INPUT.json is a drawing as `dxfclean-cli run` reads it (generate_messy_tool sheet N writes one).
set -euo pipefail
[ $# -eq 5 ] || { sed -n '2,9p' "$0" >&2; exit 2; }
rounds=$1 step=$2 input=$3 cli_a=$4 cli_b=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seconds() { python3 -c "import json, sys; print(json.load(open(sys.argv[1]))['steps'][0]['seconds'])" "$1"; }

for ((r = 1; r <= rounds; ++r)); do
    core_a=$((r % 2)) core_b=$(((r + 1) % 2))
    taskset -c "$core_a" "$cli_a" run --steps "$step" --report "$work/a.json" "$input" "$work/a_out.json" >/dev/null &
    taskset -c "$core_b" "$cli_b" run --steps "$step" --report "$work/b.json" "$input" "$work/b_out.json" >/dev/null &
    wait
    cmp -s "$work/a_out.json" "$work/b_out.json" || echo "round $r: the outputs differ" >&2
    echo "$(seconds "$work/a.json") $(seconds "$work/b.json")"
done | python3 -c '
import statistics, sys
rows = [tuple(map(float, line.split())) for line in sys.stdin]
a = statistics.median(x for x, _ in rows)
b = statistics.median(y for _, y in rows)
ratios = [y / x for x, y in rows]
print("%s: A %.4f s, B %.4f s, B / A median %.3f (rounds: %s)" % (
    sys.argv[1], a, b, statistics.median(ratios), " ".join("%.2f" % q for q in ratios)))
' "$step"
