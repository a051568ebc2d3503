#!/usr/bin/env bash
# What recording costs: a Novice slide of a unit pulse over another (650
# steps, 11.7 s) run with and without --record, in the real window under
# Xvfb and headless, alternately; prints the median CPU time (user + system)
# of each, the extra share the recording costs, and the size of the GIF.
# Usage: bench/record_cost.sh path/to/faltwerk [runs]
set -euo pipefail
bin=${1:?usage: record_cost.sh path/to/faltwerk [runs]}
runs=${2:-7}
examples=$(cd "$(dirname "$0")/../examples" && pwd)
# shellcheck source=bench/xvfb.sh
. "$(dirname "$0")/xvfb.sh"
trap xvfb_stop EXIT
gif="$XVFB_TMP/slide.gif"

# cpu_ms ARGS...: the CPU time of one run in milliseconds.
cpu_ms() {
  local TIMEFORMAT="%3U %3S" t
  t=$({ time "$bin" "$@" --keys "  <idle> <idle>  qq" -dn -me \
        "$examples/rectangular_pulse.fwk" >/dev/null 2>&1; } 2>&1)
  awk '{ printf "%d\n", ($1 + $2) * 1000 + 0.5 }' <<<"$t"
}
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

for mode in window headless; do
  opts=()
  [ "$mode" = headless ] && opts=(--headless)
  plain=() recorded=()
  for _ in $(seq "$runs"); do
    plain+=("$(cpu_ms "${opts[@]}")")
    recorded+=("$(cpu_ms "${opts[@]}" --record "$gif")")
  done
  p=$(printf '%s\n' "${plain[@]}" | median)
  r=$(printf '%s\n' "${recorded[@]}" | median)
  echo "$mode: without recording ${plain[*]} ms, median $p ms;" \
       "recording ${recorded[*]} ms, median $r ms;" \
       "extra $(awk -v p="$p" -v r="$r" 'BEGIN { printf "%+.1f%%", (r - p) * 100 / p }')"
done
echo "GIF of the slide: $(stat -c %s "$gif") bytes"
