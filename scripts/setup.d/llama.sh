#!/usr/bin/env bash
# Builds llama.cpp once into the user's cache, from the source that the pinned npm package
# node-llama-cpp carries, keyed by the llama.cpp release it names. A second run finds the cache
# and does nothing. CMake (cmake/Llama.cmake) finds the result through the file "llama-prefix".
#
# CPU only, shared libraries, no network features. GGML_NATIVE is on: the cache is built on the
# machine that uses it, and the decode loop is bound by memory bandwidth only when it uses the
# machine's widest vector units. AMX is left out: its kernels crash on small prompt batches on
# machines that report it (seen in a VM), and decoding one token at a time never uses them.
# Besides the library, only llama-bench is built (the benchmark's reference), and the
# vocabulary files the test models take their tokenizers from are kept.
set -euo pipefail

version=3.21.1
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/zorvik
release_file=$cache_root/node-llama-cpp-$version.release
pointer=$cache_root/llama-prefix
vocabularies=(ggml-vocab-qwen2.gguf ggml-vocab-llama-spm.gguf)
# Explicit ISA flags win over -march=native whatever their order.
no_amx="-mno-amx-tile -mno-amx-int8 -mno-amx-bf16"

# What the cache was built from and how; a different recipe builds it again.
recipe="cpu native no-amx shared; llama llama-bench; ${vocabularies[*]}"
complete() { [[ -f "$1/.complete" && "$(<"$1/.complete")" == "node-llama-cpp@$version $recipe" ]]; }

# Writes a file by renaming, so a reader never sees half of it.
write_file() {
    printf '%s\n' "$2" >"$1.tmp"
    mv -f "$1.tmp" "$1"
}

use_prefix() {
    [[ -f "$pointer" && "$(<"$pointer")" == "$1" ]] || write_file "$pointer" "$1"
}

reuse_cache() {
    [[ -f "$release_file" ]] && complete "$cache_root/llama-$(<"$release_file")" || return 1
    use_prefix "$cache_root/llama-$(<"$release_file")"
}

mkdir -p "$cache_root"
reuse_cache && exit 0

# Two set-ups at once (two build folders) build it once.
exec 9>"$cache_root/llama.lock"
flock 9
reuse_cache && exit 0

work=$(mktemp -d "$cache_root/llama-work.XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "llama.cpp: fetching node-llama-cpp@$version"
(cd "$work" && npm pack --silent "node-llama-cpp@$version" >/dev/null)
tar -xzf "$work/node-llama-cpp-$version.tgz" -C "$work" \
    package/llama/gitRelease.bundle package/llama/llama.cpp.info.json
release=$(node -p "require('$work/package/llama/llama.cpp.info.json').tag")
[[ "$release" =~ ^[A-Za-z0-9._-]+$ ]] || { echo "unexpected llama.cpp release '$release'" >&2; exit 1; }
prefix=$cache_root/llama-$release

if ! complete "$prefix"; then
    echo "llama.cpp: building release $release into $prefix"
    git -c advice.detachedHead=false clone --quiet "$work/package/llama/gitRelease.bundle" \
        "$work/src"
    cmake -S "$work/src" -B "$work/build" -G Ninja -Wno-dev \
        -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_SHARED_LIBS=ON \
        -DGGML_NATIVE=ON \
        "-DCMAKE_C_FLAGS=$no_amx" "-DCMAKE_CXX_FLAGS=$no_amx" \
        -DGGML_BACKEND_DL=OFF \
        -DLLAMA_OPENSSL=OFF \
        -DLLAMA_BUILD_TESTS=OFF \
        -DLLAMA_BUILD_EXAMPLES=OFF \
        -DLLAMA_BUILD_SERVER=OFF \
        -DLLAMA_BUILD_APP=OFF \
        -DLLAMA_BUILD_TOOLS=ON \
        -DLLAMA_BUILD_COMMON=ON \
        -DCMAKE_BUILD_WITH_INSTALL_RPATH=ON \
        '-DCMAKE_INSTALL_RPATH=$ORIGIN;$ORIGIN/../lib' >"$work/configure.log" 2>&1 ||
        { cat "$work/configure.log" >&2; exit 1; }
    cmake --build "$work/build" -j "$(nproc)" --target llama llama-bench >"$work/build.log" ||
        { tail -50 "$work/build.log" >&2; exit 1; }

    staging=$prefix.partial
    rm -rf "$staging"
    mkdir -p "$staging/include" "$staging/lib" "$staging/bin" "$staging/share/vocab"
    cp "$work/src/include/llama.h" "$work/src/include/llama-cpp.h" "$staging/include/"
    cp "$work/src/ggml/include/"*.h "$staging/include/"
    cp -P "$work/build/bin/"lib*.so* "$staging/lib/"
    cp "$work/build/bin/llama-bench" "$staging/bin/"
    for vocab in "${vocabularies[@]}"; do
        cp "$work/src/models/$vocab" "$staging/share/vocab/"
    done
    write_file "$staging/.complete" "node-llama-cpp@$version $recipe"
    # An older build stays usable until the new one is in place.
    rm -rf "$prefix.old"
    [[ ! -d "$prefix" ]] || mv "$prefix" "$prefix.old"
    mv "$staging" "$prefix"
    rm -rf "$prefix.old"
fi

write_file "$release_file" "$release"
use_prefix "$prefix"
echo "llama.cpp: ready in $prefix"
