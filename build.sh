#!/usr/bin/env bash
# Sets up a Debian 12 machine for Tolvekmara, builds it, and then either starts
# the program (./build.sh run) or runs every test (./build.sh test).
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(g++ cmake ninja-build qt6-base-dev libgl-dev libcurl4-openssl-dev libgtest-dev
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

build() {  # build DIR [cmake options...]
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" --parallel "$(nproc)"
}

jobs=$(nproc)
case "${1:-}" in
  run)
    install_missing
    build build -DCMAKE_BUILD_TYPE=Release -DTOLVEK_BUILD_TESTS=OFF
    exec ./build/bin/tolvekmara
    ;;
  test)
    install_missing
    build build -DCMAKE_BUILD_TYPE=Release
    (cd build && ctest --output-on-failure -j "$jobs")
    # The long runs again under AddressSanitizer and UndefinedBehaviorSanitizer.
    build build-san -DCMAKE_BUILD_TYPE=Debug -DTOLVEK_SANITIZE=ON -DTOLVEK_BUILD_APP=OFF
    (cd build-san && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
       ctest --output-on-failure -j "$jobs")
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
