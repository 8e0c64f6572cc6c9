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

# The Windows build (its MinGW libraries, its configuration, its compilation) runs beside the Linux
# builds, at a lower priority: each of them leaves cores idle at times (configuring, linking, the
# last long units), which the other fills. Its output goes to a log, shown when it fails.
windows_pid=""
trap 'if [[ -n "$windows_pid" ]]; then kill -- "-$windows_pid" 2>/dev/null || true; fi' EXIT
if [[ "${OSTRIVO_SKIP_WINDOWS:-0}" == 1 ]]; then
  bash scripts/setup.sh
else
  bash scripts/setup.sh --windows-packages
  mkdir -p build
  echo "Building the Windows bundle beside the Linux builds (build/windows-build.log)"
  setsid nice -n 10 bash -c 'bash scripts/setup-windows-libs.sh &&
    cmake --preset windows && cmake --build --preset windows -j "$1"' \
    windows-build "$(((jobs + 1) / 2 + 1))" >build/windows-build.log 2>&1 &
  windows_pid=$!
fi

# The Release build's host tests also load the sanitized Debug bundle that the asan build makes
# (and the Windows build's, registered once that build is done).
cmake --preset release -DOSTRIVO_WINDOWS_BUILD_DIR="" \
  -DOSTRIVO_SANITIZED_BUNDLE="$PWD/build/asan/Ostrivo_artefacts/Debug/VST3/Ostrivo.vst3"
cmake --build --preset release -j "$jobs"

cmake --preset asan
cmake --build --preset asan -j "$jobs"

# The tests where threads meet (analyzer workers, updaters, the engine under automation), once
# more under ThreadSanitizer.
cmake --preset tsan
cmake --build --preset tsan -j "$jobs"

if [[ -n "$windows_pid" ]]; then
  if ! wait "$windows_pid"; then
    windows_pid=""
    tail -n 60 build/windows-build.log >&2
    echo "The Windows build failed (build/windows-build.log)" >&2
    exit 1
  fi
  windows_pid=""
  cmake --preset release -DOSTRIVO_WINDOWS_BUILD_DIR="$PWD/build/windows" >/dev/null
fi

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
