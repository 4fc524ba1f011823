#!/usr/bin/env bash
# The pages: pure modules under node's test runner, the pages themselves in
# Debian's chromium against a fake bridge, then the composer benchmark in a
# short mode (it reports, it never fails the suite on speed).
set -euo pipefail
cd "$(dirname "$0")/../.."
shopt -s nullglob

unit=(tests/web/unit/*.test.mjs)
browser=(tests/web/browser/*.test.mjs)

echo "--- web: unit tests"
node --test "${unit[@]}"

if [ ${#browser[@]} -gt 0 ]; then
  echo "--- web: browser tests"
  # Each file starts its own chromium: two at a time fit a two-core machine.
  node --test --test-concurrency=2 "${browser[@]}"
fi

echo "--- web: benchmark (short)"
node bench/web/compose.bench.mjs --short
