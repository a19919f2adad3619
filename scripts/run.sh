#!/bin/bash
# The demo: builds Pulsello.exe and the stand-in host, puts them side by side in build/demo/
# as a user installs them (the one executable in the folder of ombrivela.exe), and starts the
# host, then Pulsello, under Wine.
#
# With a usable X display ($DISPLAY), both run there until Pulsello is closed. Without one,
# they run on a virtual display; a screenshot is saved, its path printed, and everything is
# stopped again.
#
# PULSELLO_DPI=120|144|192 shows the keypad as on a screen at 125, 150 or 200 % (Wine's
# LogPixels in the demo's prefix; 96, the default, is 100 %).
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"

say() { echo "run: $*"; }

dpi=${PULSELLO_DPI:-96}
if ! [[ $dpi =~ ^[0-9]+$ ]] || ((dpi < 96 || dpi > 480)); then
    say "PULSELLO_DPI must be a screen DPI from 96 to 480, such as 120, 144 or 192" >&2
    exit 64
fi
# A design length in pixels at that DPI, rounded as the keypad rounds it.
scaled() { echo $((($1 * dpi + 48) / 96)); }

scripts/install-deps.sh

build=$repo/build/windows
# The configure step's report is noise here; its errors still reach stderr and stop the demo.
cmake --preset windows >/dev/null
cmake --build --preset windows --target Pulsello ombrivela -j "$(nproc)"

demo=$repo/build/demo
mkdir -p "$demo"
cp "$build/bin/Pulsello.exe" "$demo/Pulsello.exe"
cp "$build/bin/ombrivela.exe" "$demo/ombrivela.exe"
say "installed in $demo: Pulsello.exe beside ombrivela.exe"

# Waits up to $1 seconds for a visible X window whose WM_CLASS (Wine sets it to the
# executable's file name) matches $2; prints nothing.
wait_for_window() {
    local deadline=$((SECONDS + $1))
    while ((SECONDS < deadline)); do
        if xdotool search --onlyvisible --classname "$2" >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.2
    done
    return 1
}

pids=()
stop_programs() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    pids=()
}

start_host() {
    (cd "$demo" && exec wine ombrivela.exe >"$demo/ombrivela.log" 2>&1) &
    pids+=($!)
    if ! wait_for_window 60 '^ombrivela\.exe$'; then
        say "the stand-in host did not show its window; see $demo/ombrivela.log" >&2
        return 1
    fi
}

if [[ -n ${DISPLAY:-} ]] && xdpyinfo >/dev/null 2>&1; then
    # A private prefix, so that the user's own ~/.wine is left alone.
    export WINEPREFIX=$repo/build/demo-wine
    export WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' LANG=C.UTF-8 LC_ALL=C.UTF-8
    if [[ ! -f $WINEPREFIX/.pulsello-ready ]]; then
        say "preparing the Wine prefix $WINEPREFIX (once)"
        mkdir -p "$WINEPREFIX"
        wineboot -i </dev/null >/dev/null 2>&1 || true
        touch "$WINEPREFIX/.pulsello-ready"
    fi
    # Read when the prefix's server starts; this demo starts it.
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
        </dev/null >/dev/null 2>&1
    wineserver -k </dev/null >/dev/null 2>&1 || true
    trap 'stop_programs; wineserver -k </dev/null >/dev/null 2>&1 || true' EXIT
    trap 'exit 130' INT TERM
    start_host
    say "Pulsello is starting on display $DISPLAY; close it (or press Ctrl-C) to end the demo."
    (cd "$demo" && exec wine Pulsello.exe >"$demo/pulsello.log" 2>&1) &
    pids+=($!)
    # In the background with `wait`, so that Ctrl-C reaches the trap at once.
    status=0
    wait "${pids[-1]}" || status=$?
    say "Pulsello.exe ended with exit code $status"
    exit 0
fi

# No display: a virtual one of our own, stopped again at the end.
export PULSELLO_WINE_STATE=${PULSELLO_WINE_STATE:-$repo/build/demo-wine-state-$dpi}
export PULSELLO_DPI=$dpi
# A screen of the size that usually comes with the scale, so that the whole keypad shows.
if [[ -z ${PULSELLO_SCREEN:-} ]]; then
    if ((dpi >= 168)); then
        export PULSELLO_SCREEN=3840x2160
    elif ((dpi >= 132)); then
        export PULSELLO_SCREEN=2560x1440
    fi
fi
say "no X display: using a virtual display (Wine state in $PULSELLO_WINE_STATE)"
eval "$(scripts/wine-env.sh ensure)"
trap 'stop_programs; scripts/wine-env.sh stop' EXIT
trap 'exit 130' INT TERM
start_host
(cd "$demo" && exec wine Pulsello.exe >"$demo/pulsello.log" 2>&1) &
pids+=($!)
# The application's own hidden window belongs to the same program, so wait for the
# keypad itself: the visible window of Pulsello.exe that is 50 design pixels wide.
keypad=""
deadline=$((SECONDS + 60))
while [[ -z $keypad ]] && ((SECONDS < deadline)); do
    for w in $(xdotool search --onlyvisible --classname '^[Pp]ulsello\.exe$' 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$w")"
        if ((WIDTH >= $(scaled 40) && WIDTH <= $(scaled 60) && HEIGHT > $(scaled 300))); then
            keypad=$w
            keypad_x=$X keypad_y=$Y
        fi
    done
    [[ -z $keypad ]] && sleep 0.2
done
if [[ -z $keypad ]]; then
    say "Pulsello showed no keypad; see $demo/pulsello.log" >&2
    exit 1
fi
say "keypad at x=$keypad_x y=$keypad_y; tapping 1, 2, 3, \",\" and 5 into the host's first field"

# Real taps, as a finger would: the keys sit in a column 4 design pixels in from the keypad's
# left edge, 37 square, the "1" key 61 below its top and each next digit 40 lower; the comma
# key is at 501. Each tap takes the keypad a little over 100 ms.
tap() {
    xdotool mousemove "$((keypad_x + 1 + $(scaled 22)))" "$((keypad_y + 1 + $(scaled $(($1 + 18)))))" \
        click 1
    sleep 0.3
}
for top in 61 101 141 501 221; do
    tap "$top"
done

# Painting follows the window's appearance: take screenshots until two in a row agree.
shot=$demo/screenshot.png
previous=$demo/screenshot-previous.png
import -window root "$previous"
deadline=$((SECONDS + 20))
while :; do
    sleep 0.5
    import -window root "$shot"
    if cmp -s "$shot" "$previous" || ((SECONDS >= deadline)); then
        break
    fi
    mv "$shot" "$previous"
done
rm -f "$previous"
say "screenshot of the host and Pulsello side by side: $shot"
