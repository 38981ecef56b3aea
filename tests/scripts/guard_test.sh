#!/usr/bin/env bash
# tests/scripts/guard.py, through which every test entry runs, on entries of a small build of its
# own: one that ctest kills at its limit and one that ends, each leaving a process in a session of
# its own (its parent gone) and a folder in /tmp. Neither outlives its entry; the entry's exit
# status is its command's.
# Usage: guard_test.sh <guard.py>
set -u
guard="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
. "$(dirname "$0")/cases.sh"
# Names the leftovers of this run alone.
mark="kv-guard-test-$$"
# Run by another user than root, the entries' folders are the machine's /tmp's, where the guard
# does not remove them: the test does.
if [ "$(id -u)" != 0 ]; then
    trap 'for made in "$work"/*.folder; do [ -s "$made" ] && rm -rf "$(cat "$made")"; done; rm -rf "$work"' EXIT
fi
mkdir -p "$work/p"
cat >"$work/p/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.20)
project(p NONE)
enable_testing()
foreach(name killed ends)
    add_test(NAME \${name} COMMAND /usr/bin/python3 "$guard" bash -c [[
        folder="\$(mktemp -d)" && echo "\$folder" >"\$0/\$1.folder" &&
        setsid bash -c "(exec -a \$2-\$1 sleep 300) &" </dev/null >/dev/null 2>&1 &&
        sleep 0.5 && [ "\$1" = ends ] && exit 3
        sleep 300]] "$work" \${name} "$mark")
endforeach()
set_tests_properties(killed PROPERTIES TIMEOUT 5)
set_tests_properties(ends PROPERTIES SKIP_RETURN_CODE 3)
CMAKE
cmake -S "$work/p" -B "$work/p/build" >/dev/null || { echo "FAIL: the build of the entries was not configured"; exit 1; }
out="$(ctest --test-dir "$work/p/build" -j2 2>&1)"
for case_name in killed ends; do
    [ -s "$work/$case_name.folder" ] || { fail "the entry did not run: $out"; continue; }
    if [ "$case_name" = killed ]; then
        grep -q "killed .*Timeout" <<<"$out" || fail "it was not killed at its limit: $out"
    else
        grep -q "ends .*Skipped" <<<"$out" || fail "its status was not its command's (3): $out"
    fi
    # The watcher removes the folder once the entry has ended: a moment after ctest saw the end.
    for _ in $(seq 100); do
        left="$(pgrep -f "^$mark-$case_name ")"
        [ -z "$left" ] && { [ "$(id -u)" != 0 ] || [ ! -e "$(cat "$work/$case_name.folder")" ]; } && break
        sleep 0.1
    done
    [ -z "$left" ] || { fail "its process outlived it: $(ps -o pid,ppid,args -p "$left")"; kill -KILL $left; }
    if [ "$(id -u)" = 0 ]; then
        [ ! -e "$(cat "$work/$case_name.folder")" ] || fail "its folder stays: $(cat "$work/$case_name.folder")"
    fi
done
[ "$(id -u)" = 0 ] || echo "SKIP: the folders an entry leaves in /tmp go with it only where it runs as root"
passed guard
