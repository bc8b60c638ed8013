#!/usr/bin/env bash
# Steps the benchmark's world at 1000 and 5000 robots for 500 cycles at several
# thread counts and with the automatic count, and fails unless every run ends with
# the same world checksum.
#   tools/check_thread_counts.sh BENCH
set -euo pipefail
bench=$1
for robots in 1000 5000; do
  first=""
  for threads in 1 2 3 4 8 15 0; do
    sum=$("$bench" --robots "$robots" --cycles 500 --seed 1 --threads "$threads" | tail -1 |
          sed -n 's/.*checksum=\([0-9a-f]*\).*/\1/p')
    echo "robots=$robots threads=$threads checksum=$sum"
    [ -n "$sum" ] || { echo "no checksum" >&2; exit 1; }
    [ -z "$first" ] && first=$sum
    [ "$sum" = "$first" ] || { echo "the checksum differs from one thread's ($first)" >&2; exit 1; }
  done
done
