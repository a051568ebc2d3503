# Sourced by the install tests: one line of output per check, and the end.
failures=0
ok() { echo "ok   - $*"; }
fail() {
    echo "FAIL - $*"
    failures=$((failures + 1))
}
check() {  # check LABEL COMMAND...
    local label=$1
    shift
    if "$@"; then ok "$label"; else fail "$label"; fi
}
# finish_checks NAME: the verdict and the status.
finish_checks() {
    if ((failures == 0)); then
        echo "PASS: $1"
        exit 0
    fi
    echo "FAIL: $1 ($failures checks failed)"
    exit 1
}
