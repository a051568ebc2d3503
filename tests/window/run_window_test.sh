#!/usr/bin/env bash
# The real-window test: Faltwerk's window backend on a virtual X server
# (Xvfb), keys typed with xdotool, the screen read back from an X screenshot.
#
#   run_window_test.sh FALTWERK [KEY_PROBE [WM_CLOSE [X11_ERRORS]]]
#
# FALTWERK  the program. Checked: start-up without a display fails with the
#           fatal message; the information screen, the main menu, the red
#           panel after an invalid key, F12's picture and a Shift+F12
#           recording with their titles, a standard shape defined by keys, a
#           function drawn freehand and saved through the file menu,
#           quitting with Q Q; with the mouse at two window sizes and in
#           full screen (with openbox): a click on a main menu line, a click
#           as the space bar, clicks through the define menus, a drag that
#           draws in the freehand editor, right clicks as Escape, and the
#           processor time taken while the pointer rests over the window;
#           closing the window; a convolution run whose
#           title names the keys that move in time while the slide is
#           paused, on the final screen and while looking back, and is
#           plain again once the slide runs on or the run is left.
# KEY_PROBE window_key_probe (built beside this script): the test card's
#           colours, crisp 4:3 scaling and letterboxing at several window
#           sizes, every key mapping, the tone; mouse clicks on the page and
#           in the black bars at three window sizes, arriving as the page
#           points shown there, the other buttons, the wheel and leaving the
#           window; full screen with F11 (and clicks there) when a window
#           manager (openbox) is installed.
# WM_CLOSE  wm_close: closes a window as a window manager's close button does.
# X11_ERRORS x11_errors_probe: a message to a window that has just closed
#           (SDL's wake-up as the program quits) is no fatal X error, and
#           other X errors still are.
#
# Parts whose helper is not given are reported as skipped. Without Xvfb,
# xdotool or ImageMagick the whole test is skipped (status 77), except under
# CI, where that is a failure. Screenshots and logs of a failed run are kept.
set -u

FWK=${1:?usage: run_window_test.sh FALTWERK [KEY_PROBE [WM_CLOSE [X11_ERRORS]]]}
PROBE=${2:-}
WM_CLOSE=${3:-}
X11_ERRORS=${4:-}
EXAMPLES=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../examples" && pwd)

SCREEN_W=1280
SCREEN_H=1024
# The standard 16 colours, as the program's palette defines them.
PALETTE=(000000 0000AA 00AA00 00AAAA AA0000 AA00AA AA5500 AAAAAA
         555555 5555FF 55FF55 55FFFF FF5555 FF55FF FFFF55 FFFFFF)

# Only the X server started here may be used, with SDL's own choice of drivers.
unset SDL_VIDEODRIVER SDL_AUDIODRIVER WAYLAND_DISPLAY XAUTHORITY

# In a sanitizer build these programs run without leak detection: the
# system's GL and D-Bus libraries leave a few allocations behind once per
# process, in code unloaded before the report can name it. Address and
# undefined-behaviour checks stay on; leaks in our own code are found by the
# headless tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

for tool in Xvfb xdotool import convert od; do
    if ! command -v "$tool" >/dev/null; then
        if [[ -n ${CI:-} ]]; then
            echo "FAIL: window test: $tool is not installed"
            exit 1
        fi
        echo "SKIP: window test: $tool is not installed"
        exit 77
    fi
done
if [[ ! -x $FWK ]]; then
    echo "FAIL: window test: no program at $FWK"
    exit 1
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/fwk-window.XXXXXX")
failures=0
started_pids=()

