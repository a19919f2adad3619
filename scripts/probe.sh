#!/bin/bash
# The whole-program figures of Pulsello under Wine (bench/probe/RESULTS.md says what each one
# means): builds Pulsello.exe, the stand-in host and the probe's two programs with the windows
# preset, runs the probe in a Wine state of its own (virtual display, prefix, wineserver) and
# prints one table: tap latency against its floor, start-up and peak working set against a
# minimal one-window program, then the executable's size, the DLLs it imports and those it
# loads itself from the system folder.
#
#   scripts/probe.sh [--one-processor] [--quick] [--starts N] [--taps N]
#
# The other arguments go to the probe. --one-processor runs the whole Wine state (X server,
# wineserver, every Windows process) and the probe on one processor: on a virtual machine a
# window-server request that wakes another processor costs about 0.1 ms against a few
# microseconds on the same one (bench/probe/RESULTS.md), and that cost, not the programs, then
# decides the start-up figures.
#
# PULSELLO_PROBE_BUILD   the windows build folder to use (default: build/windows)
# PULSELLO_WINE_STATE    the Wine state folder (default: build/probe-wine); stopped at the end
# PULSELLO_JOBS          parallel build jobs (default: the number of processors)
#
# The figures are reported, never judged by a test; the exit code is not 0 only when a figure
# could not be measured at all.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"

say() { echo "probe: $*" >&2; }

command_line="$*"
pin=()
args=()
for arg in "$@"; do
    if [[ $arg == --one-processor ]]; then
        # The first processor this script may use; taskset comes with util-linux.
        cpu=$(python3 -c 'import os; print(min(os.sched_getaffinity(0)))')
        pin=(taskset -c "$cpu")
    else
        args+=("$arg")
    fi
done
set -- "${args[@]+"${args[@]}"}"

scripts/install-deps.sh

build=${PULSELLO_PROBE_BUILD:-$repo/build/windows}
jobs=${PULSELLO_JOBS:-$(nproc)}
cmake -S "$repo" -B "$build" --preset windows >/dev/null
cmake --build "$build" --target Pulsello ombrivela_good minimal_window minimal_sound \
    pulsello_probe -j "$jobs" >/dev/null
bin=$build/bin
exe=$bin/Pulsello.exe

# On a shared machine other work takes the processors in bursts, and a start that does more
# work stretches more: run the Wine state and the probe at a raised priority when allowed (as
# root), so that what is measured is the programs rather than the neighbours. The wineserver and
# the X server inherit it only when this starts them, which it does for its own default state.
nice=()
if [[ $(id -u) -eq 0 ]]; then
    nice=(nice -n -10)
fi
export PULSELLO_WINE_STATE=${PULSELLO_WINE_STATE:-$repo/build/probe-wine}
# A fresh X server and wineserver every run: a state left running keeps the processors it was
# started with.
scripts/wine-env.sh stop
eval "$("${nice[@]}" "${pin[@]}" scripts/wine-env.sh ensure)"
trap 'scripts/wine-env.sh stop' EXIT
trap 'exit 130' INT TERM

# The virtual display has no window manager, so Wine is told not to wait for one: with managed
# windows, hiding a window that is shown (the keypad hides the application's own window as it
# shows itself) waits 2 s for a window-manager reply that never comes (Wine's
# wait_for_withdrawn_state), which would be measured as part of the keypad's start.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1

