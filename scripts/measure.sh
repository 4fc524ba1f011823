#!/usr/bin/env bash
# Speed and memory of the whole process tree (the program and its web
# processes) under Xvfb, side by side with oneko measured the same way: CPU
# with the duck asleep and while it chases a moving pointer, PSS, and the
# time from start to the first painted frame. 60 s per phase; --short for
# 5 s phases (the test command's run). Reports only: nothing here fails on a
# figure.
set -euo pipefail
cd "$(dirname "$0")/.."
exec build/dev/tests/linux/linux_desktop_tool measure build/dev/src/app/lumbo "$@"
