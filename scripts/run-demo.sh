#!/usr/bin/env bash
# The main job: the built extension inside the simulated REAPER on the demo project, on a virtual
# display. The extension starts, reads the project, runs the actions below, the open docked windows
# are pictured, and it shuts down; the pictures and the project as the extension left it go to
# build/<preset>/main-job. TVRN_PRESET picks the build tree (release by default).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${TVRN_PRESET:-release}
host="build/$preset/platform/host/tvrn-host"
out="build/$preset/main-job"
# The extension's actions to run, in order, by command name.
actions=()

rm -rf "$out"
mkdir -p "$out"
args=(--project platform/host/demo/demo-project.json --duration 2 --screenshots "$out" --save "$out/project.json")
for action in "${actions[@]}"; do
    args+=(--action "$action")
done
scripts/with-display.sh "$host" "${args[@]}"

shots=("$out"/*.png)
if [ -e "${shots[0]}" ]; then
    echo "main job: screenshots in $(cd "$out" && pwd):"
    printf '  %s\n' "${shots[@]##*/}"
else
    echo "main job: no docked window was open, so no screenshot was written"
fi
echo "main job: the project as the extension left it: $out/project.json"
