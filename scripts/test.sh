#!/usr/bin/env bash
# Installs what is missing, builds the bundle, the tests and the benchmarks in Release, builds the
# tests once more in Debug under AddressSanitizer and UndefinedBehaviorSanitizer and the tests of
# concurrent code under ThreadSanitizer, cross-builds the Windows bundle and its host-level tests,
# and runs every test of these builds in one CTest run, the Windows ones under Wine (registered by
# the Release build). OSTRIVO_SKIP_WINDOWS=1 leaves the Windows build out, for quicker local runs.
# The output ends with CTest's summary; the exit status is CTest's, or 1 when a test left a process
# running (listed after the summary).
set -euo pipefail
cd "$(dirname "$0")/.."

export CCACHE_BASEDIR="$PWD"
jobs=$(nproc)

# Each phase's wall time and CPU time (user and system time of the processes it ran), listed before
# the test run, so that a slow run shows where its time went. A phase run in the background writes
# its line to a file that the list takes in.
mkdir -p build
phase_file="$PWD/build/phase-times.txt"
: >"$phase_file"
run_start=$EPOCHREALTIME
phase() { # name command...
  local name=$1 start=$EPOCHREALTIME status=0
  shift
  # In a subshell, whose "times" counts only the processes it ran (not a background build that
  # this shell reaps meanwhile).
  (
    status=0
    "$@" || status=$?
    times >"$phase_file.cpu.$$"
    exit "$status"
  ) || status=$?
  local user system
  { read -r _ _ && read -r user system; } <"$phase_file.cpu.$$"
  awk -v name="$name" -v now="$EPOCHREALTIME" -v start="$start" -v t0="$run_start" \
    -v u="$user" -v s="$system" 'BEGIN {
      split(u, a, /[ms]/); split(s, b, /[ms]/)
      printf "%-34s %6.0f s wall %6.0f s CPU  (from %4.0f s)\n", name, now - start,
        a[1] * 60 + a[2] + b[1] * 60 + b[2], start - t0 }' >>"$phase_file"
  return "$status"
}
export -f phase
export phase_file run_start

# The Windows build (its MinGW libraries, its configuration, its compilation) runs beside the Linux
# builds, at a lower priority: each of them leaves cores idle at times (configuring, linking, the
# last long units), which the other fills. Its output goes to a log, shown when it fails.
windows_pid=""
trap 'if [[ -n "$windows_pid" ]]; then kill -- "-$windows_pid" 2>/dev/null || true; fi' EXIT
if [[ "${OSTRIVO_SKIP_WINDOWS:-0}" == 1 ]]; then
  phase "setup" bash scripts/setup.sh
else
  phase "setup" bash scripts/setup.sh --windows-packages
  echo "Building the Windows bundle beside the Linux builds (build/windows-build.log)"
  setsid nice -n 10 bash -c 'phase "windows: MinGW libraries" bash scripts/setup-windows-libs.sh &&
    phase "windows: configure" cmake --preset windows &&
    phase "windows: build" cmake --build --preset windows -j "$1"' \
    windows-build "$jobs" >build/windows-build.log 2>&1 &
  windows_pid=$!
fi

# The Release build's host tests also load the sanitized Debug bundle that the asan build makes
# (and the Windows build's, registered once that build is done).
phase "release: configure" cmake --preset release -DOSTRIVO_WINDOWS_BUILD_DIR="" \
  -DOSTRIVO_SANITIZED_BUNDLE="$PWD/build/asan/Ostrivo_artefacts/Debug/VST3/Ostrivo.vst3"
phase "release: build" cmake --build --preset release -j "$jobs"

phase "asan: configure" cmake --preset asan
phase "asan: build" cmake --build --preset asan -j "$jobs"

# The tests where threads meet (analyzer workers, updaters, the engine under automation), once
# more under ThreadSanitizer.
phase "tsan: configure" cmake --preset tsan
phase "tsan: build" cmake --build --preset tsan -j "$jobs"

if [[ -n "$windows_pid" ]]; then
  wait_start=$EPOCHREALTIME
  if ! wait "$windows_pid"; then
    windows_pid=""
    tail -n 60 build/windows-build.log >&2
    echo "The Windows build failed (build/windows-build.log)" >&2
    exit 1
  fi
  windows_pid=""
  awk -v now="$EPOCHREALTIME" -v start="$wait_start" -v t0="$run_start" 'BEGIN {
    printf "%-34s %6.0f s wall            (from %4.0f s)\n", "waiting for the Windows build",
      now - start, start - t0 }' >>"$phase_file"
  phase "release: register Windows tests" \
    cmake --preset release -DOSTRIVO_WINDOWS_BUILD_DIR="$PWD/build/windows" >/dev/null
fi

echo "Phase times (wall, CPU time of the phase's processes, start after the script's):"
cat "$phase_file"
awk -v now="$EPOCHREALTIME" -v t0="$run_start" 'BEGIN { printf "Before the tests: %.0f s\n", now - t0 }'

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
# Tests leave no process running. Every process the test run starts carries this mark in its
# environment (the script's own later commands do not); one still there once CTest is done, after a
# few seconds for those on their way out, is listed, ended and fails the run.
run_mark="$$-$EPOCHREALTIME"
marked_processes() {
  local dir entries entry
  for dir in /proc/[0-9]*; do
    { mapfile -d '' entries <"$dir/environ"; } 2>/dev/null || continue
    for entry in "${entries[@]}"; do
      if [[ "$entry" == "OSTRIVO_TEST_RUN=$run_mark" ]]; then
        echo "${dir#/proc/}"
        break
      fi
    done
  done
}

# One virtual display for the whole run (the GUI tests open windows; the Windows tests under Wine
# start displays of their own). One test more than there are cores: a test that waits for its
# window, a timer or Wine leaves a core to the next.
status=0
OSTRIVO_TEST_RUN="$run_mark" xvfb-run -a -s "-screen 0 2560x1600x24" \
  ctest --test-dir build/all -j "$((jobs + 1))" --output-on-failure || status=$?

left=""
for _ in $(seq 50); do
  left=$(marked_processes)
  [[ -z "$left" ]] && break
  sleep 0.2
done
if [[ -n "$left" ]]; then
  echo "The tests left these processes running (now ended):" >&2
  # shellcheck disable=SC2086 # one process id a word
  ps -o pid=,ppid=,etime=,args= -p "$(echo $left | tr ' ' ',')" >&2 || true
  # shellcheck disable=SC2086
  kill $left 2>/dev/null || true
  exit 1
fi
exit "$status"
