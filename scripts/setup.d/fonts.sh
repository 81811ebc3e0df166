#!/usr/bin/env bash
# Installs the display font "MontserratAlternates" once into the user's cache, from its npm
# package, keyed by the package version. CMake (cmake/Fonts.cmake) finds the folder through the
# file "fonts-prefix" and bundles the weights the screens use into the App.
set -euo pipefail

package=@expo-google-fonts/montserrat-alternates
version=0.4.1
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/zorvik
target=$cache_root/montserrat-alternates-$version
pointer=$cache_root/fonts-prefix

mkdir -p "$cache_root"
exec 9>"$cache_root/fonts.lock"
flock 9

if [[ ! -f "$target/.complete" ]]; then
    echo "Installing $package@$version"
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    npm install --prefix "$work" --no-save --no-audit --no-fund --ignore-scripts --silent \
        "$package@$version"
    rm -rf "$target.tmp"
    mkdir -p "$target.tmp"
    find "$work/node_modules/$package" -name 'MontserratAlternates_*.ttf' -exec cp {} "$target.tmp/" \;
    if ! ls "$target.tmp"/MontserratAlternates_400Regular.ttf >/dev/null 2>&1; then
        echo "fonts.sh: $package@$version holds no MontserratAlternates_400Regular.ttf" >&2
        exit 1
    fi
    touch "$target.tmp/.complete"
    rm -rf "$target"
    mv "$target.tmp" "$target"
fi

if [[ ! -f "$pointer" || "$(<"$pointer")" != "$target" ]]; then
    printf '%s\n' "$target" >"$pointer.tmp"
    mv -f "$pointer.tmp" "$pointer"
fi
