#!/usr/bin/env bash
# Fuzzes the channel decoder with libFuzzer, the address sanitizer and leak detection for the given
# number of seconds, starting from the saved corpus in tests/fuzz/corpus.
#
# ASan keeps freed blocks in a quarantine (256 MB by default) and the call stack of every
# allocation in its stack depot, which the recursive decoder fills with ever new stacks: over
# minutes that looks like a leak of the codec. Both are kept small here, so the RSS limit below
# catches a real one, and LeakSanitizer reports any block the codec loses.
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
cp -n "$root"/tests/fuzz/corpus/* "$corpus"/
export ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=16:malloc_context_size=4
"$build/codec_fuzzer" -max_total_time="$seconds" -max_len=4096 -timeout=5 -rss_limit_mb=256 \
    -print_final_stats=1 "$corpus" 2>&1 | grep -E "^(Done|stat::peak_rss_mb|==[0-9]+==ERROR|SUMMARY)"
