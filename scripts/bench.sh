#!/usr/bin/env bash
# Benchmarks: each prints its figures and its ratios against a baseline;
# nothing here asserts a time. At the end the ratios of every part are
# printed again side by side: the host's I/O against plain system calls and
# the editor's per-key work against a bare Markdown editor.
set -euo pipefail
cd "$(dirname "$0")/.."

# Workspace search is measured against ripgrep; only the benchmarks need it.
scripts/setup.sh ripgrep

out=build/bench-output
mkdir -p "$out"

echo "== host benchmarks"
: >"$out/host.txt"
for b in build/host/src/host/bench/*_bench; do
  [ -x "$b" ] && "$b" | tee -a "$out/host.txt"
done

echo "== page benchmarks"
npx vitest bench --run

echo "== editor in the real web view"
: >"$out/editor.txt"
[ -x scripts/editor_bench.sh ] && scripts/editor_bench.sh | tee "$out/editor.txt"

echo "== start-up and memory against the peer editor"
# The peer is installed for this benchmark only (the program never needs it);
# its Debian package misses the Python module it imports.
scripts/setup.sh apostrophe python3-chardet
: >"$out/start.txt"
python3 scripts/start_bench.py --program build/host/velora-md | tee "$out/start.txt"

echo "== key press to pixels against a plain GTK text view"
# The baseline is a GTK 3 text view in Python; only this benchmark needs it.
scripts/setup.sh python3-gi gir1.2-gtk-3.0
: >"$out/keys.txt"
python3 scripts/key_latency.py --program build/host/velora-md | tee "$out/keys.txt"

echo "== ratios (figure / baseline)"
echo "host I/O:"
grep '^ratio ' "$out/host.txt" | sed 's/^ratio /  /' || echo "  (none printed)"
echo "editor per key (hybrid / bare: open, work median, work p95, painted median, painted p95, frame median, frame p95):"
grep -E 'editor benchmark:|/bare ' "$out/editor.txt" || echo "  (none printed)"
echo "start-up (program / peer) and memory:"
grep -E '^(ratio start|memory:)' "$out/start.txt" | sed 's/^/  /' || echo "  (none printed)"
echo "key press to pixels (program / plain text view):"
grep '^ratio key latency' "$out/keys.txt" | sed 's/^ratio /  /' || echo "  (none printed)"
