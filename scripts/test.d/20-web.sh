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
  # The built output (hashed names, rewritten references) is what the
  # program embeds: test that when the dev build has made it.
  if [ -z "${LUMBO_WEB_ROOT:-}" ] && [ -f build/dev/dist/index.html ]; then
    export LUMBO_WEB_ROOT="$PWD/build/dev/dist"
  fi
  echo "--- web: browser tests (${LUMBO_WEB_ROOT:-web/})"
  # Each file starts its own chromium: two at a time fit a two-core machine.
  node --test --test-concurrency=2 "${browser[@]}"
fi

echo "--- web: benchmark (short)"
node bench/web/compose.bench.mjs --short
