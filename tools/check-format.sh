#!/usr/bin/env bash
# Fails when a C or C++ source of the tree differs from what clang-format (14, .clang-format at the
# root) makes of it. Build folders are left out. Usage: tools/check-format.sh [CHECKOUT]
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root"
format="$(command -v clang-format-14 || command -v clang-format || true)"
if [ -z "$format" ]; then
  echo "check-format: clang-format not found (tools/setup.sh installs it)" >&2
  exit 1
fi
mapfile -d '' files < <(find . \( -path ./build -o -path './build-*' -o -path ./.git \) -prune -o \
  -type f \( -name '*.c' -o -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
"$format" --dry-run -Werror "${files[@]}"
echo "check-format: ${#files[@]} files conform"
