#!/usr/bin/env bash
# Loads the built TVRN LTC Reader into Ardour 7, headless, and checks that it reads the LTC that
# Ardour's Dummy backend plays into it: 25 fps on one track's left input and 29.97 drop-frame on
# another track's right input, each read by its own instance in Auto mode. A listener stands in
# for the extension on 127.0.0.1 port 49171 and answers each track with its frame rate.
#
# Usage: scripts/ardour-ltc-check.sh [BUNDLE_OR_MODULE] [LISTENER]
#   defaults: the bundle and tvrn_ltc_listener of build/dev; TVRN_ARDOUR_SECONDS (default 4) of LTC.
# Exit code 0 passed, 1 failed, 77 Ardour is not installed (skipped).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:-$(find "$root/build/dev/ltc-reader" -type d -name 'TVRN LTC Reader.vst3' -print -quit)}
listener=${2:-$root/build/dev/tests/ltc-reader/tvrn_ltc_listener}
seconds=${TVRN_ARDOUR_SECONDS:-4}
scanner=/usr/lib/ardour7/ardour-vst3-scanner

if ! command -v ardour7-lua > /dev/null || [ ! -x "$scanner" ]; then
  echo "Ardour 7 is not installed (apt-get install --no-install-recommends ardour): skipped"
  exit 77
fi
# A module path stands for its bundle: <bundle>/Contents/x86_64-linux/<module>.so.
[ -f "$target" ] && target=$(dirname "$(dirname "$(dirname "$target")")")
if [ ! -d "$target" ] || [ ! -x "$listener" ]; then
  echo "build the bundle and tvrn_ltc_listener first (cmake --build --preset dev)" >&2
  exit 1
fi

work=$(mktemp -d)
listenerPid=
cleanup() {
  [ -n "$listenerPid" ] && kill "$listenerPid" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Ardour finds plug-ins in ~/.vst3 and keeps its caches under ~/.cache and ~/.config: a home of
# its own, so the user's Ardour set-up is never touched.
export HOME=$work/home
mkdir -p "$HOME/.vst3"
cp -r "$target" "$HOME/.vst3/"
bundle=$HOME/.vst3/$(basename "$target")
# Ardour trusts a scan cache only when it is newer than the module, to the second.
find "$bundle" -name '*.so' -exec touch -d '-1 hour' {} +
LD_LIBRARY_PATH=/usr/lib/ardour7 "$scanner" -f "$bundle" > "$work/scan.log" 2>&1 || true
if ! grep -q "Found Plugin: TVRN LTC Reader" "$work/scan.log"; then
  cat "$work/scan.log"
  echo "FAILED: Ardour's VST3 scanner did not find TVRN LTC Reader"
  exit 1
fi
echo "Ardour's scanner found TVRN LTC Reader"

"$listener" --seconds $((seconds + 40)) "LTC 25=25" "LTC 29.97 DF=29.97:df" > "$work/listener.log" 2>&1 &
listenerPid=$!
# The plug-ins send from their first moment: the listener must hold the port before Ardour starts.
for _ in $(seq 50); do
  grep -q "listening" "$work/listener.log" && break
  kill -0 "$listenerPid" 2> /dev/null || break
  sleep 0.1
done

ardourStatus=0
ardour7-lua "$root/scripts/ardour-ltc-check.lua" "$work/session" "$seconds" > "$work/ardour.log" 2>&1 ||
  ardourStatus=$?
listenerStatus=0
wait "$listenerPid" || listenerStatus=$?
listenerPid=

grep -E "^(track|played|FAILED)" "$work/ardour.log" || true
cat "$work/listener.log"
if [ "$ardourStatus" -ne 0 ]; then
  cat "$work/ardour.log"
  echo "FAILED: ardour7-lua exited with $ardourStatus"
  exit 1
fi
[ "$listenerStatus" -eq 0 ] || exit 1
echo "TVRN LTC Reader read Ardour's LTC"
