#!/usr/bin/env bash
# Installs what is needed, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${LUMBO_SKIP_INSTALL:-}" != "1" ]; then scripts/install-deps.sh; fi
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)"
if [ -x build/dev/src/app/lumbo ]; then
  exec build/dev/src/app/lumbo
fi
echo "lumbo: the desktop program is not built yet; the libraries and tests are." >&2
