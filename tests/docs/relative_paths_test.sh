#!/usr/bin/env bash
# Fails when README.md or a document under docs/ names a path of one machine (a checkout, a home or
# root folder) instead of a path relative to the checkout, $HOME or ~.
set -euo pipefail
cd "$1"
pattern='(^|[^A-Za-z0-9_.~$}/-])/(work|root|home|Users)/'
if grep -nE "$pattern" README.md docs/*.md Tracelynx_DP/README.md; then
  echo "documents name machine-specific absolute paths (above); write them relative to the checkout" >&2
  exit 1
fi
echo "documents: no machine-specific absolute path"
