#!/usr/bin/env bash
# The main job: imports a sample catalogue item into a fresh copy of the
# sample work assembly on the stand-in host, places three instances from a
# script, and shows what was made.
#
#   scripts/demo.sh [DOWNLOAD_FILE]     (default: the ejector pin D6 L150)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
download=${1:-$root/samples/catalogue/ejector_pin_D6_L150.dat}
download=$(realpath "$download")

scripts/install-deps.sh
if [ ! -x build/default/bin/morvex-host ] || [ ! -f build/default/bin/morvex.so ]; then
  echo "== building the Linux flavour"
  cmake --preset default >/dev/null
  cmake --build --preset default -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/morvex-demo-XXXXXX")
cp "$root"/samples/work/*.prt "$work"
echo "== work assembly copied to $work"
echo "== importing $(basename "$download")"
echo

# The designer's answers: the download file, three picked points, then done.
cd "$work"
printf '%s\n' "$download" "0 0 50" "120 0 50" "pick 120 80 50" done |
  MORVEX_NO_OPEN=1 "$root/build/default/bin/morvex-host" --work top.prt --save-work \
    --journal "$work/journal.jsonl"

echo
echo "== files in $work"
ls -1 "$work"
for part in "$work"/Zu_*.prt; do
  [ -f "$part" ] || continue
  echo
  echo "== $(basename "$part"): expressions and attributes"
  python3 - "$part" <<'PY' 2>/dev/null || cat "$part"
import json, sys
part = json.load(open(sys.argv[1]))
for e in part.get("expressions", []):
    print(f"  {e['name']} = {e['formula']}" + (f"  ({e['value']:g})" if 'value' in e else ""))
for a in part.get("attributes", []):
    print(f"  {a['title']} ({a['type']}): {a['value']}")
PY
done
echo
echo "== instances in top.prt"
python3 - "$work/top.prt" <<'PY' 2>/dev/null || cat "$work/top.prt"
import json, sys
for c in json.load(open(sys.argv[1])).get("components", []):
    print(f"  {c['instance_name']}: {c['part']} at {c['origin']}")
PY
