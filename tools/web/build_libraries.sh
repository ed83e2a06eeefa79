#!/usr/bin/env bash
# Builds SDL2 and its image, ttf and mixer libraries (with libpng, zlib,
# freetype, libvorbis and libogg) for WebAssembly, static, with Debian's
# emscripten and from Debian's own source packages of the release suite.
#
# The result goes to <cache>/<key>/prefix, where the key is made of the
# source packages' versions, the emscripten version and this script: a later
# run with the same key finds it there and returns at once, and a changed
# version builds a new prefix beside the old one. The cache is the user's
# (MEMORY_MEADOW_WEB_LIBS, else ~/.cache/memory-meadow/web-libs), not the
# clone's, so every clone on the machine, CI's fresh ones too, builds them
# once.
#
#   bash tools/web/build_libraries.sh     prints the prefix on its last line
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
repo=$PWD
jobs=$(nproc)

# emcc's optimiser needs the node module acorn, which Debian keeps under
# /usr/share/nodejs; a node from elsewhere does not look there.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

readonly source_packages=(zlib libpng1.6 freetype libogg libvorbis libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer)
say() { echo "web-libs: $*" >&2; }

as_root() {
  if [[ $EUID -eq 0 ]]; then "$@"; else sudo "$@"; fi
}

# The release suite alone: the security suite's index can name source
# versions whose files the archive no longer holds.
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
src_list=/etc/apt/sources.list.d/memory-meadow-src.sources

# apt-get source needs deb-src entries; they are made from the system's own
# entries for the release suite, so they point at the same mirror.
ensure_source_entries() {
  [[ -f $src_list ]] && return
  local system=/etc/apt/sources.list.d/debian.sources
  [[ -f $system ]] || { say "no $system to copy the archive's address from"; exit 1; }
  local uri
  uri=$(awk '/^URIs:/ { print $2; exit }' "$system")
  say "adding deb-src entries for $suite"
  printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$uri" "$suite" | as_root tee "$src_list" >/dev/null
  as_root apt-get update -q >/dev/null
}

# The .dsc file names of every source package: they carry the versions.
source_versions() {
  local package
  for package in "${source_packages[@]}"; do
    apt-get source --print-uris -q "$package/$suite" 2>/dev/null | grep -o "'[^']*\.dsc'" | sed "s/.*\///; s/'//g" \
      || { say "no source package $package in $suite"; exit 1; }
  done
}

ensure_source_entries
versions=$(source_versions)
key=$( { echo "$versions"; emcc --version | head -1; cat "${BASH_SOURCE[0]}"; } | sha256sum | cut -c1-16)
cache=${MEMORY_MEADOW_WEB_LIBS:-${XDG_CACHE_HOME:-$HOME/.cache}/memory-meadow/web-libs}
root=$cache/$key
prefix=$root/prefix
if [[ -f $root/done ]]; then
  say "libraries already built for these versions"
  echo "$prefix"
  exit 0
fi

say "building the libraries for the web into $root (a few minutes, once)"
rm -rf "$root"
mkdir -p "$root/src" "$root/build" "$prefix/lib" "$prefix/include"
(cd "$root/src" && for package in "${source_packages[@]}"; do apt-get source -q "$package/$suite" >/dev/null; done)
source_dir() { find "$root/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -n 1; }

# Every CMake build looks in the prefix first. The emscripten sysroot has an
# SDL2 config of its own that means its download port, so the *_DIR
# variables point at ours. emcmake's default emulator passes node a flag
# node 20 refuses (and CMake then reads its exit code as a type's size).
common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS=-O2
  -DCMAKE_POLICY_DEFAULT_CMP0074=NEW
  "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch")

build() {  # build NAME SOURCE_DIR CMAKE_ARGS...
  local name=$1 source=$2
  shift 2
  local log=$root/build/$name.log
  say "$name"
  if ! { emcmake cmake -S "$source" -B "$root/build/$name" "${common[@]}" "$@" &&
         cmake --build "$root/build/$name" -j "$jobs" &&
         cmake --install "$root/build/$name"; } >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    say "$name failed; the whole log is $log"
    exit 1
  fi
}

