# What the script tests share, sourced: a folder of their own ($work, removed when the test ends),
# and a tally of the failed checks of the case at hand ($case_name), which `passed` reports at the end.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL [$case_name]: $*"
    failures=$((failures + 1))
}
# passed <what>: ends the test, failing where a check failed.
passed() {
    if [ "$failures" -gt 0 ]; then
        echo "$failures failures"
        exit 1
    fi
    echo "$1 test passed"
}
