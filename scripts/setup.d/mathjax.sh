#!/usr/bin/env bash
# Bundles MathJax 3 (npm mathjax-full, pinned) with esbuild into one script for the note
# overview's JavaScript engine: an IIFE defining the global ZorvikMath, target es2016; Qt 6.4's
# engine knows no globalThis, so the script defines it first. Built once into the user's cache;
# CMake finds it through the file "mathjax-bundle" and compiles it into the App's resources.
set -euo pipefail

mathjax_version=3.2.2
esbuild_version=0.19.12
root=$(cd "$(dirname "$0")/../.." && pwd)
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/zorvik
recipe="mathjax-full@$mathjax_version esbuild@$esbuild_version $(sha256sum "$root/scripts/mathjax/entry.js" | cut -c1-16)"
target=$cache_root/mathjax-$mathjax_version
pointer=$cache_root/mathjax-bundle

complete() { [[ -f "$target/.complete" && "$(<"$target/.complete")" == "$recipe" ]]; }
use_bundle() {
    [[ -f "$pointer" && "$(<"$pointer")" == "$target/mathjax-svg.js" ]] && return
    printf '%s\n' "$target/mathjax-svg.js" >"$pointer.tmp"
    mv -f "$pointer.tmp" "$pointer"
}

mkdir -p "$cache_root"
complete && { use_bundle; exit 0; }
exec 9>"$cache_root/mathjax.lock"
flock 9
complete && { use_bundle; exit 0; }

work=$(mktemp -d "$cache_root/mathjax-work.XXXXXX")
trap 'rm -rf "$work"' EXIT
echo "MathJax: installing mathjax-full@$mathjax_version and esbuild@$esbuild_version"
cp "$root/scripts/mathjax/entry.js" "$work/entry.js"
(cd "$work" && npm init -y >/dev/null &&
    npm install --silent --no-audit --no-fund --ignore-scripts=false \
        "mathjax-full@$mathjax_version" "esbuild@$esbuild_version" >/dev/null)
(cd "$work" && ./node_modules/.bin/esbuild entry.js --bundle --format=iife \
    --global-name=ZorvikMath --target=es2016 --minify --legal-comments=none \
    '--banner:js=var globalThis = this;' --outfile=mathjax-svg.js --log-level=warning)
rm -rf "$target"
mkdir -p "$target"
cp "$work/mathjax-svg.js" "$target/"
printf '%s\n' "$recipe" >"$target/.complete"
use_bundle
echo "MathJax: bundle at $target/mathjax-svg.js"
