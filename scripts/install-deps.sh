#!/usr/bin/env bash
# Installs every Debian package the project needs, from the lists in
# scripts/deps/*.txt (one package a line, '#' starts a comment), then the
# npm packages of package.json when there is one. Needs root or sudo.
set -euo pipefail
cd "$(dirname "$0")/.."

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

packages=$(sed -e 's/#.*//' scripts/deps/*.txt | tr -s ' \t' '\n' | sed '/^$/d' | sort -u)
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $packages

# A plain Debian 12 has no Node.js; images that ship their own node (with
# npm) must keep it, since Debian's npm package conflicts with it.
if [ -f package.json ] && ! command -v npm >/dev/null; then
  $SUDO apt-get install -y -qq --no-install-recommends nodejs npm
fi

if [ -f package.json ]; then
  if [ -f package-lock.json ]; then npm ci --no-audit --no-fund; else npm install --no-audit --no-fund; fi
fi
