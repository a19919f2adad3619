#!/bin/bash
# Prepares (once) and describes the Wine environment the Windows tests run in:
# a virtual X display, a fresh Wine prefix under the build folder and a persistent
# wineserver. Prints shell assignments for DISPLAY, WINEPREFIX and friends.
#
#   wine-env.sh ensure   start what is missing, then print the assignments
#   wine-env.sh stop     end the wineserver and the X server
#
# PULSELLO_WINE_STATE selects the state folder (default: build/wine in the checkout), so
# several checkouts or developers on one machine do not share a display.
# PULSELLO_DPI (default 96) is the screen's DPI the prefix gives its programs (Wine's
# LogPixels: 120 is 125 %, 144 is 150 %, 192 is 200 %); give each DPI a state of its own, since
# a change restarts the wineserver. PULSELLO_SCREEN (default 1920x1080) is the virtual
# display's size, fixed when the display starts.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
state=${PULSELLO_WINE_STATE:-$repo/build/wine}
mkdir -p "$state"
prefix=$state/prefix

print_env() {
    echo "export DISPLAY=:$(cat "$state/display")"
    echo "export WINEPREFIX=$prefix"
    echo "export WINEDEBUG=-all"
    echo "export WINEDLLOVERRIDES='mscoree,mshtml='"
    # Command-line arguments and Unicode text reads survive only under a UTF-8 locale.
    echo "export LANG=C.UTF-8"
    echo "export LC_ALL=C.UTF-8"
}

display_alive() {
    [[ -f $state/display && -f $state/xvfb.pid ]] || return 1
    local pid
    pid=$(cat "$state/xvfb.pid")
    kill -0 "$pid" 2>/dev/null && [[ -S /tmp/.X11-unix/X$(cat "$state/display") ]]
}

start_display() {
    local n=91 pid attempt
    for attempt in 1 2 3 4 5; do
        while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
        # setsid: the server must outlive the test process that happened to start it.
        setsid Xvfb ":$n" -screen 0 "${PULSELLO_SCREEN:-1920x1080}x24" -nolisten tcp -ac \
            </dev/null >/dev/null 2>&1 &
        pid=$!
        for _ in $(seq 1 100); do
            # Ours only while our server still runs: another checkout that picked the same
            # number at the same moment leaves a socket too, and then ours has given up.
            if [[ -S /tmp/.X11-unix/X$n ]] && sleep 0.2 && kill -0 "$pid" 2>/dev/null; then
                echo "$pid" >"$state/xvfb.pid"
                echo "$n" >"$state/display"
                return 0
            fi
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill "$pid" 2>/dev/null || true
        n=$((n + 1))
    done
    echo "wine-env: no Xvfb display could be started" >&2
    exit 1
}

ensure() {
    exec 9>"$state/lock"
    flock 9
    display_alive || start_display
    eval "$(print_env)"
    # Started before wineboot so that every later Wine process finds it. Output goes to
    # /dev/null: a wineserver that inherits a pipe keeps it open for its whole life and hangs
    # whoever reads that pipe. The same holds for Wine's service processes, which a fresh
    # server would otherwise start inside the first test (under ctest's output pipe), so
    # wineboot starts them here whenever the server is new. Exit status 2 means a server for
    # this prefix is already running.
    local server=0
    setsid wineserver -p </dev/null >/dev/null 2>&1 || server=$?
    if [[ ! -f $state/prefix.ready ]]; then
        wineboot -i </dev/null >/dev/null 2>&1 || true
        touch "$state/prefix.ready"
    elif [[ $server -eq 0 ]]; then
        wineboot </dev/null >/dev/null 2>&1 || true
    fi
    local dpi=${PULSELLO_DPI:-96}
    if [[ $(cat "$state/dpi" 2>/dev/null || echo 96) != "$dpi" ]]; then
        # Read by Wine's display driver when its server starts: restart it, and with it the
        # prefix's service processes.
        wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
            </dev/null >/dev/null 2>&1
        wineserver -k </dev/null >/dev/null 2>&1 || true
        wineserver -w </dev/null >/dev/null 2>&1 || true
        setsid wineserver -p </dev/null >/dev/null 2>&1 || true
        wineboot </dev/null >/dev/null 2>&1 || true
        echo "$dpi" >"$state/dpi"
    fi
    flock -u 9
    print_env
}

stop() {
    if [[ -f $state/display ]]; then
        eval "$(print_env)"
        wineserver -k </dev/null >/dev/null 2>&1 || true
    fi
    if [[ -f $state/xvfb.pid ]]; then
        kill "$(cat "$state/xvfb.pid")" 2>/dev/null || true
    fi
    rm -f "$state/xvfb.pid" "$state/display"
}

case ${1:-ensure} in
ensure) ensure ;;
stop) stop ;;
*)
    echo "usage: wine-env.sh ensure|stop" >&2
    exit 64
    ;;
esac
