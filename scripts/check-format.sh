#!/usr/bin/env bash
# Fails when a C++ file differs from what clang-format makes of it (`make format` mends it).
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
drift=$(find src tests bench -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z |
    xargs -0 -n 40 -P "$(nproc)" sh -c 'for f; do clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || echo "$f"; done' sh)
if [[ -n $drift ]]; then
    echo "$drift"
    echo "$(wc -l <<<"$drift") file(s) differ from clang-format; run make format"
    exit 1
fi
echo "format: clean"
