#!/usr/bin/env bash
# How each cleanup step grows with the drawing. For every size, generates a sheet of mixed mess
# (generate_messy_tool sheet: COUNT paths on a sheet COUNT / 10 units across), runs each step of
# the optimisation run as a process of its own, then the whole run (clean,check_overlap) as one,
# and prints per step the wall seconds, the CPU seconds (user + system: on a shared machine the
# steadier figure) and the peak memory (max RSS). Each process runs REPEAT times (3 unless
# --repeat says otherwise) and the fastest run is kept: on a shared machine the others measure
# the neighbours too.
#   bench/growth.sh [--chained] [--repeat REPEAT] [BUILD_DIR] [SIZES...]
#     e.g. bench/growth.sh build/release 16000 64000 256000
# Each step reads the generated sheet, or with --chained the output of the step before it, as in
# the optimisation run.
set -euo pipefail
chained=0
repeat=3
while [ $# -gt 0 ]; do
    case "$1" in
        --chained) chained=1; shift ;;
        --repeat) repeat=$2; shift 2 ;;
        *) break ;;
    esac
done
source "$(dirname "$0")/sheet_args.sh" "$@"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

steps=(pass1 pass2 pass3 pass4_skip_tiny pass5 pass4 check_overlap clean,check_overlap)
declare -A cell
for n in "${sizes[@]}"; do
    "$gen" sheet "$n" "$work/sheet.json" >/dev/null
    prev=$work/sheet.json
    for step in "${steps[@]}"; do
        input=$work/sheet.json
        [ "$chained" = 1 ] && [ "$step" != clean,check_overlap ] && input=$prev
        wall=
        for ((r = 0; r < repeat; ++r)); do
            rm -f "$work/out.json"  # dropping the last output's pages is not the step's cost
            /usr/bin/time -f "%e %U %S %M" -o "$work/time" \
                "$cli" run --steps "$step" "$input" "$work/out.json" >/dev/null
            read -r w u s m <"$work/time"
            if [ -z "$wall" ] || [ "$(echo "$w < $wall" | bc)" = 1 ]; then
                wall=$w user=$u sys=$s rss=$m
            fi
        done
        cell[$step,$n]=$(printf '%.2f s (cpu %.2f) %d MB' "$wall" "$(echo "$user + $sys" | bc)" $((rss / 1024)))
        mv "$work/out.json" "$work/step.json"
        prev=$work/step.json
    done
done

printf '%-20s' step
for n in "${sizes[@]}"; do printf '%28s' "$n paths"; done
printf '\n'
for step in "${steps[@]}"; do
    printf '%-20s' "$step"
    for n in "${sizes[@]}"; do printf '%28s' "${cell[$step,$n]}"; done
    printf '\n'
done
