#!/usr/bin/env bash
# Seeds the fuzz corpus from the fixtures and the shipped data: one file per
# reader, its first byte choosing the reader (0 simulation, 1 organism, 2 robot
# record, 3 settings, 4 DNA, 5 names file).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
src=$root/tests/data/storage
out=${1:?usage: make_corpus.sh DIR}
mkdir -p "$out"
for f in "$src"/*.sim; do { printf '\000'; cat "$f"; } > "$out/sim-$(basename "$f")"; done
for f in "$src"/*.zmf; do
  { printf '\001'; cat "$f"; } > "$out/org-$(basename "$f")"
  { printf '\002'; tail -c +3 "$f"; } > "$out/rec-$(basename "$f")"
done
for f in "$root"/tests/data/settings/*.set "$root"/data/settings/*.set; do
  { printf '\003'; cat "$f"; } > "$out/set-$(basename "$f")"
done
for f in "$root"/tests/data/dna/*.txt "$root"/data/robots/*.txt; do
  { printf '\004'; cat "$f"; } > "$out/dna-$(basename "$f")"
done
{ printf '\005'; cat "$root"/data/sysvars2.21.txt; } > "$out/names-sysvars.txt"
