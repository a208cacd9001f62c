#!/usr/bin/env bash
# Fresh Debian 12 machine: install the packages, then build every deliverable.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"
