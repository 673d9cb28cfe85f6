#!/usr/bin/env bash
# Sets up, builds and starts Tracelynx with a simulated ten-channel device streaming into it.
# The simulator's port appears in " 选择端口号："; press "打开端口" to see live traces.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target tracelynx tracelynx-devsim

sim_out=$(mktemp)
sim_log=${TMPDIR:-/tmp}/tracelynx-devsim.log
build/release/tools/devsim/tracelynx-devsim --channels 10 --rate 200 >"$sim_out" 2>"$sim_log" &
sim=$!
trap 'kill "$sim" 2>/dev/null || true; rm -f "$sim_out"' EXIT
for _ in $(seq 50); do [ -s "$sim_out" ] && break; sleep 0.1; done
echo "simulated device on $(head -n1 "$sim_out") (its report: $sim_log)"
build/release/app/tracelynx
