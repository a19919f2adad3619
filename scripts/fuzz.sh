#!/bin/bash
# Builds the libFuzzer targets (clang, ASan + UBSan) and runs each for the given number of
# seconds (default 30). The committed seeds and every kept regression input are replayed
# first; new findings go to a scratch corpus under build/fuzz, never into the tree.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"
seconds=${1:-30}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target fuzzers

status=0
for fuzzer in build/fuzz/bin/fuzz_*; do
    name=${fuzzer##*/fuzz_}
    scratch=build/fuzz/scratch/$name
    mkdir -p "$scratch" "build/fuzz/artifacts/$name"
    dirs=("$scratch")
    [[ -d fuzz/corpus/$name ]] && dirs+=("fuzz/corpus/$name")
    [[ -d fuzz/regressions/$name ]] && dirs+=("fuzz/regressions/$name")
    echo "fuzz: $name for ${seconds}s"
    if ! "$fuzzer" -max_total_time="$seconds" -print_final_stats=0 \
        -artifact_prefix="build/fuzz/artifacts/$name/" "${dirs[@]}" \
        >"build/fuzz/$name.log" 2>&1; then
        echo "fuzz: $name FAILED, see build/fuzz/$name.log" >&2
        tail -n 30 "build/fuzz/$name.log" >&2
        status=1
    fi
done
exit $status
