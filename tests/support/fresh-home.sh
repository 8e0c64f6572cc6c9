#!/bin/sh
# Runs a test command with HOME and XDG_CONFIG_HOME in a fresh temporary folder, so that no test
# reads or writes the real home and no test sees what another one left behind.
set -eu
dir=$(mktemp -d "${TMPDIR:-/tmp}/ostrivo-test.XXXXXX")
trap 'rm -rf "$dir" 2>/dev/null || true' EXIT INT TERM
mkdir -p "$dir/config"
export HOME="$dir"
export XDG_CONFIG_HOME="$dir/config"
"$@"
