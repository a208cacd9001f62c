#!/bin/sh
# What the capture helper costs while it records 48 kHz stereo from PulseAudio: a private PulseAudio
# server with a null sink, the helper recording its monitor for
# TVRN_CAPTURE_SECONDS (60) seconds. Prints the time the device took to open, the helper's CPU time
# (user + system) over the recording as a share of one core, and its voluntary context switches per
# second, of its main thread and of all its threads (how often they woke). The helper writes into a pipe
# that a reader empties, as its parent's would be; TVRN_CAPTURE_TO_FILE=1 lets it write to a file instead
# (the file system's cost then counts as the helper's); TVRN_CAPTURE_OPEN adds members to the "open"
# command (',"bufferSize":2048'). The release tree's tvrn_capture_device_floor can stand in for the
# helper: the device alone, with no work of ours. Usage:
# scripts/capture-load.sh [helper binary] (default: the release tree's). Needs pulseaudio and pactl.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
helper=${1:-$root/build/release/artefacts/tvrn-audio-capture}
seconds=${TVRN_CAPTURE_SECONDS:-60}
work=$(mktemp -d)
daemon=
player=
reader=
trap 'kill $player $daemon 2>/dev/null || true; rm -rf "$work"' EXIT

export HOME="$work" PULSE_RUNTIME_PATH="$work" PULSE_STATE_PATH="$work/state" XDG_RUNTIME_DIR="$work"
export DBUS_SESSION_BUS_ADDRESS=disabled:
unset DISPLAY
pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no --realtime=no \
    --high-priority=no --log-target=stderr \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$work/native" \
    --load="module-null-sink sink_name=ltc rate=48000 channels=2" 2>"$work/pulse.log" &
daemon=$!
export PULSE_SERVER="unix:$work/native"
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl set-default-source ltc.monitor

# A player asks the null sink for a short latency; without one it renders in blocks of up to 2 s.
if [ -n "${TVRN_CAPTURE_PLAYER:-}" ]; then
    pacat --playback -d ltc --latency-msec=20 --rate=48000 --channels=2 --format=s16le </dev/zero &
    player=$!
    sleep 0.5
fi

mkfifo "$work/in"
if [ -n "${TVRN_CAPTURE_TO_FILE:-}" ]; then
    "$helper" <"$work/in" >"$work/out" 2>"$work/err" &
    pid=$!
else
    # An unnamed pipe: writing into a named one also updates its inode's times on every frame.
    { "$helper" <"$work/in" 2>"$work/err" & echo $! >"$work/pid"; wait; } | cat >"$work/out" &
    reader=$!
    until [ -s "$work/pid" ]; do sleep 0.01; done
    pid=$(cat "$work/pid")
fi
exec 3>"$work/in"

ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
switches() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$pid/status"; }
allSwitches() { cat /proc/$pid/task/*/status | awk '/^voluntary_ctxt_switches/ {n += $2} END {print n}'; }
now() { date +%s.%N; }
# Per thread: id, name, CPU ticks, nanoseconds on a CPU by the scheduler's count, voluntary switches.
perThread() {
    for task in /proc/$pid/task/*; do
        printf '%s %s %s %s %s\n' "${task##*/}" "$(tr ' ' _ <"$task/comm")" "$(awk '{print $14 + $15}' "$task/stat")" \
            "$(awk '{print $1}' "$task/schedstat")" "$(awk '/^voluntary_ctxt_switches/ {print $2}' "$task/status")"
    done
}

opening=$(now)
printf '%s\n' '{"cmd":"open","device":"PulseAudio Sound Server","sampleRate":48000,"channels":[0,1]'"${TVRN_CAPTURE_OPEN:-}"'}' >&3
until grep -q '"opened"' "$work/out" 2>/dev/null; do
    grep -q '"error"' "$work/out" 2>/dev/null && { cat "$work/out" >&2; exit 1; }
    sleep 0.01
done
opened=$(now)
printf '%s\n' '{"cmd":"record","on":true}' >&3
sleep 1
ticks0=$(ticks)
threads0=$(perThread)
switches0=$(switches)
all0=$(allSwitches)
start=$(now)
# What this machine charges for waking alone, meanwhile: a Python loop that only sleeps 5 ms, as the
# writer does between passes (the interpreter adds a little per wake-up).
reference=
if command -v python3 >/dev/null; then
    python3 -c '
import sys, time
seconds = float(sys.argv[1]); wakes = 0; t0 = time.monotonic(); cpu0 = time.thread_time()
while time.monotonic() - t0 < seconds:
    time.sleep(0.005); wakes += 1
cpu = time.thread_time() - cpu0
print("meanwhile a Python loop that only sleeps 5 ms: %.2f%% of a core, %.0f us per wake-up" % (100 * cpu / (time.monotonic() - t0), 1e6 * cpu / wakes))
' "$seconds" >"$work/reference" &
    reference=$!
fi
sleep "$seconds"
ticks1=$(ticks)
threads1=$(perThread)
switches1=$(switches)
all1=$(allSwitches)
end=$(now)
printf '%s\n' '{"cmd":"quit"}' >&3
exec 3>&-
wait "$pid" || true
[ -z "$reader" ] || wait "$reader" || true
[ -z "$reference" ] || { wait "$reference" || true; cat "$work/reference"; }
[ ! -s "$work/err" ] || { echo "its standard error:"; sed 's/^/  /' "$work/err"; }
echo "CPU per thread over the recording (ticks of 1/$(getconf CLK_TCK) s; share of a core and wake-ups/s by the scheduler's count):"
printf '%s\n%s\n' "$threads0" "$threads1" | awk -v s="$(awk -v a="$start" -v b="$end" 'BEGIN {print b - a}')" '{
    if ($1 in ticks) {
        printf "  %-16s %4d ticks  %.2f%%  %4.0f wake-ups/s\n", $2, $3 - ticks[$1], ($4 - ns[$1]) / 1e7 / s, ($5 - sw[$1]) / s
        total += $4 - ns[$1]
    } else { ticks[$1] = $3; ns[$1] = $4; sw[$1] = $5 }
} END { printf "  all threads, scheduler count: %.2f%% of a core\n", total / 1e7 / s }'

hz=$(getconf CLK_TCK)
awk -v o0="$opening" -v o1="$opened" -v t0="$ticks0" -v t1="$ticks1" -v s0="$switches0" -v s1="$switches1" -v w0="$all0" -v w1="$all1" \
    -v a="$start" -v b="$end" -v hz="$hz" -v bytes="$(wc -c <"$work/out")" 'BEGIN {
    printf "device open: %.2f s\n", o1 - o0
    printf "recording %.1f s: CPU %.2f%% of a core; wake-ups/s %.0f (main thread), %.0f (all threads); %d bytes out\n",
        b - a, 100 * (t1 - t0) / hz / (b - a), (s1 - s0) / (b - a), (w1 - w0) / (b - a), bytes
}'
