#!/usr/bin/env bash
# Builds the debug tree and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${TVRN_JOBS:-$(nproc)}
cmake --preset dev
cmake --build --preset dev -j "$jobs"
ctest --preset dev -j "$jobs"
