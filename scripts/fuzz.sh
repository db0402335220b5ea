#!/usr/bin/env bash
# Fuzzes the readers of the game's files: scripts/fuzz.sh [seconds per target, 30 by default]
# Installs what is missing, builds the fuzz targets with clang, libFuzzer and the sanitizers in
# build-fuzz/, and runs each target over its seeds and fuzz/regressions/, then for the given
# seconds. Fails on any crash, leak, undefined behaviour or round trip that does not come back;
# the input is kept in build-fuzz/fuzz/findings/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
bash "$root/scripts/install-deps.sh" --test
dir=$root/build-fuzz
bash "$root/scripts/build.sh" "$dir" -DCMAKE_CXX_COMPILER=clang++ -DTHL_FUZZ=ON \
  -DTHL_BUILD_TESTS=OFF -DTHL_BUILD_BENCH=OFF

export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
out=$dir/fuzz
mkdir -p "$out/logs" "$out/findings"
failed=0

# Findings reported and not fixed yet: each reproducer must still show its finding; the targets
# then let inputs that show only these findings pass.
known=()
while read -r id target reproducer; do
  case "$id" in '' | '#'*) continue ;; esac
  known+=("$id")
  if THL_FUZZ_KNOWN= "$out/${target}_fuzzer" "$root/$reproducer" >"$out/logs/known.log" 2>&1; then
    echo "Known finding $id no longer happens: remove its line from fuzz/known-findings." >&2
    failed=1
  else
    echo "Known finding $id: still there ($reproducer)."
  fi
done <"$root/fuzz/known-findings"
THL_FUZZ_KNOWN=$(IFS=,; echo "${known[*]}")
export THL_FUZZ_KNOWN

for target in save food_table gbk record; do
  corpus=$out/corpus/$target  # what fuzzing adds; the folders in the repository stay as they are
  mkdir -p "$corpus"
  log=$out/logs/$target.log
  echo "Fuzzing $target for $seconds s"
  inputs=("$corpus" "$out/seeds/$target")
  [ -d "$root/fuzz/regressions/$target" ] && inputs+=("$root/fuzz/regressions/$target")
  if "$out/${target}_fuzzer" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$out/findings/$target-" "${inputs[@]}" >"$log" 2>&1; then
    grep -E '^Done [0-9]+ runs|^stat::number_of_executed_units' "$log" | sed 's/^/  /'
  else
    grep -aE 'FUZZ FAILURE|ERROR|SUMMARY|runtime error|Test unit written' "$log" | sed 's/^/  /' >&2
    echo "  $target FAILED: the whole output is in $log" >&2
    failed=1
  fi
done
exit $failed
