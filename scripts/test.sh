#!/usr/bin/env bash
# Installs what is missing, builds the bundle, the tests and the benchmarks, and runs every test.
# It also cross-builds the Windows bundle and its host-level tests, which the same CTest run runs
# under Wine; OSTRIVO_SKIP_WINDOWS=1 leaves the Windows build out (quicker local runs).
# The output ends with CTest's summary; the exit status is CTest's.
set -euo pipefail
cd "$(dirname "$0")/.."

export CCACHE_BASEDIR="$PWD"
jobs=$(nproc)

windows_build=""
if [[ "${OSTRIVO_SKIP_WINDOWS:-0}" == 1 ]]; then
  bash scripts/setup.sh
else
  bash scripts/setup.sh --windows
  cmake --preset windows
  cmake --build --preset windows -j "$jobs"
  windows_build="$PWD/build/windows"
fi

cmake --preset release -DOSTRIVO_WINDOWS_BUILD_DIR="$windows_build"
cmake --build --preset release -j "$jobs"

ctest --preset release -j "$jobs"
