#!/bin/bash
# Builds everything from scratch and runs every test: the native core tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, the Windows tests and the end-to-end
# tests under Wine on a virtual X display, and a short smoke of every fuzz target.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"

scripts/install-deps.sh

jobs=$(nproc)

cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
# The package as an administrator gets it (build/package/Pulsello.msi); the e2e tests build
# and install their own.
scripts/package.sh
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs"

eval "$(scripts/wine-env.sh ensure)"
trap 'scripts/wine-env.sh stop' EXIT

status=0
ctest --preset native -j "$jobs" || status=1
ctest --preset windows -j "$jobs" || status=1
# A short smoke of every fuzz target; the long runs are done by hand (scripts/fuzz.sh 600).
scripts/fuzz.sh "${PULSELLO_FUZZ_SECONDS:-30}" || status=1
exit $status
