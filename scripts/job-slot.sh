#!/usr/bin/env bash
# Runs a compiler or a linker (the rest of the command line) in one of the slots that builds running
# side by side share, as make's job server does: OSTRIVO_JOB_SLOTS names a FIFO that holds a byte
# for each free slot. It takes a byte (waiting, without using the processor, while there is none),
# runs the command and puts the byte back. Without it, it runs the command at once.
# scripts/test.sh sets it so that the Windows build and the Linux builds beside it run together no
# more compilers than there are cores: two compilers on one core share its caches and switch
# between their large working sets.
fifo=${OSTRIVO_JOB_SLOTS:-}
if [[ -z "$fifo" ]]; then
  exec "$@"
fi
exec {slots}<>"$fifo"
IFS= read -r -n 1 -u "$slots" slot
trap 'printf "%s" "$slot" >&"$slots"' EXIT
"$@" {slots}>&-
