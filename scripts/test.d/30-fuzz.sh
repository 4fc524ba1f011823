#!/usr/bin/env bash
# Fuzzes the settings-file reader for about a minute, starting from a copy
# of the seed corpus (the corpus in the repo stays as it is). A crashing
# input is kept under build/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/../.."

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target config_fuzz

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r tests/fuzz/corpus/config "$work/corpus"
mkdir -p build/fuzz/artifacts

build/fuzz/tests/fuzz/config_fuzz \
  -max_total_time="${LUMBO_FUZZ_SECONDS:-60}" -timeout=10 -max_len=4096 \
  -dict=tests/fuzz/config.dict -artifact_prefix=build/fuzz/artifacts/ \
  -print_final_stats=1 "$work/corpus"
