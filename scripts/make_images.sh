#!/usr/bin/env bash
# Redraws the images in assets/images with scripts/images (a small tool on JUCE's graphics).
# Given a folder, it also writes a contact sheet and mock editors there for a person to look at:
#   scripts/make_images.sh build/release/screenshots
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target ostrivo_make_images
rm -f assets/images/*.png assets/images/*.svg
build/release/scripts/images/ostrivo_make_images assets "$@"
