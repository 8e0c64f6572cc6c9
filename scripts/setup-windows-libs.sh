#!/usr/bin/env bash
# Builds the static MinGW-w64 libraries that the Windows build links and Debian does not ship:
# libpng, libjpeg-turbo and FFTW (single precision) from Debian's source packages, GoogleTest
# from Debian's googletest sources. They go to a cache folder outside the source tree,
#   ${XDG_CACHE_HOME:-$HOME/.cache}/ostrivo-mingw/prefix   (or $OSTRIVO_MINGW_PREFIX),
# the folder that cmake/mingw-w64-x86_64.cmake searches. A library is built only when its stamp
# is missing there; a warm cache costs nothing and touches no network.
#
# Needs the packages of `scripts/setup.sh --windows` (which calls this script). Source packages
# come through a private apt configuration (the machine's own Debian sources as deb-src); it
# needs no root and leaves the system's apt state alone.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
toolchain="$repo/cmake/mingw-w64-x86_64.cmake"
prefix=${OSTRIVO_MINGW_PREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/ostrivo-mingw/prefix}
jobs=$(nproc)

# Bump a recipe's revision to rebuild that library everywhere.
gtest_version=$(dpkg-query -W -f='${Version}' googletest)
declare -A stamps=(
  [libpng1.6]="$prefix/.stamp-libpng-r1"
  [libjpeg-turbo]="$prefix/.stamp-libjpeg-turbo-r2"
  [fftw3]="$prefix/.stamp-fftw3f-r3"
  [googletest]="$prefix/.stamp-googletest-${gtest_version}-r2"
)

find_needed() {
  needed=()
  for lib in libpng1.6 libjpeg-turbo fftw3 googletest; do
    [[ -e "${stamps[$lib]}" ]] || needed+=("$lib")
  done
}

