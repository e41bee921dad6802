#!/usr/bin/env bash
# How each cleanup step grows with the drawing: for every size, generates a sheet of mixed mess
# (generate_messy_tool sheet), runs the steps of the optimisation run one process each, each on
# the previous step's output, then the whole run in one process, and prints wall seconds and peak
# memory (max RSS) per step, with the CPU seconds (user + system) beside the wall seconds: on a
# shared machine the CPU figure is the steadier one.
#   bench/growth.sh [BUILD_DIR] [SIZES...]      e.g. bench/growth.sh build/release 16000 64000 256000
set -euo pipefail
build=${1:-build/release}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(16000 64000 256000)
cli=$build/dxfclean-cli
gen=$build/generate_messy_tool
for tool in "$cli" "$gen"; do
    [ -x "$tool" ] || { echo "missing $tool: build the targets dxfclean-cli and generate_messy_tool" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

steps=(pass1 pass2 pass3 pass4_skip_tiny pass5 pass4 check_overlap)
declare -A secs rss
for n in "${sizes[@]}"; do
    "$gen" sheet "$n" "$work/in.json" >/dev/null
    prev=$work/in.json
    for step in "${steps[@]}" clean,check_overlap; do
        out=$work/out.json
        input=$prev
        [ "$step" = clean,check_overlap ] && input=$work/in.json
        /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$cli" run --steps "$step" "$input" "$out" >/dev/null
        read -r s u k m <"$work/time"
        secs[$step,$n]="$s s (cpu $(echo "$u + $k" | bc))"
        rss[$step,$n]=$((m / 1024))
        if [ "$step" != clean,check_overlap ]; then mv "$out" "$work/step.json"; prev=$work/step.json; fi
    done
done

printf '%-22s' "step"
for n in "${sizes[@]}"; do printf '%28s' "$n paths"; done
printf '\n'
for step in "${steps[@]}" clean,check_overlap; do
    printf '%-22s' "$step"
    for n in "${sizes[@]}"; do printf '%28s' "${secs[$step,$n]} ${rss[$step,$n]} MB"; done
    printf '\n'
done
