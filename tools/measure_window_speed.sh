#!/usr/bin/env bash
# The window's speed against the headless benchmark, on the same world and the same
# cycles: for each thread count, runs the window (under Xvfb, the real X11 platform)
# and the benchmark in turn, REPEATS times each, and prints the best of each, their
# ratio and how long events waited in the window while the world ran.
#
#   tools/measure_window_speed.sh [BUILD_DIR] [ROBOTS] [CYCLES] [THREADS...]
#   MODE=every|novideo (default fast) REPEATS=N (default 3) PLATFORM=offscreen
#
# Needs a Release build with the tests (test_windows and tolvek-bench) and xvfb-run.
# Wall times: run it on a quiet machine; the checksums of both sides must agree.
set -euo pipefail
build=${1:-build}
robots=${2:-1000}
cycles=${3:-3000}
shift $(( $# < 3 ? $# : 3 ))
threads=("$@")
[ ${#threads[@]} -eq 0 ] && threads=(1 4)
mode=${MODE:-1}
repeats=${REPEATS:-3}
platform=${PLATFORM:-xcb}
bin=$build/bin
[ -x "$bin/test_windows" ] && [ -x "$bin/tolvek-bench" ] || { echo "no $bin/test_windows or $bin/tolvek-bench" >&2; exit 1; }

field() {  # field NAME LINE: the value of NAME=... in LINE
  sed -n "s/.*\b$1=\([^ ]*\).*/\1/p" <<<"$2"
}

window_run() {  # window_run THREADS: the window's result line
  local run=(env TOLVEK_MEASURE="$mode" TOLVEK_ROBOTS="$robots" TOLVEK_CYCLES="$cycles" TOLVEK_THREADS="$1"
             QT_QPA_PLATFORM="$platform" "$bin/test_windows" --gtest_filter=MainWindowSpeed.CyclesPerSecond*)
  if [ "$platform" = xcb ]; then
    xvfb-run -a -s '-screen 0 1600x1000x24' "${run[@]}" 2>/dev/null | grep '^window ' || true
  else
    "${run[@]}" 2>/dev/null | grep '^window ' || true
  fi
}

echo "robots=$robots cycles=$cycles mode=$mode platform=$platform repeats=$repeats"
for t in "${threads[@]}"; do
  best_w=0 best_b=0 line_w="" sum_b=""
  for ((i = 0; i < repeats; i++)); do
    w=$(window_run "$t")
    [ -n "$w" ] || { echo "the window run printed nothing" >&2; exit 1; }
    b=$("$bin/tolvek-bench" --seed 1 --robots "$robots" --cycles "$cycles" --threads "$t" | tail -1)
    cw=$(field cycles_per_second "$w") cb=$(field cycles_per_second "$b")
    echo "  threads=$t run $((i + 1)): window $cw cycles/s (events waited median $(field wait_ms_median "$w") ms," \
         "worst $(field wait_ms_worst "$w") ms), benchmark $cb cycles/s"
    awk -v a="$cw" -v b="$best_w" 'BEGIN { exit !(a > b) }' && { best_w=$cw; line_w=$w; }
    awk -v a="$cb" -v b="$best_b" 'BEGIN { exit !(a > b) }' && best_b=$cb
    sum_b=$(field checksum "$b")
    if [ "$(field checksum "$w")" != "$sum_b" ]; then
      echo "  checksums differ: window $(field checksum "$w"), benchmark $sum_b" >&2
      exit 1
    fi
  done
  awk -v w="$best_w" -v b="$best_b" -v t="$t" -v l="$line_w" \
    'BEGIN { printf "threads=%s best: window %.1f cycles/s, benchmark %.1f cycles/s, window/benchmark %.1f%%\n", t, w, b, 100 * w / b }'
  echo "  best window run: $line_w"
done
