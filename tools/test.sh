#!/usr/bin/env bash
# Sets up, builds (debug, with AddressSanitizer and UndefinedBehaviorSanitizer) and runs every test.
# GUI tests need a display: without one, the whole suite runs under a private Xvfb server.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$(nproc)"
run=(ctest --preset debug -j "$(nproc)" "$@")
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "${run[@]}"
fi
exec "${run[@]}"
