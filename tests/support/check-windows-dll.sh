#!/bin/sh
# Checks the Windows plug-in DLL as built, from its PE headers:
#   check-windows-dll.sh exports DLL   exports exactly the VST3 module entry points
#                                      GetPluginFactory, InitDll and ExitDll;
#   check-windows-dll.sh imports DLL   imports only Windows system DLLs (those Wine provides), so
#                                      that it needs no MinGW runtime or other library beside it.
set -eu
what=$1
dll=$2
objdump=x86_64-w64-mingw32-objdump
wine_dlls=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows

headers=$("$objdump" -p "$dll")

case "$what" in
  exports)
    actual=$(printf '%s\n' "$headers" |
      sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/s/^[[:space:]]*\[ *[0-9]*\] //p' | sort)
    expected=$(printf '%s\n' ExitDll GetPluginFactory InitDll)
    if [ "$actual" != "$expected" ]; then
      printf 'Exported names:\n%s\nExpected exactly:\n%s\n' "$actual" "$expected" >&2
      exit 1
    fi
    ;;
  imports)
    imports=$(printf '%s\n' "$headers" | sed -n 's/^[[:space:]]*DLL Name: //p')
    [ -n "$imports" ] || { echo "No imports found in $dll" >&2; exit 1; }
    status=0
    for name in $imports; do
      lower=$(printf '%s' "$name" | tr '[:upper:]' '[:lower:]')
      if [ ! -e "$wine_dlls/$lower" ]; then
        echo "Imports $name, which is not a Windows system DLL" >&2
        status=1
      fi
    done
    exit $status
    ;;
  *)
    echo "usage: $0 exports|imports DLL" >&2
    exit 2
    ;;
esac
