# Read by the growth scripts: takes [BUILD_DIR] [SIZES...] and sets build, sizes, cli and gen,
# after checking that the two tools are built.
build=${1:-build/release}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(16000 64000 256000)
cli=$build/dxfclean-cli
gen=$build/generate_messy_tool
for tool in "$cli" "$gen"; do
    [ -x "$tool" ] || { echo "missing $tool: build dxfclean-cli and generate_messy_tool" >&2; exit 2; }
done
