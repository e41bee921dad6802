#!/usr/bin/env bash
# Compares the import of two builds of dxfclean-cli on every DXF file under a folder: each file is
# read by both (`run IN OUT.json`, no steps: a pure import) and the two drawings are compared byte
# for byte. Prints one line per file ("same", "changed", or what failed) and a count; with
# --features, each changed file is followed by what it holds that the import treats differently
# (bulges, extrusions, ellipses, block base points, arrays; bench/dxf_features.py).
#   bench/import_sweep.sh [--features] CLI_OLD CLI_NEW FOLDER
set -uo pipefail
features=0
if [ "${1:-}" = "--features" ]; then features=1; shift; fi
[ $# -eq 3 ] || { sed -n '2,8p' "$0" >&2; exit 2; }
cli_old=$1 cli_new=$2 folder=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
here=$(dirname "$0")
same=0 changed=0 failed=0
while IFS= read -r -d '' file; do
    "$cli_old" run "$file" "$work/old.json" >/dev/null 2>&1; old_rc=$?
    "$cli_new" run "$file" "$work/new.json" >/dev/null 2>&1; new_rc=$?
    name=${file#"$folder"/}
    if [ $old_rc -ne 0 ] || [ $new_rc -ne 0 ]; then
        echo "failed (old $old_rc, new $new_rc): $name"; failed=$((failed + 1))
    elif cmp -s "$work/old.json" "$work/new.json"; then
        echo "same: $name"; same=$((same + 1))
    else
        causes=""
        [ $features -eq 1 ] && causes="  [$(/usr/bin/python3 "$here/dxf_features.py" "$file")]"
        echo "changed: $name$causes"; changed=$((changed + 1))
    fi
    rm -f "$work/old.json" "$work/new.json"
done < <(find "$folder" -type f -iname '*.dxf' -print0 | sort -z)
echo "files: $((same + changed + failed)), same $same, changed $changed, failed $failed"
