#!/usr/bin/env bash
# The main job: the built extension inside the simulated REAPER on the demo project, on a virtual
# display. The extension starts, reads the project, runs the actions below, the open docked windows
# are pictured, and it shuts down; the pictures and the project as the extension left it go to
# build/<preset>/main-job. TVRN_PRESET picks the build tree (release by default), TVRN_BUILD_DIR
# another folder.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${TVRN_PRESET:-release}
tree=${TVRN_BUILD_DIR:-build/$preset}
host="$tree/platform/host/tvrn-host"
out="$tree/main-job"
# The extension's actions to run, in order, by command name: the three tool windows open beside the
# main window, and live capture is armed and disarmed again. Actions that open a modal dialog or
# the browser are left out, since nobody is there to close them.
actions=(TVRN_OPEN_GMA3_SYNC TVRN_OPEN_LIVE_CAPTURE TVRN_OPEN_TRACK_VISIBILITY
    TVRN_TOGGLE_CAPTURE_ARM TVRN_TOGGLE_CAPTURE_ARM)

rm -rf "$out"
mkdir -p "$out"
args=(--project platform/host/demo/demo-project.json --duration 2 --screenshots "$out" --save "$out/project.json")
for action in "${actions[@]}"; do
    args+=(--action "$action")
done
scripts/with-display.sh "$host" "${args[@]}"

folder=$(cd "$out" && pwd)
echo "main job: the project as the extension left it: $folder/project.json"
shots=("$folder"/*.png)
if [ -e "${shots[0]}" ]; then
    echo "main job: pictures of the docked windows in $folder:"
    printf '  %s\n' "${shots[@]##*/}"
fi
if [ ! -s "$folder/TVRN_TAVRIN_WINDOW.png" ]; then
    echo "main job: the main window was not pictured" >&2
    exit 1
fi
echo "main job: the main window's screenshot: $folder/TVRN_TAVRIN_WINDOW.png"
