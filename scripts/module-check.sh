#!/usr/bin/env bash
# The extension module in tvrn-host as REAPER runs it: loaded with the demo project, every action it
# registered run (without a screen), its windows pictured (on one), then shut down and unloaded.
# Then start-ups that answer 0 (a required function missing, a registration refused) must leave nothing
# registered or running once REAPER has unloaded the module. Fails on a non-zero exit, on any AddressSanitizer or LeakSanitizer report (when the host and module
# are built with them, see the asan preset), on a JUCE assertion or leaked-object report, and when the
# extension did not start, open its window, run an action, open the manual or unload.
#   scripts/module-check.sh HOST PROJECT
set -euo pipefail
host=$1
project=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The Online Manual action opens the browser through xdg-open; this one notes the address instead.
mkdir -p "$work/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >> "$TVRN_BROWSER_LOG"\n' > "$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export TVRN_BROWSER_LOG="$work/browser.log"
export PATH="$work/bin:$PATH"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:strict_init_order=1"

fail() {
    echo "module check: $*" >&2
    exit 1
}

# One run of the host; its output in $work/$1.out and $work/$1.err, judged for what every run must show.
run_host() {
    local name=$1
    shift
    local status=0
    "$@" > "$work/$name.out" 2> "$work/$name.err" || status=$?
    cat "$work/$name.out"
    cat "$work/$name.err" >&2
    [ "$status" -eq 0 ] || fail "tvrn-host ($name) ended with exit code $status"
    if grep -E -q "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$work/$name.err"; then
        fail "the sanitizer reported an error ($name)"
    fi
    if grep -E -q "JUCE Assertion failure|Leaked objects detected" "$work/$name.out" "$work/$name.err"; then
        fail "JUCE reported a failed assertion or leaked objects ($name)"
    fi
    grep -q "ReaperPluginEntry answered 1" "$work/$name.err" || fail "the extension did not start ($name)"
    grep -q "shut the extension down and unloaded it" "$work/$name.err" || fail "the extension was not unloaded ($name)"
}

# A refused start-up: REAPER unloads a module whose entry answers 0 and never calls it again, so the
# extension must have withdrawn, stopped and closed everything itself first. Each function it cannot
# start without is withheld in turn, then each registration that stops start-up is refused, after its
# threads and objects exist.
run_refused() {
    local name=$1
    shift
    local status=0
    env -u DISPLAY "$host" --project "$project" "$@" > "$work/$name.out" 2> "$work/$name.err" || status=$?
    if grep -E -q "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$work/$name.err"; then
        cat "$work/$name.err" >&2
        fail "the sanitizer reported an error after a refused start-up ($name)"
    fi
    grep -q "ReaperPluginEntry answered 0" "$work/$name.err" || fail "start-up did not answer 0 ($name)"
    grep -q "nothing of it is left registered or running" "$work/$name.err" ||
        { cat "$work/$name.err" >&2; fail "a refused start-up left something behind ($name)"; }
    [ "$status" -eq 1 ] || fail "tvrn-host ended with exit code $status after a refused start-up ($name)"
}
required=$("$host" --required-functions)
[ -n "$required" ] || fail "the host listed no required REAPER function"
for function in $required; do
    run_refused "without-$function" --withhold "$function"
done
for registration in projectconfig hookcommand2 atexit; do
    run_refused "refused-$registration" --refuse-register "$registration"
done
run_refused refused-key-hooks --refuse-register "<accelerator" --refuse-register accelerator
echo "module check: $(echo "$required" | wc -l) missing functions and 4 refused registrations each left nothing behind"

# Every action, without a screen: the cue dialogs and notices are modal and would wait for a user on
# one, as in REAPER; without a screen they open nothing.
run_host actions env -u DISPLAY "$host" --project "$project" --all-actions --duration 2
# The docked windows on the screen, pictured.
run_host windows "$host" --project "$project" --action TVRN_OPEN_GMA3_SYNC --action TVRN_OPEN_LIVE_CAPTURE \
    --action TVRN_OPEN_TRACK_VISIBILITY --duration 2 --screenshots "$work/shots"
for action in TVRN_JUCE_DOCK_SPIKE TVRN_OPEN_GMA3_SYNC TVRN_OPEN_LIVE_CAPTURE TVRN_OPEN_TRACK_VISIBILITY \
    TVRN_OPEN_ONLINE_MANUAL TVRN_SHOW_ABOUT TVRN_ADD_CUE TVRN_INSERT_CUE TVRN_TOGGLE_CAPTURE_ARM; do
    grep -q "ran the action $action ([0-9]*): handled" "$work/actions.err" || fail "the action $action was not handled"
done
[ -s "$work/shots/TVRN_GMA3_SYNC_WINDOW.png" ] || fail "no picture of the grandMA3 Sync window"
# The browser is started apart from the host and may still be on its way.
for _ in $(seq 50); do
    [ -s "$work/browser.log" ] && break
    sleep 0.1
done
grep -q "^https://" "$work/browser.log" 2> /dev/null || fail "the online manual was not opened"
echo "module check: started, ran every action, shut down and unloaded cleanly"
