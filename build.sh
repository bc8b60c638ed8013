#!/usr/bin/env bash
# Sets up a Debian 12 machine for Tolvekmara, builds it, and then either starts
# the program (./build.sh run) or runs every test (./build.sh test).
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(g++ clang cmake ninja-build qt6-base-dev libgl-dev libcurl4-openssl-dev libgtest-dev
          python3 python3-pyftpdlib xvfb xauth)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
}

build() {  # build DIR [cmake options...] [--target TARGET...]
  local dir=$1; shift
  local options=() targets=()
  while [ $# -gt 0 ]; do
    if [ "$1" = --target ]; then
      shift
      targets=("$@")
      break
    fi
    options+=("$1")
    shift
  done
  cmake -S . -B "$dir" -G Ninja "${options[@]}" >/dev/null
  cmake --build "$dir" --parallel "${TOLVEK_JOBS:-$(nproc)}" ${targets[@]+--target "${targets[@]}"}
}

# The Release build is compiled with what a training run of the benchmark showed
# of the cycle's branches and loops (a tenth or so faster; the same worlds bit for
# bit). The training build holds only the core and the benchmark.
build_trained() {  # build_trained DIR [cmake options...]
  local dir=$1; shift
  local data=$PWD/build-profile/data
  build build-profile -DCMAKE_BUILD_TYPE=Release -DTOLVEK_PROFILE=generate "-DTOLVEK_PROFILE_DIR=$data" \
    -DTOLVEK_BUILD_APP=OFF -DTOLVEK_BUILD_TESTS=OFF --target tolvek-bench
  rm -rf "$data"
  ./build-profile/bin/tolvek-bench --seed 1 --robots 1000 --cycles 300 --threads 1 >/dev/null
  ./build-profile/bin/tolvek-bench --seed 2 --robots 5000 --cycles 40 --threads 4 >/dev/null
  build "$dir" -DCMAKE_BUILD_TYPE=Release -DTOLVEK_PROFILE=use "-DTOLVEK_PROFILE_DIR=$data" "$@"
}

jobs=${TOLVEK_JOBS:-$(nproc)}
case "${1:-}" in
  run)
    install_missing
    build_trained build -DTOLVEK_BUILD_TESTS=OFF
    exec ./build/bin/tolvekmara
    ;;
  test)
    install_missing
    # The exchange tests start their own FTP server on 127.0.0.1 from this module.
    /usr/bin/python3 -c 'import pyftpdlib' || { echo "python3-pyftpdlib is missing" >&2; exit 1; }
    build_trained build -DTOLVEK_BUILD_TESTS=ON
    (cd build && ctest --output-on-failure -j "$jobs")
    # The same world at every thread count, at the sizes the benchmark measures.
    tools/check_thread_counts.sh ./build/bin/tolvek-bench
    # The program, the benchmark and the tests built with clang too, so that either
    # compiler keeps building it; the suite without the runs of minutes runs there.
    build build-clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVEK_BUILD_TESTS=ON
    (cd build-clang && ctest -LE long --output-on-failure -j "$jobs")
    # The long runs again under AddressSanitizer and UndefinedBehaviorSanitizer.
    build build-san -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVEK_SANITIZE=ON -DTOLVEK_BUILD_APP=OFF
    (cd build-san && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
       ctest --output-on-failure -j "$jobs")
    # The threaded cycle under ThreadSanitizer: a threaded world in the benchmark and
    # the tests of the worker pool, of the DNA on several threads and of thread counts;
    # and the exchange, whose transfers wait on a thread of their own. Any report fails.
    build build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVEK_TSAN=ON -DTOLVEK_BUILD_APP=OFF \
      --target tolvek-bench test_common test_dna test_control test_storage
    export TSAN_OPTIONS="halt_on_error=1 exitcode=66"
    ./build-tsan/bin/tolvek-bench --seed 1 --robots 600 --cycles 60 --threads 4
    ./build-tsan/bin/tolvek-bench --seed 1 --robots 5000 --cycles 40 --threads 4
    ./build-tsan/bin/tolvek-bench --seed 3 --robots 1000 --cycles 300
    ./build-tsan/bin/test_common --gtest_filter='WorkerPool.*:ThreadTuner.*'
    ./build-tsan/bin/test_dna --gtest_filter='InterpThreads.*'
    ./build-tsan/bin/test_control --gtest_filter='SimLoop.SameWorldAtEveryThreadCount:SimLoop.SameSeedSameWorld:SimLoop.EyeScansRunAcrossQuietYieldsOnly'
    ./build-tsan/bin/test_storage --gtest_filter='Ftp*:EachStep/FtpHostile.*:Exchange.*:EachSilence/*'
    unset TSAN_OPTIONS
    # The file readers under libFuzzer for a minute, where clang and its fuzzer
    # runtime are there (the ctest run above already covers them with a fixed corpus).
    if command -v clang++ >/dev/null 2>&1 &&
       echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
         clang++ -x c++ -fsanitize=fuzzer - -o /dev/null 2>/dev/null; then
      build build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVEK_FUZZ=ON \
        -DTOLVEK_BUILD_APP=OFF -DTOLVEK_BUILD_TESTS=OFF
      fuzz/make_corpus.sh build-fuzz/corpus
      ./build-fuzz/bin/fuzz_readers -max_total_time=60 -rss_limit_mb=4096 -artifact_prefix=build-fuzz/ build-fuzz/corpus
    fi
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
