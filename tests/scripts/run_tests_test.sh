#!/usr/bin/env bash
# scripts/run-tests on a small build of its own: the cases a test program skipped are counted and
# listed with their reasons, the security cases apart, and so are the test entries ctest did not run;
# the run fails where ctest does, and CI's run (--ci) also where a security case or an entry did not
# run. make test and make sanitize run their tests through it, CI's run with --ci.
# Usage: run_tests_test.sh <run-tests> <test_support_probe>
set -u
run_tests="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
probe="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
source_dir="$(cd "$(dirname "$run_tests")/.." && pwd)"
. "$(dirname "$0")/cases.sh"

# project <name> <cmake lines>: a build of test entries alone, configured in $work/<name>/build.
project() {
    mkdir -p "$work/$1"
    printf 'cmake_minimum_required(VERSION 3.20)\nproject(p NONE)\nenable_testing()\n%s\n' "$2" >"$work/$1/CMakeLists.txt"
    cmake -S "$work/$1" -B "$work/$1/build" >/dev/null || { echo "FAIL: cmake could not configure $1"; exit 1; }
}
# A test program's entry as the suite's test entries are made: its results in test-results.
probe_entry() {
    printf 'add_test(NAME %s COMMAND "%s" "--gtest_filter=%s")\n' "$1" "$probe" "$2"
    printf 'set_tests_properties(%s PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GTEST_OUTPUT=xml:${CMAKE_BINARY_DIR}/test-results/%s.xml")\n' "$1" "$1"
}
skipping_entry='add_test(NAME stand_ins COMMAND sh -c "echo \"SKIP: flock is missing: the stand-in package tools need it\"; exit 77")
set_tests_properties(stand_ins PROPERTIES SKIP_RETURN_CODE 77)'

# A script that could not try a case says "SKIP: <why>" and passes; a long output keeps the line.
partly_skipping_entry='add_test(NAME partly COMMAND sh -c "seq 3000; echo \"SKIP: the full disk not tried (mounting needs the superuser)\"")'

case_name="skips"
project skips "$(probe_entry test_probe 'SkipReport.*')
$skipping_entry
$partly_skipping_entry
add_test(NAME passes COMMAND true)"
out="$("$run_tests" "$work/skips/build" -j 2 2>&1)"
status=$?
[ "$status" -eq 0 ] || fail "a run whose tests passed failed ($status): $out"
grep -q "^run-tests: 3 test cases skipped, 1 test entry not run (results in $work/skips/build/test-results):" <<<"$out" ||
    fail "the counts are not said: $out"
grep -q "^    partly: the full disk not tried (mounting needs the superuser)$" <<<"$out" ||
    fail "the script's case it could not try is not said: $out"
grep -q "^  security cases not run (1): .*the full run needs root" <<<"$out" &&
    grep -q "^    test_probe SkipReport.IsASecurityCaseThatCannotRunHere: switching to other users' ids needs the superuser$" <<<"$out" ||
    fail "the security case is not said apart, with its reason: $out"
grep -q "^  other cases skipped (2):" <<<"$out" &&
    grep -q "^    test_probe SkipReport.SkipsForWantOfAFileSystem: no small file system: mount: Operation not permitted$" <<<"$out" ||
    fail "the other skipped case is not said with its reason: $out"
grep -q "^    stand_ins: SKIP_RETURN_CODE=77; SKIP: flock is missing: the stand-in package tools need it$" <<<"$out" ||
    fail "the entry not run is not said with its reason: $out"
grep -q "SkipReport.Runs" <<<"$out" && fail "a case that ran is listed: $out"

case_name="skips in CI"
out="$("$run_tests" "$work/skips/build" --ci 2>&1)"
status=$?
[ "$status" -ne 0 ] || fail "CI's run passed without a security case and a test entry: $out"
grep -q "^run-tests: failed: in CI every security case and every test entry must run (1 security case and 1 test entry did not)" <<<"$out" ||
    fail "why CI's run failed is not said: $out"

# A skip that is no security case, and no entry left out: CI's run passes, saying what skipped.
case_name="another skip in CI"
project other "$(probe_entry test_probe 'SkipReport.Runs:SkipReport.SkipsForWantOfAFileSystem')"
out="$("$run_tests" "$work/other/build" --ci 2>&1)"
status=$?
[ "$status" -eq 0 ] || fail "CI's run failed for a skip that is no security case ($status): $out"
grep -q "^run-tests: 1 test case skipped (results in" <<<"$out" || fail "the skip is not said: $out"

# An entry that left no results of its own (it ended before writing them) is not judged by an
# earlier run's.
case_name="nothing skipped"
project all 'add_test(NAME test_probe COMMAND true)'
mkdir -p "$work/all/build/test-results"
cp "$work/skips/build/test-results/test_probe.xml" "$work/all/build/test-results/test_probe.xml"
out="$("$run_tests" "$work/all/build" --ci 2>&1)"
status=$?
[ "$status" -eq 0 ] || fail "it failed ($status): $out"
grep -q "^run-tests: every test case ran; none was skipped$" <<<"$out" || fail "an earlier run's results were read: $out"

case_name="a failure"
project failing "$(probe_entry test_probe 'SkipReport.*')
add_test(NAME fails COMMAND false)"
out="$("$run_tests" "$work/failing/build" 2>&1)"
status=$?
[ "$status" -ne 0 ] || fail "a failed test passed the run: $out"
grep -q "^run-tests: 2 test cases skipped" <<<"$out" || fail "the skips are not said after a failure: $out"

# The README's test command and CI's run, as a make of its own plans them (not with the variables
# of a make this test runs under).
case_name="make"
unset MAKEFLAGS MFLAGS MAKELEVEL CI_RUN
plan="$(make -n -C "$source_dir" --no-print-directory test BUILD_DIR="$work/b" JOBS=3 2>&1)"
grep -q "^scripts/run-tests $work/b  *--output-on-failure --no-tests=error -j 3$" <<<"$plan" ||
    fail "make test does not run its tests through run-tests: $plan"
plan="$(make -n -C "$source_dir" --no-print-directory test BUILD_DIR="$work/b" CI_RUN=1 2>&1)"
grep -q "^scripts/run-tests $work/b --ci " <<<"$plan" || fail "make test CI_RUN=1 does not run them as CI's run: $plan"
plan="$(make -n -C "$source_dir" --no-print-directory sanitize SANITIZE_DIR="$work/s" 2>&1)"
grep -q "scripts/run-tests $work/s " <<<"$plan" || fail "make sanitize does not run its tests through run-tests: $plan"

passed run-tests
