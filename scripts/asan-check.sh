#!/usr/bin/env bash
# The extension module and tvrn-host built with AddressSanitizer (the asan preset), then the module
# check: the module loaded by the host, every action run, shut down and unloaded, with no memory
# error, leak or JUCE assertion (scripts/module-check.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${TVRN_JOBS:-$(nproc)}
cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan
