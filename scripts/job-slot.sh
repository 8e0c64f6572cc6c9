#!/usr/bin/env bash
# Runs a compiler or a linker (the rest of the command line) in one of the slots that builds running
# side by side share. With OSTRIVO_JOB_SLOTS="<folder>:<count>" set, it waits until it can lock one
# of the count slot files in that folder and runs the command with the lock held (the lock goes
# with the command's end); without it, it runs the command at once. scripts/test.sh sets it so that
# the Windows build and the Linux builds beside it run together no more compilers than there are
# cores: two compilers on one core share its caches and do the same work about 15 % slower.
slots=${OSTRIVO_JOB_SLOTS:-}
if [[ -z "$slots" ]]; then
  exec "$@"
fi
folder=${slots%:*}
count=${slots##*:}
while :; do
  for ((i = 0; i < count; ++i)); do
    exec {fd}>>"$folder/slot-$i"
    if flock -n "$fd"; then
      exec "$@"
    fi
    exec {fd}>&-
  done
  sleep 0.1
done
