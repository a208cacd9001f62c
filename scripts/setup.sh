#!/usr/bin/env bash
# Fresh Debian 12 machine: install the packages, build every deliverable (release), then run the
# main job: the extension inside the simulated REAPER on the demo project (scripts/run-demo.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${TVRN_JOBS:-$(nproc)}
scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$jobs"
scripts/run-demo.sh
