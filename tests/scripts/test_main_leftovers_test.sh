#!/usr/bin/env bash
# A test program leaves nothing in the temporary folder, as root or not: its home folder, Qt's
# runtime folder and the home of a death test's child (the program run again) all go with it. The
# probe's cases make each; the temporary folder is one of the test's own (TMPDIR).
# Usage: test_main_leftovers_test.sh <test_support_probe>
set -u
probe="$1"
. "$(dirname "$0")/cases.sh"
case_name="a death test and Qt's runtime folder"
mkdir "$work/tmp"
out="$(env -u XDG_RUNTIME_DIR TMPDIR="$work/tmp" QT_QPA_PLATFORM=offscreen "$probe" "--gtest_filter=Leftovers.*" 2>&1)" ||
    fail "the probe failed: $out"
left="$(find "$work/tmp" -mindepth 1 -maxdepth 1 | sed "s|^$work/tmp/||" | paste -sd " ")"
[ -z "$left" ] || fail "left in the temporary folder: $left"
passed "test main leftovers"
