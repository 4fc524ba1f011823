#!/usr/bin/env bash
# The real program on an Xvfb of its own: screenshots of the duck and settings
# windows into tests/out, then the speed and memory figures in a short run.
# (The backend's tests themselves run in the dev build's ctest, label linux.)
set -euo pipefail
cd "$(dirname "$0")/../.."

program=build/dev/src/app/lumbo
if [ ! -x "$program" ]; then
  echo "50-linux: the program is not built; nothing to run"
  exit 0
fi
build/dev/tests/linux/linux_desktop_tool screenshots "$program" tests/out
scripts/measure.sh --short
