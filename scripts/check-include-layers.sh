#!/usr/bin/env bash
# Fails on an include that runs up a layer: the ground libraries include nothing above them,
# data never reaches presentation, a feature never reaches into another feature's presentation,
# and the host reaches the App only through its entry header. The shell (app/shell/, the main
# window that composes the features) may include any feature's presentation; nothing below the
# App's entry includes the shell.
set -uo pipefail
src=${1:-$(cd "$(dirname "$0")/.." && pwd)}/src
cd "$src" || exit 2

# Prints "file:line: include" for every quoted include of the given files.
includes() {
    grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$@" 2>/dev/null |
        sed -E 's/^([^:]+:[0-9]+):[^"]*"([^"]+)".*/\1: \2/'
}

sources() { find "$@" -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort; }

report() { sed "s/\$/  ($1)/"; }

found=$(
    ground=(channel platform ground)
    for dir in "${ground[@]}"; do
        [[ -d $dir ]] || continue
        includes $(sources "$dir") | grep -E ': (app|runner)/' | report "ground includes the layer above"
    done

    includes $(sources app/db $(find app -type d \( -name data -o -name domain \))) |
        grep -E ': app/.*/presentation/' | report "data or domain includes presentation"

    includes $(sources app/core app/common app/db) | grep -E ': app/features/' |
        report "the App's core includes a feature"

    for feature in app/features/*/; do
        name=$(basename "$feature")
        includes $(sources "$feature") | grep -E ': app/features/[^/]+/presentation/' |
            grep -vE ": app/features/$name/" | report "a feature includes another feature's presentation"
    done

    includes $(sources app/core app/common app/db app/features) | grep -E ': app/shell/' |
        report "a part the shell composes includes the shell"

    includes $(sources runner) | grep -E ': app/' | grep -vE ': app/entry/' |
        report "the host includes the App past its entry header"
)

if [[ -n $found ]]; then
    echo "$found"
    echo "$(wc -l <<<"$found") include(s) run up a layer"
    exit 1
fi
echo "include layers: clean"
