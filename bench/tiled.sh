#!/usr/bin/env bash
# Whether the cost of the optimisation run keeps in step with its work. Tiles the generated sheet
# of TILE_PATHS paths (16000 unless given) 1, 4 and 16 times inside one fixed frame
# (generate_messy_tool tiles): the tolerance is the same for every count and no rule reaches from
# one tile to the next, so every step does exactly k times the work of one tile. Runs the whole
# optimisation run (clean,check_overlap) as one process REPEAT times (2 unless --repeat says
# otherwise) and prints per step the fastest seconds from its report, and for the whole process
# the fastest wall seconds and its peak memory (max RSS), with the ratio of 16 tiles to 1.
#   bench/tiled.sh [--repeat REPEAT] [--steps] [--instructions] [BUILD_DIR] [TILE_PATHS]
# --steps also runs each step as a process of its own on the output of the step before it and
# prints its peak memory; --instructions counts, in those chained processes, the instructions
# inside each step's function under callgrind (needs valgrind; a few minutes at 16 tiles).
# The chained overlap detection is given the frame as its extents, as the whole run keeps them.
set -euo pipefail
repeat=2
steps_too=0
instructions=0
while [ $# -gt 0 ]; do
    case "$1" in
        --repeat) repeat=$2; shift 2 ;;
        --steps) steps_too=1; shift ;;
        --instructions) steps_too=1; instructions=1; shift ;;
        *) break ;;
    esac
done
build=${1:-build/release}
tile_paths=${2:-16000}
source "$(dirname "$0")/sheet_args.sh" "$build" 1
[ "$instructions" = 0 ] || command -v valgrind >/dev/null ||
    { echo "valgrind is missing: apt-get install valgrind" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

counts=(1 4 16)
steps=(pass1 pass2 pass3 pass4_skip_tiny pass5 pass4 check_overlap)
function_of() {
    case "$1" in
        pass4_skip_tiny) echo pass4 ;;
        *) echo "$1" ;;
    esac
}
declare -A secs mem ir
for k in "${counts[@]}"; do
    frame=$("$gen" tiles "$k" "$tile_paths" "$work/in.json" | awk '/^frame/ {print $2}')
    for ((r = 0; r < repeat; ++r)); do
        rm -f "$work/out.json"
        /usr/bin/time -f "%e %M" -o "$work/time" "$cli" run --steps clean,check_overlap \
            --report "$work/report.json" "$work/in.json" "$work/out.json" >/dev/null
        read -r wall rss <"$work/time"
        python3 - "$work/report.json" "$wall" "$rss" >"$work/row" <<'PY'
import json, sys
report = json.load(open(sys.argv[1]))
for step in report["steps"]:
    print(step["name"], step["seconds"])
print("whole", sys.argv[2])
print("rss", sys.argv[3])
PY
        while read -r name value; do
            key=$name,$k
            if [ -z "${secs[$key]:-}" ] || [ "$(echo "$value < ${secs[$key]}" | bc)" = 1 ]; then
                secs[$key]=$value
            fi
        done <"$work/row"
    done
    [ "$steps_too" = 1 ] || continue
    cp "$work/in.json" "$work/step_in.json"
    for step in "${steps[@]}"; do
        extents=()
        [ "$step" = check_overlap ] && extents=(--extents "$frame")
        rm -f "$work/out.json"
        /usr/bin/time -f "%M" -o "$work/time" \
            "$cli" run --steps "$step" "${extents[@]}" "$work/step_in.json" "$work/out.json" >/dev/null
        mem[$step,$k]=$(($(cat "$work/time") / 1024))
        if [ "$instructions" = 1 ]; then
            valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" \
                "--toggle-collect=dxfclean::cleanup::$(function_of "$step")(*" \
                "$cli" run --steps "$step" "${extents[@]}" "$work/step_in.json" "$work/cg_out.json" \
                >/dev/null 2>&1
            ir[$step,$k]=$(callgrind_annotate "$work/cg.out" |
                awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}')
        fi
        mv "$work/out.json" "$work/step_in.json"
    done
done

ratio() { printf 'x%.1f' "$(echo "$2 / $1" | bc -l)"; }
echo "seconds (fastest of $repeat; steps from the run's report, whole: wall of the process)"
printf '%-16s%12s%12s%12s%10s\n' step "1 tile" "4 tiles" "16 tiles" "16 / 1"
for step in "${steps[@]}" whole; do
    printf '%-16s' "$step"
    for k in "${counts[@]}"; do printf '%12.3f' "${secs[$step,$k]}"; done
    printf '%10s\n' "$(ratio "${secs[$step,1]}" "${secs[$step,16]}")"
done
printf '%-16s' "peak MB"
for k in "${counts[@]}"; do printf '%12d' $((${secs[rss,$k]} / 1024)); done
printf '%10s\n' "$(ratio "${secs[rss,1]}" "${secs[rss,16]}")"
[ "$steps_too" = 1 ] || exit 0
echo
label="peak MB"
[ "$instructions" = 1 ] && label+=" and instructions"
echo "each step as a process on the output of the one before: $label"
printf '%-16s%12s%12s%12s' step "1 tile" "4 tiles" "16 tiles"
[ "$instructions" = 1 ] && printf '%14s%14s%14s%10s' "Ir 1 tile" "Ir 4 tiles" "Ir 16 tiles" "16 / 1"
printf '\n'
for step in "${steps[@]}"; do
    printf '%-16s' "$step"
    for k in "${counts[@]}"; do printf '%12d' "${mem[$step,$k]}"; done
    if [ "$instructions" = 1 ]; then
        for k in "${counts[@]}"; do printf '%13.1fM' "$(echo "${ir[$step,$k]} / 1000000" | bc -l)"; done
        printf '%10s' "$(ratio "${ir[$step,1]}" "${ir[$step,16]}")"
    fi
    printf '\n'
done
