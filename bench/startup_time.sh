#!/usr/bin/env bash
# Start-up to the first shown frame, with the real window under Xvfb.
# The program is started with keys that leave at once ("-mm" and "qq"): the
# whole run covers start-up, the first frame presented while the main menu
# waits for its key, the exit menu, and closing. The median of the runs is an
# upper bound for the time to the first frame.
# Usage: bench/startup_time.sh path/to/faltwerk [runs]
set -euo pipefail
bin=${1:?usage: startup_time.sh path/to/faltwerk [runs]}
runs=${2:-15}
# shellcheck source=bench/xvfb.sh
. "$(dirname "$0")/xvfb.sh"
trap xvfb_stop EXIT
times=()
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  "$bin" -mm --keys "qq" >/dev/null 2>&1
  end=$(date +%s%N)
  times+=($(( (end - start) / 1000 )))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "runs: $runs, median whole run: $(( sorted[runs / 2] / 1000 )) ms, fastest: $(( sorted[0] / 1000 )) ms"
