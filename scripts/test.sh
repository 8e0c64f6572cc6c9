#!/usr/bin/env bash
# Installs what is missing, builds the bundle, the tests and the benchmarks, and runs every test.
# The output ends with CTest's summary; the exit status is CTest's.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
export CCACHE_BASEDIR="$PWD"
jobs=$(nproc)

cmake --preset release
cmake --build --preset release -j "$jobs"

ctest --preset release -j "$jobs"
