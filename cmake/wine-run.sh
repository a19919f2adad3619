#!/bin/bash
# Emulator for cross-compiled executables: runs one Windows program under Wine in the
# shared test environment (virtual display, private prefix, persistent wineserver).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
eval "$("$here/../scripts/wine-env.sh" ensure)"
exec wine "$@"
