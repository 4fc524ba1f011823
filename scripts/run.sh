#!/usr/bin/env bash
# Installs what building and running the program needs, builds the program
# alone (no tests, no benchmarks) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${LUMBO_SKIP_INSTALL:-}" != "1" ]; then scripts/install-deps.sh program; fi
cmake --preset app >/dev/null
cmake --build --preset app -j "$(nproc)"
exec build/app/src/app/lumbo
