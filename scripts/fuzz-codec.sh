#!/usr/bin/env bash
# Fuzzes the channel decoder with libFuzzer for the given number of seconds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=$root/build-fuzz
if [[ ! -f "$build/CMakeCache.txt" ]]; then
    CC=clang CXX=clang++ cmake -S "$root/tests/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" >/dev/null
corpus=$build/corpus
mkdir -p "$corpus"
"$build/codec_fuzzer" -max_total_time="$seconds" -max_len=4096 -timeout=5 "$corpus" 2>&1 | tail -n 3
