#!/bin/sh
# How renumbering grows from 500 to 5,000 cues, in figures that do not move with the machine's load:
# each benchmark runs under callgrind, one iteration per repetition, counting instructions only inside
# the write it times (the CueWriter call; the project is built and freed outside it). Prints the
# instructions per write at each size and their ratio, then the wall-clock medians of 5 on the CPUs in
# TVRN_CPUS (2,3) and their ratio. TVRN_RATIO_REPS (3) sets the callgrind repetitions; TVRN_RATIO_CACHE=1
# adds callgrind's simulated data cache misses (first level and last level); TVRN_RATIO_WALL=0 leaves
# the wall clock out. Usage: scripts/renumber-ratio.sh [benchmark binary] (default: the release tree's).
# Needs valgrind.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
bench=${1:-$root/build/release/benchmarks/tvrn_benchmarks}
cpus=${TVRN_CPUS:-2,3}
reps=${TVRN_RATIO_REPS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cacheArgs=
[ "${TVRN_RATIO_CACHE:-0}" = 1 ] && cacheArgs="--cache-sim=yes"

# Benchmark name, then the CueWriter member it times.
cases="renumberCuesOnTrack:renumberCuesOnTrack renumberCuesInARange:renumberCues"

# count name member size: instructions (and misses) per write, from callgrind's totals over the
# iterations the benchmark reports.
count() {
    out="$work/$1.$3"
    # shellcheck disable=SC2086
    taskset -c "$cpus" valgrind --tool=callgrind $cacheArgs --callgrind-out-file="$out.cg" \
        --toggle-collect="tvrn::CueWriter::$2(*" "$bench" --benchmark_filter="^$1/$3\$" \
        --benchmark_min_time=1e-9 --benchmark_repetitions="$reps" >"$out.txt" 2>"$out.err" ||
        { cat "$out.err" >&2; exit 1; }
    iterations=$(awk -v name="$1/$3" '$1 == name {it += $6} END {print it + 0}' "$out.txt")
    awk -v it="$iterations" '
        /^events:/ { for (i = 2; i <= NF; ++i) name[i - 1] = $i }
        /^summary:/ { for (i = 2; i <= NF; ++i) v[name[i - 1]] = $i }
        END {
            if (it < 1) { print "no iterations" > "/dev/stderr"; exit 1 }
            printf "%.0f", v["Ir"] / it
            if ("D1mr" in v) printf " %.0f %.0f", (v["D1mr"] + v["D1mw"]) / it, (v["DLmr"] + v["DLmw"]) / it
            printf "\n"
        }' "$out.cg"
}

echo "instructions per write under callgrind ($reps iterations each):"
for c in $cases; do
    name=${c%%:*}
    member=${c#*:}
    small=$(count "$name" "$member" 500)
    large=$(count "$name" "$member" 5000)
    printf '%s\n%s\n' "$small" "$large" | awk -v name="$name" 'NR == 1 {for (i = 1; i <= NF; ++i) s[i] = $i}
        NR == 2 {
            printf "  %-22s Ir %12d -> %13d  %.2fx", name, s[1], $1, $1 / s[1]
            if (NF > 1) printf "   D1 misses %.2fx, LL misses %.2fx", $2 / s[2], $3 / s[3]
            printf "\n"
        }'
done

[ "${TVRN_RATIO_WALL:-1}" = 0 ] && exit 0
echo "wall clock, medians of 5 on CPUs $cpus (the machine may be shared):"
taskset -c "$cpus" "$bench" --benchmark_filter='^renumberCues(OnTrack|InARange)/(500|5000)$' \
    --benchmark_repetitions=5 --benchmark_report_aggregates_only=true >"$work/wall.txt" 2>/dev/null
awk '$1 ~ /_median$/ {
        split($1, p, "/"); size = p[2]; sub(/_median$/, "", size)
        ms = $2; if ($3 == "us") ms /= 1000; if ($3 == "s") ms *= 1000
        t[p[1], size] = ms; names[p[1]] = 1
    }
    END {
        for (n in names)
            printf "  %-22s %8.2f ms -> %8.2f ms  %.2fx\n", n, t[n, "500"], t[n, "5000"], t[n, "5000"] / t[n, "500"]
    }' "$work/wall.txt"