find_needed
if ((${#needed[@]} == 0)); then
  exit 0
fi

# Several checkouts may share the cache: one builds, the others wait and find it done.
mkdir -p "$prefix"
exec 9>"$prefix/.lock"
flock 9
find_needed
if ((${#needed[@]} == 0)); then
  exit 0
fi

echo "Building static MinGW-w64 libraries into $prefix: ${needed[*]}"
work=$(mktemp -d "${TMPDIR:-/tmp}/ostrivo-mingw.XXXXXX")
trap 'rm -rf "$work"' EXIT

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# With --only, just that target is built and nothing installed (the caller copies the files).
cross_build() { # source-dir build-name [--only target] cmake-options...
  local src=$1 name=$2 log="$work/$2.log" only=""
  shift 2
  if [[ "${1:-}" == --only ]]; then
    only=$2
    shift 2
  fi
  if ! {
    cmake -S "$src" -B "$work/build-$name" -G Ninja -Wno-dev \
      -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DOSTRIVO_MINGW_PREFIX="$prefix" \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "${launcher[@]}" "$@" &&
      cmake --build "$work/build-$name" -j "$jobs" ${only:+--target "$only"} &&
      if [[ -z "$only" ]]; then cmake --install "$work/build-$name"; fi
  } >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "Building $name for MinGW-w64 failed" >&2
    return 1
  fi
}

# --- Debian source packages through a private apt configuration -------------------------------
apt_opts=()
fetch_sources_ready=false
prepare_apt() {
  local etc="$work/apt/etc"
  mkdir -p "$etc/sources.list.d" "$work/apt/lists/partial" "$work/apt/cache/archives/partial"
  : >"$etc/sources.list"
  if [[ -f /etc/apt/sources.list ]]; then
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >"$etc/sources.list"
  fi
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -e "$f" ]] || continue
    sed 's/^Types:.*/Types: deb-src/' "$f" >"$etc/sources.list.d/$(basename "$f")"
  done
  for f in /etc/apt/sources.list.d/*.list; do
    [[ -e "$f" ]] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >"$etc/sources.list.d/$(basename "$f")"
  done
  apt_opts=(
    -o Dir::Etc::SourceList="$etc/sources.list"
    -o Dir::Etc::SourceParts="$etc/sources.list.d"
    -o Dir::State::Lists="$work/apt/lists"
    -o Dir::Cache="$work/apt/cache"
    -o Debug::NoLocking=1
    -o APT::Sandbox::User="$(id -un)"
  )
  # A source that serves no deb-src index (a third-party repository) only costs a warning.
  apt-get "${apt_opts[@]}" -q update >/dev/null || echo "Some source indexes failed; going on" >&2
  fetch_sources_ready=true
}

# Unpacks Debian's source of a package into $work/src and prints the folder. The archive may list
# a version whose files it no longer serves: then the newest version that downloads is taken.
fetch_source() {
  local package=$1 version
  $fetch_sources_ready || prepare_apt
  mkdir -p "$work/src"
  local versions
  versions=$(apt-cache "${apt_opts[@]}" showsrc "$package" |
    sed -n 's/^Version: //p' | sort -u | sort -r -V)
  for version in $versions; do
    rm -rf "$work/src/dl-$package"
    mkdir -p "$work/src/dl-$package"
    if (cd "$work/src/dl-$package" &&
      apt-get "${apt_opts[@]}" -q source "$package=$version" >/dev/null 2>&1); then
      find "$work/src/dl-$package" -mindepth 1 -maxdepth 1 -type d -print -quit
      echo "Using $package $version" >&2
      return 0
    fi
  done
  echo "No version of the source package $package could be downloaded" >&2
  return 1
}

# The product plans forward real-to-complex transforms only. FFTW's codelets for backward
# transforms (its complex-to-real ones, and the SIMD set's backward complex ones, kept apart from
# the forward ones) never serve those, so they are left out: removed from the source and from the
# tables that register them. That is about 40 % of FFTW's code; the plans stay the same.
drop_backward_codelets() { # fftw-source-dir
  local src=$1 entry dir codlist names file count
  for entry in \
    "rdft/scalar/r2cb rdft/scalar/r2cb/codlist.c r2cb|r2cbIII|hb|hb2|hc2cb|hc2cb2|hc2cbdft|hc2cbdft2" \
    "rdft/simd/sse2 rdft/simd/common/codlist.c hc2cbdftv" \
    "dft/simd/sse2 dft/simd/common/codlist.c n1bv|n2bv|q1bv|t1buv|t1bv|t2bv|t3bv"; do
    read -r dir codlist names <<<"$entry"
    count=0
    for file in "$src/$dir"/*.c; do
      if [[ "$(basename "$file")" =~ ^($names)_[0-9]+\.c$ ]]; then
        rm "$file"
        count=$((count + 1))
      fi
    done
    sed -E -i "/codelet_($names)_[0-9]+\)/d" "$src/$codlist"
    if ((count == 0)) || grep -Eq "codelet_($names)_[0-9]" "$src/$codlist"; then
      echo "FFTW's backward codelets in $dir are not where expected" >&2
      return 1
    fi
  done
}

# Its transforms are all of a power-of-two size (2^order points). A codelet of radix r serves
# only a size that r divides, so those of any other radix (3, 5, 6, 7, 10, 12, 15, 20, 25, ...)
# can never serve them: they are left out too, in every family (scalar and SIMD, complex and
# real), and every power-of-two codelet stays. A quarter less to compile; the same plans.
drop_codelets_of_other_sizes() { # fftw-source-dir
  local src=$1 entry dir codlist file base size count dropped
  for entry in \
    "dft/scalar/codelets dft/scalar/codelets/codlist.c" \
    "rdft/scalar/r2cf rdft/scalar/r2cf/codlist.c" \
    "dft/simd/sse2 dft/simd/common/codlist.c" \
    "rdft/simd/sse2 rdft/simd/common/codlist.c"; do
    read -r dir codlist <<<"$entry"
    count=0
    dropped=()
    for file in "$src/$dir"/*.c; do
      base=$(basename "$file" .c)
      [[ "$base" =~ ^[A-Za-z0-9]+_([0-9]+)$ ]] || continue
      size=${BASH_REMATCH[1]}
      if ((size & (size - 1))); then
        rm "$file"
        dropped+=("$base")
        count=$((count + 1))
      fi
    done
    if ((count > 0)); then
      sed -E -i "/codelet_($(
        IFS='|'
        echo "${dropped[*]}"
      ))\)/d" "$src/$codlist"
    fi
    # What the table still registers: every entry a power of two, and its source still there.
    local listed=0 odd=0 name
    while read -r name; do
      listed=$((listed + 1))
      size=${name##*_}
      if ((size & (size - 1))) || [[ ! -e "$src/$dir/$name.c" ]]; then
        odd=$((odd + 1))
      fi
    done < <(grep -Eo 'codelet_[A-Za-z0-9]+_[0-9]+\)' "$src/$codlist" |
      sed -E 's/^codelet_//; s/\)$//' | sort -u)
    if ((count == 0 || listed == 0 || odd > 0)); then
      echo "FFTW's codelets in $dir are not laid out as expected" >&2
      return 1
    fi
  done
}

for lib in "${needed[@]}"; do
  case "$lib" in
    libpng1.6)
      src=$(fetch_source libpng1.6)
      cross_build "$src" libpng -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF \
        -DPNG_TESTS=OFF -Dld-version-script=OFF
      # Linked as -lpng.
      [[ -e "$prefix/lib/libpng.a" ]] || cp "$prefix/lib/libpng16.a" "$prefix/lib/libpng.a"
      ;;
    libjpeg-turbo)
      # The library alone, without its command-line tools. The plug-in's pictures are PNG and
      # SVG: no JPEG is ever decoded, so the code need not be fast either.
      src=$(fetch_source libjpeg-turbo)
      cross_build "$src" libjpeg --only jpeg-static -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
        -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF "-DCMAKE_C_FLAGS_RELEASE=-O1 -DNDEBUG"
      mkdir -p "$prefix/include" "$prefix/lib"
      cp "$work/build-libjpeg/libjpeg.a" "$prefix/lib/"
      cp "$work/build-libjpeg/jconfig.h" "$src/jerror.h" "$src/jmorecfg.h" "$src/jpeglib.h" \
        "$prefix/include/"
      # JUCE compiles its JPEG code with JPEG_INTERNALS, which needs the internal header. It
      # includes libjpeg inside a namespace of its own and names the boolean type there; once
      # windows.h (rpcndr.h) has declared boolean globally, the guard would leave it out.
      cp "$src/jpegint.h" "$prefix/include/"
      sed -i 's/^#ifndef __RPCNDR_H__.*$/#if 1/' "$prefix/include/jconfig.h"
      if grep -q '__RPCNDR_H__' "$prefix/include/jconfig.h"; then
        echo "jconfig.h: the boolean guard was not found where expected" >&2
        exit 1
      fi
      ;;
    fftw3)
      # SSE2 only: GCC cannot keep the stack 32-byte aligned for AVX spills on Win64. MinGW
      # has no aligned malloc that FFTW knows, so it aligns its buffers itself.
      src=$(fetch_source fftw3)
      drop_backward_codelets "$src"
      drop_codelets_of_other_sizes "$src"
      cross_build "$src" fftw3f -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTS=OFF -DENABLE_FLOAT=ON \
        -DENABLE_SSE=ON -DENABLE_SSE2=ON -DENABLE_THREADS=OFF -DDISABLE_FORTRAN=ON \
        -DCMAKE_C_FLAGS=-DWITH_OUR_MALLOC
      ;;
    googletest)
      # The Windows host tests use GoogleTest alone (no GoogleMock). A test framework need not
      # be fast, so it compiles at -O1.
      cross_build /usr/src/googletest googletest -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON \
        "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -DNDEBUG"
      ;;
  esac
  touch "${stamps[$lib]}"
  echo "Built $lib ($SECONDS s)"
done
