#!/usr/bin/env bash
# Installs what is missing (the MinGW-w64 toolchain, Wine and the static MinGW libraries) and
# cross-builds the Windows x64 VST3 bundle in Release.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh --windows
export CCACHE_BASEDIR="$PWD"
cmake --preset windows
cmake --build --preset windows --target Ostrivo_VST3

echo "Built $PWD/build/windows/Ostrivo_artefacts/Release/VST3/Ostrivo.vst3"
