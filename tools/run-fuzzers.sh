#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each one for a bounded time (seconds, default 600),
# all at once. Seeds come from tests/fuzz/corpus/NAME; what a run learns stays in
# build/fuzz/corpus/NAME, and a crashing input is written to build/fuzz/findings/.
#   tools/run-fuzzers.sh [seconds] [fuzzer-name...]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds="${1:-600}"
shift || true

tools/setup.sh
cmake --preset fuzz >/dev/null
mkdir -p build/fuzz
cmake --build --preset fuzz -j "$(nproc)" >build/fuzz/build.log 2>&1 || { cat build/fuzz/build.log; exit 1; }

bin="$root/build/fuzz/tests/fuzz"
findings="$root/build/fuzz/findings"
mkdir -p "$findings"
if [ $# -gt 0 ]; then
  names=("$@")
else
  names=()
  for exe in "$bin"/*_fuzzer; do names+=("$(basename "$exe")"); done
fi

pids=()
for name in "${names[@]}"; do
  corpus="$root/build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds="$root/tests/fuzz/corpus/${name%_fuzzer}"
  [ -d "$seeds" ] || seeds=""
  "$bin/$name" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
    -artifact_prefix="$findings/$name-" -print_final_stats=1 "$corpus" $seeds \
    >"$root/build/fuzz/$name.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!names[@]}"; do
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$root/build/fuzz/${names[$i]}.log" | grep -o '[0-9]*$' || echo "?")
    echo "fuzz ${names[$i]}: ${runs} inputs in ${seconds} s, no finding"
  else
    echo "fuzz ${names[$i]}: FINDING, see build/fuzz/${names[$i]}.log and $findings"
    failed=1
  fi
done
exit $failed
