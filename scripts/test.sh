#!/usr/bin/env bash
# Installs what is needed, builds every variant and runs every test:
# the dev build (with the Linux backend), ASan+UBSan, TSan, then the
# extra suites in scripts/test.d (pages, fuzzing, benchmarks in a short
# mode, the install step, backend under Xvfb), in name order.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${LUMBO_SKIP_INSTALL:-}" != "1" ]; then scripts/install-deps.sh tests; fi

jobs=$(nproc)
for preset in dev asan tsan; do
  echo "=== build: $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "=== tests: $preset"
  ctest --preset "$preset" -j "$jobs"
done

for suite in scripts/test.d/*.sh; do
  [ -e "$suite" ] || continue
  echo "=== suite: $suite"
  bash "$suite"
done
echo "=== all tests passed"