# shellcheck disable=SC2317  # run by the trap
cleanup() {
    local pid
    for pid in "${started_pids[@]}"; do kill "$pid" 2>/dev/null; done
    if [[ -n ${XVFB_PID:-} ]]; then
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
    fi
    if ((failures == 0)); then
        rm -rf "$tmp"
    else
        echo "screenshots and logs kept in $tmp"
    fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

ok() { echo "ok   - $*"; }
fail() {
    echo "FAIL - $*"
    failures=$((failures + 1))
}
skip() { echo "skip - $*"; }
check() {  # check LABEL COMMAND...: one line of output per check
    local label=$1
    shift
    if "$@"; then ok "$label"; else fail "$label"; fi
}

# --- X server ---------------------------------------------------------------

start_xvfb() {
    # The server picks a free display number itself and writes it to fd 3 once
    # it accepts connections; no race with other servers on this machine.
    Xvfb -displayfd 3 -nolisten tcp -screen 0 "${SCREEN_W}x${SCREEN_H}x24" \
        3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
    XVFB_PID=$!
    local i number=
    for ((i = 0; i < 100; i++)); do
        number=$(tr -dc 0-9 <"$tmp/display")
        [[ -n $number ]] && break
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    if [[ -z $number ]]; then
        fail "Xvfb did not start (see $tmp/xvfb.log)"
        exit 1
    fi
    export DISPLAY=:$number
    echo "# Xvfb on $DISPLAY"
}

# --- processes ----------------------------------------------------------------

# start NAME COMMAND...: runs COMMAND on the virtual display with stdout and
# stderr in $tmp/NAME.out and .err; sets PID.
start() {
    local name=$1
    shift
    "$@" >"$tmp/$name.out" 2>"$tmp/$name.err" </dev/null &
    PID=$!
    started_pids+=("$PID")
}

# finish PID SECONDS: waits for the process to end; sets STATUS (124: still
# running, then killed).
finish() {
    local pid=$1 i
    for ((i = 0; i < $2 * 10; i++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        STATUS=124
    else
        wait "$pid"
        STATUS=$?
    fi
}

# find_window PID: the process's window titled Faltwerk; sets WID and gives it
# the keyboard focus.
find_window() {
    WID=$(timeout 15 xdotool search --sync --onlyvisible --all --pid "$1" --name '^Faltwerk$' \
        2>/dev/null | head -1)
    [[ -n $WID ]] || return 1
    xdotool mousemove --window "$WID" 10 10
    xdotool windowfocus --sync "$WID"
}

# wait_for_line FILE LINE SECONDS
wait_for_line() {
    local i
    for ((i = 0; i < $3 * 10; i++)); do
        grep -qx -- "$2" "$1" && return 0
        sleep 0.1
    done
    return 1
}

# --- screen -------------------------------------------------------------------

# shot: the whole X screen as $tmp/STEP.png (the last one of each step is
# kept for a failure report) and as raw RGB in $SHOT.
STEP=start
shot() {
    local base="$tmp/$STEP"
    import -window root "$base.png" && convert "$base.png" -depth 8 "rgb:$base.rgb"
    SHOT=$base.rgb
}

# screen_pixel X Y: colour of a screen pixel of the last shot, as RRGGBB.
screen_pixel() {
    od -An -tx1 -j $((($2 * SCREEN_W + $1) * 3)) -N3 "$SHOT" | tr -d ' \n' | tr a-f A-F
}

# content_rect: where the page is shown inside window WID, the way the
# backend places it: the largest 4:3 rectangle, centred. Sets CX CY CW CH and
# the window's WX WY WW WH.
content_rect() {
    # shellcheck disable=SC2034  # set by the eval, WINDOW and SCREEN unused
    local WINDOW X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$WID")"
    WX=$X WY=$Y WW=$WIDTH WH=$HEIGHT
    if ((WW * 3 > WH * 4)); then
        CW=$((WH * 4 / 3)) CH=$WH
    else
        CW=$WW CH=$((WW * 3 / 4))
    fi
    CX=$((WX + (WW - CW) / 2)) CY=$((WY + (WH - CH) / 2))
}

# page_pixel PX PY: colour of page pixel (PX, PY) in the last shot, read at
# the centre of where it lands on the screen.
page_pixel() {
    screen_pixel $((CX + (2 * $1 + 1) * CW / 1280)) $((CY + (2 * $2 + 1) * CH / 700))
}

# page_is PX PY COLOUR LABEL
page_is() {
    local got
    got=$(page_pixel "$1" "$2")
    if [[ $got == "$3" ]]; then
        ok "$4: page ($1, $2) is #$3"
    else
        fail "$4: page ($1, $2) is #$got, expected #$3"
    fi
}

# wait_page PX PY COLOUR SECONDS: takes shots until the page pixel has the
# colour; the last shot stays in $SHOT.
wait_page() {
    local i
    for ((i = 0; i < $4 * 4; i++)); do
        shot
        content_rect
        [[ $(page_pixel "$1" "$2") == "$3" ]] && return 0
        sleep 0.25
    done
    return 1
}

# wait_title TITLE SECONDS: waits until window WID has that title.
wait_title() {
    local i
    for ((i = 0; i < $2 * 10; i++)); do
        [[ $(xdotool getwindowname "$WID" 2>/dev/null) == "$1" ]] && return 0
        sleep 0.1
    done
    echo "#   title: $(xdotool getwindowname "$WID" 2>/dev/null)"
    return 1
}

# file_pixel_is FILE X Y COLOUR: a pixel of an image file (of a GIF, its
# first frame) has the colour.
file_pixel_is() {
    local got
    got=$(convert "$1[0]" -format "%[hex:p{$2,$3}]" info: 2>/dev/null)
    [[ ${got:0:6} == "$4" ]]
}

# --- without a display ------------------------------------------------------

no_display_test() {
    echo "# start-up without a display"
    local status
    DISPLAY=:1234 timeout 30 "$FWK" >"$tmp/nodisplay.out" 2>"$tmp/nodisplay.err" </dev/null
    status=$?
    check "no display: exit status 1 (got $status)" test "$status" -eq 1
    check "no display: fatal message on stdout" \
        grep -q "Fatal Error in program: Faltwerk" "$tmp/nodisplay.out"
    check "no display: error code on stdout" grep -q "Error Code:" "$tmp/nodisplay.out"
    check "no display: the reason on stderr" grep -q "^Faltwerk: no window: ." "$tmp/nodisplay.err"
    check "no display: the way out on stderr" grep -qx \
        "Faltwerk: run it in a desktop session, with --headless, or in the browser (make web)" \
        "$tmp/nodisplay.err"
}

# --- the key probe: card, scaling, keys, tone ---------------------------------

# card_checks LABEL: the test card in the last shot, inside window WID.
card_checks() {
    local label=$1 i got wrong=
    for i in {0..15}; do
        got=$(page_pixel $((i * 40 + 20)) 150)
        [[ $got == "${PALETTE[i]}" ]] || wrong+=" band $i #$got"
    done
    check "$label: the 16 bands show the palette exactly${wrong:+ (wrong:$wrong)}" test -z "$wrong"
    # The white frame sits exactly on the edges of the 4:3 rectangle.
    wrong=
    for i in 0,175 639,175 320,0 320,349; do
        got=$(page_pixel "${i%,*}" "${i#*,}")
        [[ $got == FFFFFF ]] || wrong+=" ($i) #$got"
    done
    check "$label: the frame lies on the page edges${wrong:+ (wrong:$wrong)}" test -z "$wrong"
    local mid_y=$((CY + CH / 2)) mid_x=$((CX + CW / 2))
    if ((CX > WX)); then
        check "$label: black bars left and right" test \
            "$(screen_pixel $((CX - 1)) $mid_y)$(screen_pixel $((CX + CW)) $mid_y)" = 000000000000
    fi
    if ((CY > WY)); then
        check "$label: black bars above and below" test \
            "$(screen_pixel $mid_x $((CY - 1)))$(screen_pixel $mid_x $((CY + CH)))" = 000000000000
    fi
    # Nearest-neighbour scaling shows nothing but palette colours; any blur
    # of the one-pixel checkerboard would mix new ones.
    local colours stray=()
    colours=$(convert "${SHOT%.rgb}.png" -crop "${CW}x${CH}+${CX}+${CY}" +repage \
        -unique-colors -depth 8 txt:- | grep -o '#[0-9A-Fa-f]\{6\}' | tr -d '#' | tr a-f A-F)
    for i in $colours; do
        [[ " ${PALETTE[*]} " == *" $i "* ]] || stray+=("#$i")
    done
    check "$label: crisp, only palette colours${stray[0]:+ (${#stray[@]} others, e.g. ${stray[*]:0:4})}" \
        test "${#stray[@]}" -eq 0
    check "$label: all 16 colours shown" test $(($(wc -w <<<"$colours") - ${#stray[@]})) -eq 16
}

probe_test() {
    echo "# window backend with the key probe"
    start probe env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$tmp/tone.raw" "$PROBE"
    local pid=$PID
    if ! find_window "$pid" || ! wait_for_line "$tmp/probe.out" ready 10; then
        fail "probe: no window (see $tmp/probe.err)"
        finish "$pid" 1
        return
    fi

    # Default size for a 1280 x 1024 desktop: the largest 4:3 size within 80%.
    STEP=probe-1024x768
    content_rect
    check "probe: window opens at 1024x768 (got ${WW}x${WH})" test "${WW}x${WH}" = 1024x768
    if wait_page 0 175 FFFFFF 5; then card_checks "1024x768"; else fail "probe: no card shown"; fi

    # Wider and taller than 4:3: bars at the sides, then above and below.
    local size
    for size in 1000x500 600x700; do
        STEP=probe-$size
        xdotool windowsize --sync "$WID" "${size%x*}" "${size#*x}"
        if wait_page 0 175 FFFFFF 5 && wait_page 639 175 FFFFFF 2; then
            card_checks "$size"
        else
            fail "$size: the card is not redrawn letterboxed after the resize"
        fi
    done

    # Each key and what getch must deliver: a code per line, "break" for
    # Control-Break. F11 (full screen) delivers nothing; neither must the
    # letter of Ctrl+C. Num Lock is off on a fresh server.
    local cases=(
        "shift+1|33" "a|97" "shift+z|90" "space|32"
        "Return|13" "KP_Enter|13" "Escape|27" "BackSpace|8" "Tab|9"
        "Up|0 72" "Down|0 80" "Left|0 75" "Right|0 77"
        "Home|0 71" "End|0 79" "Prior|0 73" "Next|0 81" "Insert|0 82" "Delete|0 83"
        "F1|0 59" "F2|0 60" "F9|0 67" "F10|0 68"
        "KP_Up|0 72" "KP_Delete|0 83"
        "F11|" "ctrl+c|break" "Pause|break" "b|98"
    )
    local keys=() expected=() codes c
    for c in "${cases[@]}"; do
        keys+=("${c%%|*}")
        read -ra codes <<<"${c#*|}"
        expected+=("${codes[@]}")
    done
    xdotool key --delay 30 "${keys[@]}"
    # Latin-1 text arrives as its code; other characters have none.
    # One at a time: typing a character outside the keymap remaps a spare
    # key, and two such remaps in quick succession can lose a character.
    # Under load a remap can still lose its character: a character that has a
    # code is typed again, once, if the probe has not shown it after 3 s.
    local ch lines n
    for ch in 'ä' '€' 'é'; do
        lines=$(wc -l <"$tmp/probe.out")
        xdotool type --delay 60 "$ch"
        sleep 0.2
        [[ $ch == '€' ]] && continue
        for ((n = 0; n < 30; n++)); do
            (($(wc -l <"$tmp/probe.out") > lines)) && break
            sleep 0.1
        done
        (($(wc -l <"$tmp/probe.out") > lines)) || xdotool type --delay 60 "$ch"
    done
    expected+=(228 233)
    # The tone, then time for silence to follow it before the end key.
    xdotool key s
    expected+=(115)
    sleep 1.2
    xdotool type '~'
    expected+=(126)
    finish "$pid" 10
    check "probe: ends with status 0 (got $STATUS)" test "$STATUS" -eq 0
    local got
    got=$(awk 'seen && !/^pointer / { print } /^ready$/ { seen = 1 }' "$tmp/probe.out" |
        tr '\n' ' ' | sed 's/ $//')
    if [[ $got == "${expected[*]}" ]]; then
        ok "keys: ${#cases[@]} keys and 3 characters give the expected codes"
    else
        fail "keys: got      '$got'"
        echo "            expected '${expected[*]}'"
    fi
    tone_checks "$tmp/tone.raw"
}

# wait_size WxH SECONDS: waits until window WID has that size.
wait_size() {
    local i
    for ((i = 0; i < $2 * 10; i++)); do
        content_rect
        [[ ${WW}x${WH} == "$1" ]] && return 0
        sleep 0.1
    done
    return 1
}

# fdiv A B: A / B rounded down (B > 0), so that the bars left of and above
# the page give negative points.
fdiv() {
    if (($1 >= 0)); then echo $(($1 / $2)); else echo $((-((-$1 + $2 - 1) / $2))); fi
}

# shown_point SX SY: the page point window WID shows at screen pixel (SX,
# SY), by content_rect's placing and nearest-neighbour scaling.
shown_point() {
    echo "$(fdiv $((($1 - CX) * 640)) "$CW") $(fdiv $((($2 - CY) * 350)) "$CH")"
}

# wait_for_line_after FILE N LINE SECONDS: LINE appears after the first N
# lines of FILE.
wait_for_line_after() {
    local i
    for ((i = 0; i < $4 * 10; i++)); do
        tail -n +$(($2 + 1)) "$1" | grep -qx -- "$3" && return 0
        sleep 0.1
    done
    return 1
}

# click_checks LABEL OUT: clicks on the page's corners, inside it and in the
# black bars of window WID, then the middle and right buttons and the wheel
# at the centre; the probe (printing to OUT) must report each at the page
# point shown under the pointer. A typed 'm' marks the end.
click_checks() {
    local label=$1 out=$2 from points=() expected=() p sx sy b
    content_rect
    points=("$CX $CY" "$((CX + CW - 1)) $((CY + CH - 1))" "$((CX + CW / 3)) $((CY + CH * 2 / 3))")
    if ((CX > WX)); then
        points+=("$((CX - 1)) $((CY + CH / 2))" "$((CX + CW)) $((CY + CH / 2))" "$WX $WY")
    fi
    if ((CY > WY)); then
        points+=("$((CX + CW / 2)) $((CY - 1))" "$((CX + CW / 2)) $((CY + CH))"
            "$((WX + WW - 1)) $((WY + WH - 1))")
    fi
    from=$(wc -l <"$out")
    for p in "${points[@]}"; do
        read -r sx sy <<<"$p"
        xdotool mousemove "$sx" "$sy" click 1
        p=$(shown_point "$sx" "$sy")
        expected+=("pointer down 1 $p" "pointer up 1 $p")
    done
    sx=$((CX + CW / 2)) sy=$((CY + CH / 2))
    xdotool mousemove "$sx" "$sy"
    p=$(shown_point "$sx" "$sy")
    for b in 2 3; do
        xdotool click "$b"
        expected+=("pointer down $b $p" "pointer up $b $p")
    done
    # X's buttons 4 and 5 are the wheel turned forward and back.
    xdotool click 4 click 5
    expected+=("pointer wheel 1" "pointer wheel -1")
    xdotool type m
    if ! wait_for_line_after "$out" "$from" 109 5; then
        fail "$label: the probe did not take the key after the clicks"
        return
    fi
    local got want
    # Leaving may come with a resize that moved the window from under the
    # pointer; it has a check of its own.
    got=$(tail -n +$((from + 1)) "$out" | grep '^pointer ' | grep -v '^pointer leave$')
    want=$(printf '%s\n' "${expected[@]}")
    if [[ $got == "$want" ]]; then
        ok "$label: ${#points[@]} clicks (corners, inside, bars) and the other buttons at the page points shown"
    else
        fail "$label: clicks reported as"
        diff <(echo "$want") <(echo "$got") | sed 's/^/            /'
    fi
}

pointer_probe_test() {
    echo "# window backend: the mouse with the key probe"
    start probe-pointer "$PROBE"
    local pid=$PID out=$tmp/probe-pointer.out
    if ! find_window "$pid" || ! wait_for_line "$out" ready 10; then
        fail "pointer: no probe window (see $tmp/probe-pointer.err)"
        finish "$pid" 1
        return
    fi
    local size
    for size in 1024x768 1000x500 600x700; do
        STEP=pointer-$size
        xdotool windowsize --sync "$WID" "${size%x*}" "${size#*x}"
        if wait_size "$size" 5 && wait_page 0 175 FFFFFF 5; then
            click_checks "pointer $size" "$out"
        else
            fail "pointer $size: the window did not take that size (${WW}x${WH})"
        fi
    done
    local from
    from=$(wc -l <"$out")
    xdotool mousemove --window "$WID" 10 10
    sleep 0.2
    xdotool mousemove 0 0
    check "pointer: moving out of the window leaves it" \
        wait_for_line_after "$out" "$from" "pointer leave" 5
    xdotool mousemove --window "$WID" 10 10
    xdotool type '~'
    finish "$pid" 10
    check "pointer: the probe ends with status 0 (got $STATUS)" test "$STATUS" -eq 0
}

# F11 asks the window manager for full screen, so this part needs one.
fullscreen_test() {
    echo "# full screen with F11"
    openbox >"$tmp/openbox.log" 2>&1 &
    local wm=$!
    started_pids+=("$wm")
    sleep 1
    start probe-full "$PROBE"
    local pid=$PID
    if ! find_window "$pid" || ! wait_for_line "$tmp/probe-full.out" ready 10; then
        fail "full screen: no probe window"
    else
        STEP=fullscreen
        xdotool windowactivate --sync "$WID"
        xdotool key F11
        if wait_size "${SCREEN_W}x${SCREEN_H}" 5 && wait_page 320 349 FFFFFF 5; then
            card_checks "full screen"
            click_checks "full screen" "$tmp/probe-full.out"
        else
            fail "full screen: F11 did not fill the screen (window ${WW}x${WH})"
        fi
        xdotool key F11
        check "full screen: F11 again gives the 1024x768 window back" wait_size 1024x768 5
        xdotool type '~'
    fi
    finish "$pid" 10
    check "full screen: F11 types no key" \
        test "$(grep -v '^pointer ' "$tmp/probe-full.out" | tr '\n' ' ')" = "ready 109 126 "
    kill "$wm" 2>/dev/null
    wait "$wm" 2>/dev/null
}

# tone_checks FILE: the 300 ms of 440 Hz the probe sounds, as 16-bit mono
# samples at 44100 Hz, written by SDL's disk audio driver.
tone_checks() {
    if [[ ! -s $1 ]]; then
        fail "tone: nothing was written to $1"
        return
    fi
    local stats
    stats=$(od -An -v -td2 -w2 "$1" | awk '
        { v = $1 + 0; n++
          if (v != 0) {
              if (!first) first = n
              last = n; loud++
              if (loud > 1 && (v > 0) != up) flips++
              up = (v > 0); levels[v] = 1
          } }
        END { k = 0; for (l in levels) k++
              printf "%d %d %d %d %d\n", loud, flips, k, n - last, (loud ? last - first + 1 : 0) }')
    local loud flips levels after span
    read -r loud flips levels after span <<<"$stats"
    local ms=$((loud * 1000 / 44100)) hz=0
    ((loud > 0)) && hz=$((flips * 44100 / 2 / loud))
    check "tone: two levels only, a square wave (got $levels)" test "$levels" -eq 2
    check "tone: 440 Hz (measured $hz)" test "$hz" -ge 430 -a "$hz" -le 450
    check "tone: lasts about 300 ms (measured $ms)" test "$ms" -ge 250 -a "$ms" -le 400
    check "tone: one unbroken stretch" test "$span" -eq "$loud"
    check "tone: silence after nosound ($((after * 1000 / 44100)) ms)" test "$after" -ge 8820
}

# --- the program ----------------------------------------------------------------

BLUE=0000AA
RED=AA0000
GREY=AAAAAA
YELLOW=FFFF55
LIGHT_RED=FF5555

program_test() {
    echo "# Faltwerk in a window"
    # In the scratch folder, where the file menu saves.
    start faltwerk env -C "$tmp" "$FWK"
    local pid=$PID
    if ! find_window "$pid"; then
        fail "Faltwerk: no window (see $tmp/faltwerk.err)"
        finish "$pid" 1
        return
    fi
    STEP=information-screen
    # Points inside large plain areas, so that scaling cannot move them
    # onto an edge or a letter.
    if wait_page 320 280 "$BLUE" 10; then
        ok "information screen: the box is blue"
    else
        fail "information screen: the box never turned blue"
    fi
    page_is 200 280 "$BLUE" "information screen: box"
    page_is 40 150 "$GREY" "information screen: window left of the box"
    page_is 600 200 "$GREY" "information screen: window right of the box"
    page_is 500 344 "$BLUE" "information screen: bottom right panel"

    # Any key leads to the main menu; there an invalid key turns the bottom
    # right panel red. (On the information screen '7' would only continue.)
    STEP=main-menu-7
    xdotool key space
    sleep 0.5
    xdotool key 7
    if wait_page 500 344 "$RED" 5; then
        ok "main menu: '7' turns the bottom right panel red"
        page_is 620 344 "$RED" "main menu: bottom right panel"
    else
        fail "main menu: the bottom right panel did not turn red after '7'"
    fi
    page_is 320 280 "$BLUE" "main menu: box"
    page_is 40 150 "$GREY" "main menu: window left of the box"

    STEP=main-menu-escape
    xdotool key Escape
    check "main menu: Escape clears the red panel" wait_page 500 344 "$BLUE" 5

    # F12: the screen as a picture in the current folder, named in the
    # title for a few seconds; not a key for the menu (no red panel).
    STEP=f12
    xdotool key F12
    check "F12: the title names the picture" wait_title "Faltwerk - saved faltwerk-0001.png" 5
    check "F12: the picture shows the main menu's box" \
        file_pixel_is "$tmp/faltwerk-0001.png" 320 280 "$BLUE"
    check "F12: the picture shows the bottom right panel" \
        file_pixel_is "$tmp/faltwerk-0001.png" 500 344 "$BLUE"
    page_is 500 344 "$BLUE" "F12: no invalid-key panel"
    check "F12: the title goes back after a few seconds" wait_title "Faltwerk" 8
    # Shift+F12 records what follows until Shift+F12 again.
    xdotool key shift+F12
    check "Shift+F12: the title shows the recording" \
        wait_title "Faltwerk - recording faltwerk-0001.gif (Shift+F12 stops)" 5

    # x as a rectangular pulse, every parameter its default: the shape
    # screen's yellow sketch (top edge on row 14), then the pulse of height
    # 0.7 (row 16) in light red in window 1, and the define menu again.
    STEP=define-rectangle
    xdotool key --delay 50 d s x r
    check "define: the rectangle's screen shows its yellow sketch" wait_page 450 14 "$YELLOW" 5
    page_is 320 280 "$BLUE" "define: the parameter panel"
    STEP=rectangle-defined
    xdotool key --delay 50 Return Return Return
    check "define: Enter three times defines x as the pulse" wait_page 480 16 "$LIGHT_RED" 5
    page_is 450 14 "$GREY" "define: the sketch is gone"
    xdotool key shift+F12
    check "Shift+F12: the title names the recording" \
        wait_title "Faltwerk - saved faltwerk-0001.gif" 5
    local frames
    frames=$(identify "$tmp/faltwerk-0001.gif" 2>/dev/null | wc -l)
    check "Shift+F12: the recording holds the define screens ($frames frames)" test "$frames" -ge 4
    check "Shift+F12: the recording starts at the main menu" \
        file_pixel_is "$tmp/faltwerk-0001.gif" 320 280 "$BLUE"

    # h drawn freehand: the cross blinks at (40, 51) in exclusive-or over the
    # grey window (light red); two steps up and E draw a yellow line to
    # (40, 35); D defines h, shown in light green in window 1.
    STEP=editor
    xdotool key --delay 50 a h Right Right Right Right Right
    local seen= colours=
    for _ in {1..30}; do
        shot
        content_rect
        seen+=$(page_pixel 43 54)" "
        colours=$(tr ' ' '\n' <<<"$seen" | sort -u | tr -d '\n')
        [[ $colours == "$GREY$LIGHT_RED" ]] && break
    done
    check "editor: the cross blinks (seen: $seen)" test "$colours" = "$GREY$LIGHT_RED"
    xdotool key --delay 50 Up Up e
    check "editor: E draws the line to the vertex in yellow" wait_page 20 43 "$YELLOW" 5
    STEP=editor-done
    xdotool key d
    check "editor: D defines h, drawn in window 1" wait_page 20 43 55FF55 5

    # Saved through the file menu under a name without extension.
    STEP=save
    xdotool key --delay 50 f 5 d r a w n Return
    check "file menu: h saved as drawn.fwk" wait_for_line "$tmp/drawn.fwk" "s,0.0,0.0" 5
    check "file menu: the file starts with its header" \
        test "$(head -c 10 "$tmp/drawn.fwk")" = "s,1.0,1.0"
    xdotool key Escape
    sleep 0.3
    xdotool key Escape

    xdotool key q
    sleep 0.5
    xdotool key q
    finish "$pid" 10
    check "Q Q: exit status 0 (got $STATUS)" test "$STATUS" -eq 0
    check "Q Q: 'Faltwerk has terminated' on stdout" \
        grep -q "Faltwerk has terminated" "$tmp/faltwerk.out"
}

# --- the program with the mouse ---------------------------------------------

# Pixels that only one screen has white (text in its box or panel), found
# in the headless program's snapshots of each.
MAIN_MARK="33 326"    # "Press D, H, E, C, G or Q", bottom left
INFO_MARK="292 120"   # the information screen's title
EDITOR_MARK="343 111" # the freehand editor's title
EXIT_MARK="276 112"   # "Exit Menu"
# Menu lines are centred on y = max_y / 4 + 19 + row * 9: rows 4, 6, 12 and
# 14 of a menu.
ROW_4=142 ROW_6=160 ROW_12=214 ROW_14=232

# page_at PX PY: the first screen pixel that shows page pixel (PX, PY) in
# window WID (after content_rect), as SX and SY. Clicks go there, and
# colours are read there: exact wherever the page is shown at least at its
# own size (page_pixel reads the middle of a pixel's span, which scaling by
# less than two can put on the next one).
page_at() {
    SX=$((CX + ($1 * CW + 639) / 640)) SY=$((CY + ($2 * CH + 349) / 350))
}

exact_pixel() {
    page_at "$1" "$2"
    screen_pixel "$SX" "$SY"
}

# wait_exact PX PY COLOUR SECONDS: as wait_page, read at the exact pixel.
wait_exact() {
    local i
    for ((i = 0; i < $4 * 4; i++)); do
        shot
        content_rect
        [[ $(exact_pixel "$1" "$2") == "$3" ]] && return 0
        sleep 0.25
    done
    return 1
}

# click_page PX PY [BUTTON]: the pointer to page pixel (PX, PY), a click.
click_page() {
    page_at "$1" "$2"
    xdotool mousemove "$SX" "$SY" click "${3:-1}"
    sleep 0.3
}

# pointing_round LABEL: from the main menu and back, all by the mouse: G's
# line shows the information screen, where a click is the space bar; D, A
# and X lead to the freehand editor, where a drag from left to right across
# window 1 draws a yellow line along the dragged row; two right clicks are
# Escape twice, out of the editor and out of the define menu.
pointing_round() {
    local label=$1 x y
    STEP=$label-main
    check "$label: the main menu is shown" wait_exact $MAIN_MARK FFFFFF 5
    STEP=$label-information
    click_page 300 $ROW_12
    check "$label: a click on G's line shows the information screen" \
        wait_exact $INFO_MARK FFFFFF 5
    STEP=$label-click-continues
    click_page 320 280
    check "$label: a click there goes on to the main menu" wait_exact $MAIN_MARK FFFFFF 5
    STEP=$label-editor
    click_page 300 $ROW_4
    click_page 300 $ROW_6
    click_page 300 $ROW_4
    if ! wait_exact $EDITOR_MARK FFFFFF 5; then
        fail "$label: clicks on D, A and X do not reach the freehand editor"
        return
    fi
    ok "$label: clicks on D, A and X reach the freehand editor"
    page_at 100 40
    xdotool mousemove "$SX" "$SY" mousedown 1
    for x in 200 300 400 500; do
        page_at $x 40
        xdotool sleep 0.05 mousemove "$SX" "$SY"
    done
    xdotool mouseup 1
    STEP=$label-drag
    # The editor enters the stroke's vertices one by one: the last one
    # drawn says the stroke is done.
    if wait_exact 499 40 "$YELLOW" 5; then
        local wrong= p want got
        for p in "100 40 $YELLOW" "150 40 $YELLOW" "250 40 $YELLOW" "499 40 $YELLOW" \
            "250 37 $GREY" "250 43 $GREY" "560 40 $GREY"; do
            read -r x y want <<<"$p"
            got=$(exact_pixel "$x" "$y")
            [[ $got == "$want" ]] || wrong+=" ($x, $y) #$got"
        done
        check "$label: the drag drew along page row 40 from column 100 to 500${wrong:+ (wrong:$wrong)}" \
            test -z "$wrong"
    else
        fail "$label: the drag drew no yellow line up to (499, 40)"
    fi
    STEP=$label-right-clicks
    click_page 560 200 3
    click_page 560 200 3
    check "$label: two right clicks leave the editor and the define menu" \
        wait_exact $MAIN_MARK FFFFFF 5
}

# cpu_ticks PID: the processor time the process has taken, in clock ticks.
cpu_ticks() {
    sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'
}

# idle_check PID SECONDS: the share of one core the program takes while it
# waits at the main menu with the pointer resting over the window. Expected
# well under 2 %; only far above that fails, as a busy machine adds noise.
idle_check() {
    local pid=$1 seconds=$2 t0 t1 c0 c1 percent
    page_at 600 200
    xdotool mousemove "$SX" "$SY"
    sleep 1
    c0=$(cpu_ticks "$pid") t0=$(date +%s%N)
    sleep "$seconds"
    c1=$(cpu_ticks "$pid") t1=$(date +%s%N)
    percent=$(awk -v c=$((c1 - c0)) -v hz="$(getconf CLK_TCK)" -v ns=$((t1 - t0)) \
        'BEGIN { printf "%.1f", c / hz * 1e9 / ns * 100 }')
    echo "#   idle: $percent % of one core over ${seconds} s"
    check "idle: the pointer resting over the window takes $percent % of one core (at most 10)" \
        awk -v p="$percent" 'BEGIN { exit !(p <= 10) }'
}

pointer_program_test() {
    echo "# Faltwerk with the mouse"
    start faltwerk-pointer env -C "$tmp" "$FWK"
    local pid=$PID
    STEP=pointer-program
    if ! find_window "$pid" || ! wait_exact $INFO_MARK FFFFFF 10; then
        fail "mouse: no information screen (see $tmp/faltwerk-pointer.err)"
        finish "$pid" 1
        return
    fi
    xdotool key space
    pointing_round "mouse 1024x768"
    idle_check "$pid" 10
    xdotool windowsize --sync "$WID" 1000 500
    if wait_size 1000x500 5; then
        pointing_round "mouse 1000x500"
    else
        fail "mouse: the window did not take 1000x500"
    fi
    STEP=pointer-exit-menu
    click_page 300 $ROW_14
    check "mouse: a click on Q's line shows the exit menu" wait_exact $EXIT_MARK FFFFFF 5
    click_page 300 250 3
    check "mouse: a right click in the exit menu is Escape, back to the main menu" \
        wait_exact $MAIN_MARK FFFFFF 5
    click_page 300 $ROW_14
    click_page 300 $ROW_4
    finish "$pid" 10
    check "mouse: Q's lines of both menus clicked end the program (status $STATUS)" \
        test "$STATUS" -eq 0
}

# Full screen needs a window manager, as in fullscreen_test.
pointer_fullscreen_test() {
    echo "# Faltwerk with the mouse in full screen"
    openbox >"$tmp/openbox-pointer.log" 2>&1 &
    local wm=$!
    started_pids+=("$wm")
    sleep 1
    start faltwerk-pointer-full env -C "$tmp" "$FWK"
    local pid=$PID
    STEP=pointer-full
    # Where a window manager has framed the window, xdotool misplaces it by
    # the frame; in full screen there is no frame.
    if ! find_window "$pid"; then
        fail "mouse, full screen: no window (see $tmp/faltwerk-pointer-full.err)"
    else
        xdotool windowactivate --sync "$WID"
        xdotool key F11
        if ! wait_size "${SCREEN_W}x${SCREEN_H}" 5; then
            fail "mouse, full screen: F11 did not fill the screen (window ${WW}x${WH})"
        elif ! wait_exact $INFO_MARK FFFFFF 10; then
            fail "mouse, full screen: no information screen"
        else
            xdotool key space
            pointing_round "mouse, full screen"
        fi
        xdotool key q
        sleep 0.3
        xdotool key q
    fi
    finish "$pid" 10
    check "mouse, full screen: Q Q ends with status 0 (got $STATUS)" test "$STATUS" -eq 0
    kill "$wm" 2>/dev/null
    wait "$wm" 2>/dev/null
}

# The titles of a run, as the window shows them beside the name.
PAUSED_TITLE="Faltwerk - paused: <- -> step, PgUp PgDn breakpoints, Home End"
FINISHED_TITLE="Faltwerk - finished: <- -> PgUp PgDn Home End look back, Space main menu"
LOOKING_BACK_TITLE="Faltwerk - looking back: <- -> step, PgUp PgDn breakpoints, Home End, R replay, Space main menu"

run_test() {
    echo "# a convolution run: the title names the keys that move in time"
    # The key script leads to "Ready to Start"; the real keys wait behind it.
    start faltwerk-run "$FWK" --keys "  <idle>" -dn -me "$EXAMPLES/pulse_and_exponential.fwk"
    local pid=$PID
    if ! find_window "$pid"; then
        fail "run: no window (see $tmp/faltwerk-run.err)"
        finish "$pid" 1
        return
    fi
    STEP=run-slide
    xdotool key space
    sleep 0.3
    xdotool key p
    check "run: P shows the paused hint in the title" wait_title "$PAUSED_TITLE" 5
    xdotool key Left
    sleep 0.2
    xdotool key r
    check "run: R after a move takes the hint away" wait_title "Faltwerk" 5
    # End pauses the running slide at its last step; R there ends the run.
    xdotool key End
    check "run: End in the running slide pauses it" wait_title "$PAUSED_TITLE" 5
    xdotool key r
    check "run: at \"Calculation Concluded\" the title is plain" wait_title "Faltwerk" 5
    STEP=run-final
    xdotool key space
    check "run: the final screen names the keys that look back" wait_title "$FINISHED_TITLE" 5
    xdotool key Home
    check "run: Home on the final screen looks back" wait_title "$LOOKING_BACK_TITLE" 5
    STEP=run-main-menu
    xdotool key space
    check "run: Space leaves for the main menu with a plain title" wait_title "Faltwerk" 5
    check "run: the main menu's box is shown" wait_page 320 280 "$BLUE" 5
    xdotool key q
    sleep 0.5
    xdotool key q
    finish "$pid" 10
    check "run: Q Q ends with status 0 (got $STATUS)" test "$STATUS" -eq 0
}

close_test() {
    echo "# closing the window"
    start faltwerk-close "$FWK"
    local pid=$PID
    STEP=close-information-screen
    if ! find_window "$pid" || ! wait_page 320 280 "$BLUE" 10; then
        fail "close: no information screen (see $tmp/faltwerk-close.err)"
        finish "$pid" 1
        return
    fi
    "$WM_CLOSE" "$WID"
    finish "$pid" 10
    check "close: exit status 0 (got $STATUS)" test "$STATUS" -eq 0
    check "close: 'Faltwerk has terminated' on stdout" \
        grep -q "Faltwerk has terminated" "$tmp/faltwerk-close.out"
}

x11_errors_test() {
    echo "# X errors as the window closes"
    "$X11_ERRORS" >"$tmp/x11-errors.out" 2>&1
    local status=$?
    sed 's/^/#   /' "$tmp/x11-errors.out"
    check "X errors: a message to a closed window passes, any other error is still reported" \
        test "$status" -eq 0
}

# --- run -------------------------------------------------------------------------

no_display_test
start_xvfb
if [[ -n $PROBE ]]; then
    probe_test
    pointer_probe_test
else
    skip "key probe not given"
fi
if [[ -z $PROBE ]]; then
    skip "full screen: key probe not given"
elif ! command -v openbox >/dev/null; then
    skip "full screen: needs a window manager (openbox)"
else
    fullscreen_test
fi
program_test
pointer_program_test
if command -v openbox >/dev/null; then
    pointer_fullscreen_test
else
    skip "mouse in full screen: needs a window manager (openbox)"
fi
run_test
if [[ -n $WM_CLOSE ]]; then close_test; else skip "window close: wm_close not given"; fi
if [[ -n $X11_ERRORS ]]; then x11_errors_test; else skip "X errors: x11_errors_probe not given"; fi

if ((failures == 0)); then
    echo "PASS: window test"
    exit 0
fi
echo "FAIL: window test ($failures checks failed)"
exit 1
