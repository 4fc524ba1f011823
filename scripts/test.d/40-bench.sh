#!/usr/bin/env bash
# The duck step benchmark in a short mode, from the dev build: nanoseconds
# per step in each mode, and a failure if a step or a message allocates.
set -euo pipefail
cd "$(dirname "$0")/../.."

cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)" --target sim_step_bench
build/dev/bench/sim_step_bench --benchmark_min_time=0.05
