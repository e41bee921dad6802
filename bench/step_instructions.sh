#!/usr/bin/env bash
# How the work of each cleanup step grows with the drawing, counted in instructions (valgrind's
# callgrind, only while the step's own function runs): unlike seconds, the count is the same on
# every run and every machine, so it tells the growth of the algorithm apart from the growth of
# cache misses and from a busy neighbour. For every size, generates the same sheet as growth.sh
# and runs the steps in the order of the optimisation run, each on the output of the one before.
#   bench/step_instructions.sh [BUILD_DIR] [SIZES...]   (needs valgrind: apt-get install valgrind)
set -euo pipefail
source "$(dirname "$0")/sheet_args.sh" "$@"
command -v valgrind >/dev/null || { echo "valgrind is missing: apt-get install valgrind" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

steps=(pass1 pass2 pass3 pass4_skip_tiny pass5 pass4 check_overlap)
function_of() {
    case "$1" in
        pass4_skip_tiny) echo pass4 ;;
        *) echo "$1" ;;
    esac
}
declare -A cell
for n in "${sizes[@]}"; do
    "$gen" sheet "$n" "$work/in.json" >/dev/null
    for step in "${steps[@]}"; do
        valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" \
            "--toggle-collect=dxfclean::cleanup::$(function_of "$step")(*" \
            "$cli" run --steps "$step" "$work/in.json" "$work/out.json" >/dev/null 2>&1
        ir=$(callgrind_annotate "$work/cg.out" | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}')
        cell[$step,$n]=$ir
        mv "$work/out.json" "$work/in.json"
    done
done

printf '%-18s' step
for n in "${sizes[@]}"; do printf '%16s' "$n paths"; done
printf '%12s\n' 'growth'
for step in "${steps[@]}"; do
    printf '%-18s' "$step"
    growth=
    prev=
    for n in "${sizes[@]}"; do
        printf '%14.1fM ' "$(echo "${cell[$step,$n]} / 1000000" | bc -l)"
        [ -n "$prev" ] && growth+=$(printf ' x%.2f' "$(echo "${cell[$step,$n]} / $prev" | bc -l)")
        prev=${cell[$step,$n]}
    done
    printf '%s\n' "$growth"
done
