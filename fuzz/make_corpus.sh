#!/usr/bin/env bash
# Seeds the fuzz corpus from the storage fixtures: one file per reader, its first
# byte choosing the reader (0 simulation, 1 organism, 2 robot record).
set -euo pipefail
src=$(cd "$(dirname "$0")/../tests/data/storage" && pwd)
out=${1:?usage: make_corpus.sh DIR}
mkdir -p "$out"
for f in "$src"/*.sim; do { printf '\000'; cat "$f"; } > "$out/sim-$(basename "$f")"; done
for f in "$src"/*.zmf; do
  { printf '\001'; cat "$f"; } > "$out/org-$(basename "$f")"
  { printf '\002'; tail -c +3 "$f"; } > "$out/rec-$(basename "$f")"
done
