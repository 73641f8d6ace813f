#!/usr/bin/env bash
# The editor benchmark in the real program under a private X server: the
# whole application and the hybrid editor against a bare Markdown editor at
# 1, 3 and 10 MB. Prints figures and ratios; asserts nothing.
#
# It runs in its own build of the program, in build/editor-bench (or the
# folder BENCH_BUILD_DIR names, relative to the project): the page
# built with the benchmark's entry (`vite build --mode bench`, which adds the
# editor builders the measurements call) compiled into a copy of the
# program. The shipped page never carries them. The first run compiles the
# program once; later runs only rebuild what changed.
set -euo pipefail
cd "$(dirname "$0")/.."

# The per-key figures alone: scripts/editor_bench.sh -t "per key"; fewer
# sizes, runs or keys: BENCH_SIZES_MB=1,10 BENCH_RUNS=1 BENCH_KEYSTROKES=60.
out=${BENCH_BUILD_DIR:-build/editor-bench}
npx vite build --mode bench --logLevel warn --outDir "$PWD/$out/page"
cmake -S . -B "$out/host" -DCMAKE_BUILD_TYPE=Release -DVELORA_PAGE_DIR="$PWD/$out/page" \
  -DVELORA_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$out/host" -j "${JOBS:-2}" --target velora-md

export VELORA_E2E_BINARY="$PWD/$out/host/velora-md"
export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 GDK_SCALE=1 GDK_DPI_SCALE=1
xvfb-run -a -s "-screen 0 1600x1000x24 -nolisten tcp" \
  npx vitest run --config tests/e2e/bench/vitest.config.ts "$@"
