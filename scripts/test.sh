#!/usr/bin/env bash
# Installs what is missing, builds the bundle, the tests and the benchmarks in Release, builds the
# tests once more in Debug under AddressSanitizer and UndefinedBehaviorSanitizer and the tests of
# concurrent code under ThreadSanitizer, cross-builds the Windows bundle and its host-level tests,
# and runs every test of these builds in one CTest run, the Windows ones under Wine (registered by
# the Release build). OSTRIVO_SKIP_WINDOWS=1 leaves the Windows build out, for quicker local runs.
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

# The Release build's host tests also load the sanitized Debug bundle that the asan build makes.
cmake --preset release -DOSTRIVO_WINDOWS_BUILD_DIR="$windows_build" \
  -DOSTRIVO_SANITIZED_BUNDLE="$PWD/build/asan/Ostrivo_artefacts/Debug/VST3/Ostrivo.vst3"
cmake --build --preset release -j "$jobs"

cmake --preset asan
cmake --build --preset asan -j "$jobs"

# The tests where threads meet (analyzer workers, updaters, the engine under automation), once
# more under ThreadSanitizer.
cmake --preset tsan
cmake --build --preset tsan -j "$jobs"

# One CTest run over the three builds, so that the output ends with a single summary.
mkdir -p build/all
cat > build/all/CTestTestfile.cmake <<EOT
subdirs("$PWD/build/release")
subdirs("$PWD/build/asan")
subdirs("$PWD/build/tsan")
EOT

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
# One virtual display for the whole run (the GUI tests open windows; the Windows tests under Wine
# start displays of their own). One test more than there are cores: a test that waits for its
# window, a timer or Wine leaves a core to the next.
xvfb-run -a -s "-screen 0 2560x1600x24" ctest --test-dir build/all -j "$((jobs + 1))" \
  --output-on-failure
