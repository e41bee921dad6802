#!/usr/bin/env bash
# The desktop program on drawings of many layers, one line on each: the CPU seconds it spends from
# its start until it is idle with the preview window and its layer list up (start-up included),
# on a virtual X server. Each drawing is generated here.
#   bench/many_layers.sh PROGRAM [LAYERS...]      (default: 500 2000 20000)
#     e.g. bench/many_layers.sh build/release/dxfclean
set -euo pipefail
[ $# -ge 1 ] || { sed -n '2,6p' "$0" >&2; exit 2; }
program=$(realpath "$1"); shift
counts=("$@"); [ ${#counts[@]} -gt 0 ] || counts=(500 2000 20000)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for n in "${counts[@]}"; do
    python3 - "$n" "$work/layers$n.dxf" <<'PY'
import sys
n, out = int(sys.argv[1]), sys.argv[2]
tags = ["0", "SECTION", "2", "ENTITIES"]
for i in range(n):
    tags += ["0", "LINE", "8", f"L{i}", "10", str(i), "20", "0", "11", str(i), "21", "5"]
tags += ["0", "ENDSEC", "0", "EOF"]
open(out, "w").write("\n".join(tags) + "\n")
PY
done
cat >"$work/session" <<'EOF2'
set -euo pipefail
program=$1 work=$2; shift 2
export HOME=$work  # the program's settings file, not the user's
for n in "$@"; do
    "$program" "$work/layers$n.dxf" >/dev/null 2>&1 &
    pid=$!
    # Idle: its CPU time has not moved for two seconds.
    prev=-1 same=0
    while [ $same -lt 4 ]; do
        sleep 0.5
        ticks=$(awk '{print $14 + $15}' "/proc/$pid/stat")
        if [ "$ticks" = "$prev" ]; then same=$((same + 1)); else same=0; fi
        prev=$ticks
    done
    echo "$n layers: $(awk -v t="$prev" -v hz="$(getconf CLK_TCK)" 'BEGIN {printf "%.2f", t / hz}') s CPU until idle"
    kill $pid
    wait $pid 2>/dev/null || true
done
EOF2
xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/session" "$program" "$work" "${counts[@]}"
