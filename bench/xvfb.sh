# Sourced by the window benchmarks: starts a virtual X server of 1280 x 1024
# for this shell, exports DISPLAY, and leaves XVFB_PID and the scratch folder
# XVFB_TMP for the caller's exit trap (xvfb_stop).
XVFB_TMP=$(mktemp -d)
exec 3>"$XVFB_TMP/displayfd"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
for _ in $(seq 50); do [ -s "$XVFB_TMP/displayfd" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$XVFB_TMP/displayfd")"

xvfb_stop() {
  kill "$XVFB_PID" 2>/dev/null
  rm -rf "$XVFB_TMP"
}
