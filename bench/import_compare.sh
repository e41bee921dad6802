#!/usr/bin/env bash
# Compares the import speed of two builds of import_bench: both run at the same time, one on each
# of the machine's two cores, and swap cores every round, so that a slow minute of a shared
# machine falls on both alike. Each uses a temporary folder of its own for its generated files.
# Prints the median milliseconds of each benchmark and the median of the per-round ratios B / A.
#   bench/import_compare.sh ROUNDS BENCH_A BENCH_B [FILTER]
#     e.g. bench/import_compare.sh 5 /tmp/old/import_bench build/release/import_bench
set -euo pipefail
[ $# -ge 3 ] || { sed -n '2,7p' "$0" >&2; exit 2; }
rounds=$1 bench_a=$2 bench_b=$3 filter=${4:-BM_Import}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/a" "$work/b"
for ((r = 1; r <= rounds; ++r)); do
    core_a=$((r % 2)) core_b=$(((r + 1) % 2))
    TMPDIR="$work/a" taskset -c "$core_a" "$bench_a" --benchmark_filter="$filter" \
        --benchmark_format=json >"$work/a_$r.json" 2>/dev/null &
    TMPDIR="$work/b" taskset -c "$core_b" "$bench_b" --benchmark_filter="$filter" \
        --benchmark_format=json >"$work/b_$r.json" 2>/dev/null &
    wait
done
python3 - "$work" "$rounds" <<'PY'
import json, statistics, sys
work, rounds = sys.argv[1], int(sys.argv[2])
def times(side, r):
    data = json.load(open("%s/%s_%d.json" % (work, side, r)))
    return {b["name"]: b["real_time"] for b in data["benchmarks"]}
a = [times("a", r) for r in range(1, rounds + 1)]
b = [times("b", r) for r in range(1, rounds + 1)]
for name in a[0]:
    ta = [x[name] for x in a]
    tb = [x[name] for x in b]
    ratios = [y / x for x, y in zip(ta, tb)]
    print("%-34s A %8.1f ms, B %8.1f ms, B / A median %.3f (rounds: %s)" % (
        name, statistics.median(ta), statistics.median(tb), statistics.median(ratios),
        " ".join("%.3f" % q for q in ratios)))
PY
