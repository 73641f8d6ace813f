#!/usr/bin/env bash
# Benchmarks: each prints its figures; nothing here asserts a time.
set -euo pipefail
cd "$(dirname "$0")/.."

# Workspace search is measured against ripgrep; only the benchmarks need it.
scripts/setup.sh ripgrep

echo "== host benchmarks"
for b in build/host/src/host/bench/*_bench; do
  [ -x "$b" ] && "$b"
done

echo "== page benchmarks"
npx vitest bench --run

echo "== editor in the real web view"
[ -x scripts/editor_bench.sh ] && scripts/editor_bench.sh
