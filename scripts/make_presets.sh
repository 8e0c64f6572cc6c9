#!/usr/bin/env bash
# Regenerates the factory presets in assets/presets from scripts/presets/FactoryPresets.cpp.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target ostrivo_make_presets
build/release/scripts/presets/ostrivo_make_presets assets
