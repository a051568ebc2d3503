#!/usr/bin/env bash
# CPU the program uses while it waits for a key in the real window under
# Xvfb: at a menu (blocked in a key read), in a number entry (the cursor
# blinking, the keyboard polled) and in the freehand editor (its cross
# blinking). Reads the process's user and system time from /proc before and
# after a quiet stretch.
# Usage: bench/idle_cpu.sh path/to/faltwerk [seconds]
set -euo pipefail
bin=${1:?usage: idle_cpu.sh path/to/faltwerk [seconds]}
secs=${2:-10}
# shellcheck source=bench/xvfb.sh
. "$(dirname "$0")/xvfb.sh"
pid=
trap '[ -n "$pid" ] && kill -9 $pid 2>/dev/null; xvfb_stop' EXIT
ticks=$(getconf CLK_TCK)

# cpu_ticks PID: user + system time of the process so far, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

measure() {
  local label=$1
  shift
  "$bin" "$@" >/dev/null 2>&1 &
  pid=$!
  sleep 3  # start-up, the window, the first frames and the audio device
  local before after
  before=$(cpu_ticks "$pid")
  sleep "$secs"
  after=$(cpu_ticks "$pid")
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null || true
  pid=
  echo "$label: $(( (after - before) * 10000 / (ticks * secs) / 100 )).$(printf %02d $(( (after - before) * 10000 / (ticks * secs) % 100 )))% of one core over ${secs} s"
}

measure "define menu waiting for a key" -md
measure "number entry with its cursor blinking" -md --keys "sxr5"
measure "freehand editor with its cursor blinking" -md --keys "ax"
