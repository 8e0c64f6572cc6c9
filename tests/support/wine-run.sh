#!/usr/bin/env bash
# Runs a Windows test executable under Wine, each run in a Wine prefix and a HOME of its own, on a
# virtual X display of its own (xvfb-run):
#
#   wine-run.sh TEMPLATE_PREFIX PROGRAM.exe [ARGUMENTS...]
#
# The template prefix is made once (wineboot takes several seconds) and then copied for each run
# as a tree of hard links, which takes milliseconds; only the registry files, which Wine rewrites
# in place, are real copies. A run otherwise only adds files, so no run changes the template or
# sees another's files. The program's output reaches the caller with Unix line ends.
set -euo pipefail

template=$1
shift

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
export WINEDEBUG=-all

# Make the template once (again after a Wine upgrade); parallel runs wait for the first.
version=$("$wine" --version)
mkdir -p "$(dirname "$template")"
exec 9>"$template.lock"
flock 9
if [[ ! -d "$template" || "$(cat "$template.version" 2>/dev/null)" != "$version" ]]; then
  rm -rf "$template"
  staging="$template.new"
  rm -rf "$staging" "$staging.home"
  mkdir -p "$staging.home"
  HOME="$staging.home" WINEPREFIX="$staging" "$wine" wineboot -i >"$staging.log" 2>&1
  WINEPREFIX="$staging" "$wineserver" -w
  # Wine links the user's folders (Documents, Desktop, ...) to the HOME it was made in: make
  # them plain folders, so that a copy stays self-contained.
  find "$staging/drive_c/users" -type l -lname "$staging.home*" | while read -r link; do
    rm "$link"
    mkdir "$link"
  done
  rm -rf "$staging.home" "$staging.log"
  mv "$staging" "$template"
  echo "$version" >"$template.version"
fi
flock -u 9
exec 9>&-

run=$(mktemp -d "$(dirname "$template")/run.XXXXXX")
trap 'rm -rf "$run"' EXIT

cp -al "$template" "$run/prefix"
# The registry files are the ones Wine rewrites in place when they have other links.
cp --remove-destination "$template"/*.reg "$run/prefix/"
mkdir -p "$run/home/config"
export WINEPREFIX="$run/prefix" HOME="$run/home" XDG_CONFIG_HOME="$run/home/config"

# The prefix's Wine processes end before xvfb-run takes their display away.
xvfb-run -a -s "-screen 0 1280x1024x24" \
  sh -c 'server=$1; shift; "$@"; status=$?; "$server" -k; exit $status' \
  sh "$wineserver" "$wine" "$@" | tr -d '\r'