# QueryPerformanceCounter under Wine against the Linux clocks: the probe prints readings one by
# one and each is stamped here as it arrives, so a common clock shows as a small, steady lag
# (the pipe), another clock as an offset.
clock_check() {
    python3 - "$bin/pulsello_probe.exe" "${pin[@]}" <<'EOF'
import statistics, subprocess, sys, time
reader = subprocess.Popen(sys.argv[2:] + ["wine", sys.argv[1], "--clock", "60"], stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
lags = {"CLOCK_MONOTONIC": [], "CLOCK_MONOTONIC_RAW": []}
while True:
    line = reader.stdout.readline()
    if not line:
        break
    mono = time.clock_gettime_ns(time.CLOCK_MONOTONIC) // 1000
    raw = time.clock_gettime_ns(time.CLOCK_MONOTONIC_RAW) // 1000
    qpc = int(line.split()[1])
    lags["CLOCK_MONOTONIC"].append(mono - qpc)
    lags["CLOCK_MONOTONIC_RAW"].append(raw - qpc)
reader.wait()
for name, values in lags.items():
    if values:
        print(f"  Linux {name} minus QPC, read just after: min {min(values)} us, "
              f"median {statistics.median(values):.0f} us, max {max(values)} us "
              f"({len(values)} readings)")
EOF
}

say "Wine's QueryPerformanceCounter against the Linux clocks"
clocks=$(clock_check)

say "running the probe (Wine state $PULSELLO_WINE_STATE, display $DISPLAY)"
samples=$build/probe-samples.csv
status=0
# Without a sound card, Wine's ALSA driver complains on stderr whenever the keypad clicks.
table=$(cd "$bin" && "${nice[@]}" "${pin[@]}" wine pulsello_probe.exe --samples "$(winepath -w "$samples")" "$@" \
    2> >(grep -v '^ALSA lib' >&2)) || status=$?

# Size and imports, read from the file itself. A DLL counts as a system DLL when the Wine
# prefix's system32 folder has it: the MinGW run-time DLLs (libstdc++, libgcc_s, libwinpthread)
# are not there, so a dynamic run-time shows up as "NOT A SYSTEM DLL".
size=$(stat -c %s "$exe")
stripped=$(mktemp)
x86_64-w64-mingw32-strip -o "$stripped" "$exe"
stripped_size=$(stat -c %s "$stripped")
rm -f "$stripped"
system32=$WINEPREFIX/drive_c/windows/system32
imports=()
foreign=0
while read -r dll; do
    if [[ -n $(find "$system32" -maxdepth 1 -iname "$dll" -print -quit) ]]; then
        imports+=("$dll")
    else
        imports+=("$dll (NOT A SYSTEM DLL)")
        foreign=1
    fi
done < <(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
# The DLLs the program loads itself, by name, from the system folder rather than importing
# them (an import is looked for in the program's folder first): the names in its text that are
# not imports.
loaded=$(x86_64-w64-mingw32-strings -n 5 "$exe" | grep -ixE '[a-z0-9_]+\.dll' | sort -fu |
    grep -vixF -f <(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p') |
    paste -sd, - | sed 's/,/, /g')
limit=$((3 * 1024 * 1024 / 2))

echo "$table"
printf '%-30s %-16s %-22s %-16s %s\n' "executable size" \
    "$(awk -v b="$size" 'BEGIN { printf "%.2f MiB", b / 1048576 }')" "limit 1.50 MiB" \
    "$size bytes" "<= 1.5 MiB: $([[ $size -le $limit ]] && echo met || echo MISSED)"
printf '%-30s %-16s %-22s %-16s %s\n' "  stripped (-s)" \
    "$(awk -v b="$stripped_size" 'BEGIN { printf "%.2f MiB", b / 1048576 }')" "" \
    "$stripped_size bytes" ""
printf '%-30s %s\n' "imported DLLs (${#imports[@]})" "$(IFS=,; echo "${imports[*]}" | sed 's/,/, /g')"
printf '%-30s %s\n' "" "system DLLs only: $([[ $foreign -eq 0 ]] && echo met || echo MISSED)"
printf '%-30s %s\n' "loaded from the system folder" "${loaded:-none}"
echo
if [[ ${#pin[@]} -gt 0 ]]; then
    echo "Wine state and probe on processor $cpu only (--one-processor)"
else
    echo "Wine state and probe on every processor: $(nproc)"
fi
echo "Wine: $(wine --version 2>/dev/null); clocks:"
echo "$clocks"
echo "samples: $samples"
echo "command: scripts/probe.sh $command_line"
exit $status
