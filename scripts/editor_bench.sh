#!/usr/bin/env bash
# The editor benchmark in the real program under a private X server: the
# hybrid editor against a bare Markdown editor at 1 MB and 10 MB. Prints
# figures and ratios; asserts nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ ! -x build/host/velora-md ]; then
  echo "build/host/velora-md is missing: run 'make host' first." >&2
  exit 1
fi

export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 GDK_SCALE=1 GDK_DPI_SCALE=1
xvfb-run -a -s "-screen 0 1600x1000x24 -nolisten tcp" \
  npx vitest run --config tests/e2e/bench/vitest.config.ts "$@"
