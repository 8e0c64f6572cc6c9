#!/usr/bin/env bash
# Installs what is missing, builds the bundle, the tests and the benchmarks in Release, builds the
# tests once more in Debug under AddressSanitizer and UndefinedBehaviorSanitizer, and runs every
# test of both builds in one CTest run. The output ends with CTest's summary; the exit status is
# CTest's.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
export CCACHE_BASEDIR="$PWD"
jobs=$(nproc)

cmake --preset release
cmake --build --preset release -j "$jobs"

cmake --preset asan
cmake --build --preset asan -j "$jobs"

# One CTest run over both builds, so that the output ends with a single summary.
mkdir -p build/all
cat > build/all/CTestTestfile.cmake <<EOT
subdirs("$PWD/build/release")
subdirs("$PWD/build/asan")
EOT

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir build/all -j "$jobs" --output-on-failure
