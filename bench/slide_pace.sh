#!/usr/bin/env bash
# How closely the slide keeps its pace in the real window under Xvfb: runs a
# unit pulse over another at Novice (650 steps meant to take 11.7 s) a few
# times with --report-pace and prints each run's report and the median
# deviation from the intended time.
# Usage: bench/slide_pace.sh path/to/faltwerk [runs] [level option]
set -euo pipefail
bin=${1:?usage: slide_pace.sh path/to/faltwerk [runs] [level option]}
runs=${2:-3}
level=${3:--dn}
examples=$(cd "$(dirname "$0")/../examples" && pwd)
# shellcheck source=bench/xvfb.sh
. "$(dirname "$0")/xvfb.sh"
trap xvfb_stop EXIT

deviations=()
for _ in $(seq "$runs"); do
  report=$("$bin" --report-pace --keys "  <idle> <idle>  qq" "$level" -me \
           "$examples/rectangular_pulse.fwk" 2>&1 >/dev/null | grep 'slide of')
  echo "$report"
  deviations+=("$(sed -E 's/.*\(([-+][0-9.]+)%\).*/\1/' <<<"$report")")
done
median=$(printf '%s\n' "${deviations[@]}" | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
echo "median deviation from the intended time: ${median}%"
