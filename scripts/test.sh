#!/usr/bin/env bash
# Builds the debug tree and runs the whole test suite.
#
# The tests run in a private network namespace when this machine allows one (root, or unprivileged
# user namespaces): a running REAPER or another checkout's tests then never meet their fixed ports,
# and those ports are reserved there, so that no socket of a test that asks for any free port is given
# one of them (49171 lies in Linux's ephemeral range). Set TVRN_NO_NETNS=1 to run on the host's network.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${TVRN_JOBS:-$(nproc)}
cmake --preset dev
cmake --build --preset dev -j "$jobs"
fixedPorts=49171,9765,9766,6454
inNamespace='ip link set lo up && echo "$1" > /proc/sys/net/ipv4/ip_local_reserved_ports && shift && exec "$@"'
if [ -z "${TVRN_NO_NETNS:-}" ] && command -v ip > /dev/null && unshare -n true 2> /dev/null; then
  exec unshare -n bash -c "$inNamespace" bash "$fixedPorts" ctest --preset dev -j "$jobs"
fi
ctest --preset dev -j "$jobs"
