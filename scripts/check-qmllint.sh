#!/usr/bin/env bash
# Fails on any qmllint warning in the App's QML module. Runs the module's own lint target, so
# the linter sees the same import paths and type registrations as the build.
set -uo pipefail
build=${1:?usage: check-qmllint.sh BUILD_DIR}
output=$(cmake --build "$build" --target zorvik_app_qmllint 2>&1)
status=$?
warnings=$(grep -c '^Warning: ' <<<"$output")
if ((status != 0 || warnings > 0)); then
    grep -E '^(Warning|Info|Error)|error:' <<<"$output" || echo "$output"
    echo "qmllint: $warnings warning(s)"
    exit 1
fi
echo "qmllint: clean"
