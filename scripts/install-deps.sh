#!/usr/bin/env bash
# Installs the Debian packages of scripts/deps (one package a line, '#'
# starts a comment). "program": what building and running the program needs
# (program.txt). "tests": that, what the tests need (tests.txt) and the npm
# packages of package.json. Needs root or sudo.
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
  program) lists=(scripts/deps/program.txt) ;;
  tests) lists=(scripts/deps/program.txt scripts/deps/tests.txt) ;;
  *) echo "usage: $0 program|tests" >&2; exit 2 ;;
esac

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

packages=$(sed -e 's/#.*//' "${lists[@]}" | tr -s ' \t' '\n' | sed '/^$/d' | sort -u)
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $packages

if [ "$1" != tests ]; then exit 0; fi

# A plain Debian 12 has no Node.js; images that ship their own node (with
# npm) must keep it, since Debian's npm package conflicts with it.
if [ -f package.json ] && ! command -v npm >/dev/null; then
  $SUDO apt-get install -y -qq --no-install-recommends nodejs npm
fi

if [ -f package.json ]; then
  if [ -f package-lock.json ]; then npm ci --no-audit --no-fund; else npm install --no-audit --no-fund; fi
fi