# zlib: Debian's tarball lacks a file its CMakeLists names, so its C files
# are compiled directly.
say zlib
zlib_source=$(source_dir zlib)
[[ -f $zlib_source/zconf.h ]] || cp "$zlib_source/zconf.h.included" "$zlib_source/zconf.h"
mkdir -p "$root/build/zlib"
objects=()
for file in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
  emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$zlib_source/$file.c" -o "$root/build/zlib/$file.o" &
  objects+=("$root/build/zlib/$file.o")
done
wait
emar rcs "$prefix/lib/libz.a" "${objects[@]}"
cp "$zlib_source/zlib.h" "$zlib_source/zconf.h" "$prefix/include/"
zlib=(-DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include")

build libpng "$(source_dir libpng1.6)" "${zlib[@]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
  -DPNG_EXECUTABLES=OFF -DPNG_BUILD_ZLIB=OFF -DSKIP_INSTALL_PROGRAMS=ON
png=(-DPNG_LIBRARY="$prefix/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$prefix/include")

build freetype "$(source_dir freetype)" "${zlib[@]}" "${png[@]}" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON

build ogg "$(source_dir libogg)" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
build vorbis "$(source_dir libvorbis)" -DOgg_DIR="$prefix/lib/cmake/Ogg" -DOGG_ROOT="$prefix" \
  -DOGG_INCLUDE_DIR="$prefix/include" -DOGG_LIBRARY="$prefix/lib/libogg.a" -DBUILD_TESTING=OFF

build sdl2 "$(source_dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
sdl=(-DSDL2_DIR="$prefix/lib/cmake/SDL2")

build sdl2_image "$(source_dir libsdl2-image)" "${sdl[@]}" "${zlib[@]}" "${png[@]}" \
  -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF

build sdl2_ttf "$(source_dir libsdl2-ttf)" "${sdl[@]}" "${zlib[@]}" -DFreetype_DIR="$prefix/lib/cmake/freetype" \
  -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
  -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF

# Vorbis linked in: SDL2_mixer would otherwise load it at run time.
build sdl2_mixer "$(source_dir libsdl2-mixer)" "${sdl[@]}" -DOgg_DIR="$prefix/lib/cmake/Ogg" \
  -DVorbis_DIR="$prefix/lib/cmake/Vorbis" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF

# The satellites install only NAME::NAME-static targets; the game links the
# plain names.
for lib in SDL2_image SDL2_ttf SDL2_mixer; do
  cat >>"$prefix/lib/cmake/$lib/${lib}Config.cmake" <<EOF

# Added for the game's web build: the plain name of the static library.
if(TARGET $lib::$lib-static AND NOT TARGET $lib::$lib)
  add_library($lib::$lib INTERFACE IMPORTED)
  set_target_properties($lib::$lib PROPERTIES INTERFACE_LINK_LIBRARIES $lib::$lib-static)
endif()
EOF
done

# SDL2's emscripten backend calls two JavaScript helpers that emscripten's
# own SDL2 port asks the linker for; a self-built SDL2 must ask too. Their
# names begin with "$", which command lines mangle, so they go in a file.
printf '%s\n' '$autoResumeAudioContext' '$dynCall' >"$prefix/lib/cmake/SDL2/sdl2-js-library-funcs.txt"
cat >>"$prefix/lib/cmake/SDL2/SDL2Config.cmake" <<'EOF'

# Added for the game's web build: the JavaScript helpers SDL2 calls.
if(TARGET SDL2::SDL2-static)
  set_property(TARGET SDL2::SDL2-static APPEND PROPERTY INTERFACE_LINK_OPTIONS
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/sdl2-js-library-funcs.txt")
endif()
EOF

# SDL2_mixer's installed finder knows libvorbisfile alone; a static link
# needs libvorbis and libogg after it.
sed -i "s|set(vorbisfile_LINK_LIBRARIES \"\" CACHE|set(vorbisfile_LINK_LIBRARIES \"$prefix/lib/libvorbis.a;$prefix/lib/libogg.a\" CACHE|" \
  "$prefix/lib/cmake/SDL2_mixer/Findvorbisfile.cmake"

# nlohmann-json is headers only: Debian's copy beside the rest, so the web
# build never looks into the system's own include folder.
cp -r /usr/include/nlohmann "$prefix/include/"
mkdir -p "$prefix/share/cmake"
cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"

# The sources and build trees are only needed for this one build.
rm -rf "$root/src" "$root/build"/*/
echo "$versions" >"$root/versions.txt"
touch "$root/done"
say "done"
echo "$prefix"
