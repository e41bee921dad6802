#!/usr/bin/env bash
# Time from a drop to its preview window, as the user sees it: the desktop program is started on a
# virtual X server with FOLDER on its command line (taken in exactly as a drop once its event loop
# runs), and the X server is polled for the start window and for the preview window. Prints, per
# program and round, the seconds from the start window's appearance to the preview window's, then
# the median of each program. Rounds alternate between the programs, so that a slow minute of a
# shared machine falls on both alike.
#   bench/drop_to_window.sh FOLDER PROGRAM [PROGRAM...]      (ROUNDS=7 by default)
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1600x1200x24" "$0" "$@"
fi
folder=$1
shift
rounds=${ROUNDS:-7}
now() { date +%s.%N; }
has_window() { xwininfo -root -tree 2>/dev/null | grep -q "\"$1"; }

declare -A times
for round in $(seq "$rounds"); do
    for program in "$@"; do
        start=$(now)
        "$program" "$folder" >/dev/null 2>&1 &
        pid=$!
        until has_window "TELVO DXF"; do sleep 0.003; done
        shown=$(now)
        until has_window "DXF プレビュー"; do sleep 0.003; done
        done_at=$(now)
        kill "$pid"
        wait "$pid" 2>/dev/null || true
        seconds=$(echo "$done_at - $shown" | bc)
        printf '%s round %d: %.3f s (start window after %.3f s)\n' "$program" "$round" "$seconds" \
            "$(echo "$shown - $start" | bc)"
        times[$program]+="$seconds "
    done
done
for program in "$@"; do
    median=$(tr ' ' '\n' <<<"${times[$program]}" | grep . | sort -n |
        awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
    printf '%s: median %.3f s from the start window to the preview window (%d rounds)\n' \
        "$program" "$median" "$rounds"
done
