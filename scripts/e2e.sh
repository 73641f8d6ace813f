#!/usr/bin/env bash
# End-to-end tests: the built program in a real window, driven through
# WebKitWebDriver, under a private X server. Extra arguments go to vitest,
# e.g. `scripts/e2e.sh tests/e2e/host.test.ts` or `scripts/e2e.sh -t storage`.
# Test files that type Japanese start the real input method (IBus + Mozc) on
# this X server themselves, once per file, through scripts/input_method.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ ! -x build/host/velora-md ]; then
  echo "build/host/velora-md is missing: run 'make host' first." >&2
  exit 1
fi

export GSETTINGS_BACKEND=memory   # no dconf warnings
export NO_AT_BRIDGE=1             # no accessibility bus in a headless run
export GDK_SCALE=1 GDK_DPI_SCALE=1
mkdir -p build/screenshots

started=$(date +%s)
status=0
xvfb-run -a -s "-screen 0 1600x1000x24 -nolisten tcp" \
  npx vitest run --config tests/e2e/vitest.config.ts "$@" || status=$?
echo "e2e: $(( $(date +%s) - started )) s"
exit "$status"
