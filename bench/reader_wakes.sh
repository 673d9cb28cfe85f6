#!/bin/bash
# What the serial reader thread costs per frame, read from outside while bench_live runs a pty feed:
# its context switches a second, CPU milliseconds a second and microseconds per time slice
# (/proc/PID/task/TID/status and schedstat over 8 s, 4 s after the start), the decoder's blocks and
# frames lost; with STRACE=1 also its system calls over the next 6 s (strace -c on that thread only).
#
#   bench/reader_wakes.sh LABEL BUILD_DIR [bench_live options]   e.g.
#   bench/reader_wakes.sh this build/release --rate 1000 --silence-us 500
set -eu
label=$1 build=$2
shift 2
out=$(mktemp)
trap 'rm -f "$out" "$out.strace"' EXIT
"$build/bench/bench_live" --seconds 20 --shown 10 "$@" >"$out" 2>&1 &
pid=$!
sleep 4
tid=$(grep -l '^serial-reader$' /proc/$pid/task/*/comm | cut -d/ -f5)
switches() { awk '/ctxt/ { s += $2 } END { print s }' /proc/$pid/task/$tid/status; }
c1=$(switches)
read -r run1 _ slices1 </proc/$pid/task/$tid/schedstat
sleep 8
c2=$(switches)
read -r run2 _ slices2 </proc/$pid/task/$tid/schedstat
if [ "${STRACE:-0}" = 1 ]; then
    timeout -s INT 6 strace -c -p "$tid" -o "$out.strace" >/dev/null 2>&1 || true
fi
wait $pid
echo "$label: reader $(((c2 - c1) / 8)) switches/s, $(((run2 - run1) / 8000000)) CPU ms/s," \
    "$(((run2 - run1) / 1000 / (slices2 - slices1))) us per slice;" \
    "$(grep -oE '[0-9]+ blocks \([0-9.]+ frames/block\)' "$out"); $(grep -oE 'lost [0-9]+' "$out")"
if [ -f "$out.strace" ]; then grep -E '^ *[0-9]' "$out.strace" | awk '{ print "    " $4, $NF }'; fi
