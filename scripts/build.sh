#!/usr/bin/env bash
# Installs what is missing, builds the Ostrivo VST3 bundle in Release and installs it to ~/.vst3.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
export CCACHE_BASEDIR="$PWD"
cmake --preset bundle
cmake --build --preset bundle --target Ostrivo_VST3

bundle=build/bundle/Ostrivo_artefacts/Release/VST3/Ostrivo.vst3
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Ostrivo.vst3"
cp -r "$bundle" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/Ostrivo.vst3"
