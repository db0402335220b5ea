#!/usr/bin/env bash
# Installs what is missing, builds the game with its tests and runs the whole test suite.
#   scripts/test.sh             the normal build in build/
#   scripts/test.sh --sanitize  the same tests built with AddressSanitizer and UBSan in build-asan/
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh" --test
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
if [ "${1:-}" = "--sanitize" ]; then
  dir=$root/build-asan
  bash "$root/scripts/build.sh" "$dir" -DTHL_SANITIZE=ON -DTHL_BUILD_BENCH=OFF
  # intercept_tls_get_addr=0: the leak checker's tracer misreads the thread-local blocks of the
  # sound libraries (loaded at run time) under this C library's layout and crashes at exit
  # after a passing test; it then scans the static thread-local blocks only.
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp THL_SAVE_KILLS=40
else
  dir=$root/build
  bash "$root/scripts/build.sh" "$dir" -DTHL_BUILD_BENCH=ON
fi
ctest --test-dir "$dir" --output-on-failure -j 2
