#!/usr/bin/env bash
# Runs a command on a private virtual X display with a window manager: JUCE's message boxes, modal
# loops and document windows need both (under a bare X server a message box dies with BadAtom).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" != "--inside" ]; then
    exec xvfb-run -a -s '-screen 0 1280x800x24' "$here/with-display.sh" --inside "$@"
fi
shift

# openbox starts the command once it manages the screen, so nothing has to wait for it. openbox
# closes every descriptor but the standard ones of what it starts, so the command's output goes
# through files and openbox's own chatter to a log.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
    printf '#!/usr/bin/env bash\ncd %q\n' "$PWD"
    printf '%q ' "$@"
    printf '> %q 2> %q\n' "$work/out" "$work/err"
    printf 'echo $? > %q\nopenbox --exit\n' "$work/status"
} > "$work/run"
chmod +x "$work/run"
openbox --sm-disable --config-file /dev/null --startup "$work/run" > "$work/openbox.log" 2>&1 || true
cat "$work/out" 2>/dev/null || true
cat "$work/err" >&2 2>/dev/null || true
if [ ! -s "$work/status" ]; then
    echo "with-display: the command did not run under openbox" >&2
    cat "$work/openbox.log" >&2
    exit 1
fi
exit "$(cat "$work/status")"
