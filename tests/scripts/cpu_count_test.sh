#!/usr/bin/env bash
# scripts/cpu-count, which the Makefile takes as its jobs, run in cpu groups of the test's own with
# the quota each case gives (on the group itself or on one above it) and on the cores each case
# allows: the processors that time allows, rounded up, never more than the cores, at least 1. Cpu
# groups are made by root only; elsewhere the test says so and tries nothing.
# Usage: cpu_count_test.sh <cpu-count>
set -u
script="$1"
. "$(dirname "$0")/cases.sh"
cores="$(nproc)"

if [ "$(id -u)" != 0 ]; then
    echo "SKIP: cpu groups are made by root only"
    exit 0
fi
if [ -w /sys/fs/cgroup/cpu ] && [ -e /sys/fs/cgroup/cpu/cpu.cfs_period_us ]; then
    base="/sys/fs/cgroup/cpu/kv-cpu-count-$$"
    set_quota() { echo 100000 >"$1/cpu.cfs_period_us" && echo "${2:--1}" >"$1/cpu.cfs_quota_us"; }
elif [ -w /sys/fs/cgroup/cgroup.subtree_control ] && grep -qw cpu /sys/fs/cgroup/cgroup.subtree_control; then
    base="/sys/fs/cgroup/kv-cpu-count-$$"
    set_quota() { echo "${2:-max} 100000" >"$1/cpu.max"; }
else
    echo "SKIP: no cpu group hierarchy this machine lets the test write"
    exit 0
fi
mkdir "$base" || { echo "FAIL: the test's cpu group could not be made"; exit 1; }
# The groups go once their processes have ended: the inner ones first.
trap 'find "$base" -depth -type d -exec rmdir {} + 2>/dev/null; rm -rf "$work"' EXIT
# Groups below the top take the cpu controller where the hierarchy is the unified one. A machine
# that gives the test's groups no quota (a container's hierarchy, mounted but not its own) is said.
[ -e "$base/cgroup.subtree_control" ] && echo +cpu >"$base/cgroup.subtree_control" 2>/dev/null
if ! { mkdir "$base/probe" && set_quota "$base/probe" 50000; } 2>/dev/null; then
    echo "SKIP: this machine does not let the test give a cpu group of its own a quota"
    exit 0
fi

# name | quota of the group above (µs per 100000, "" none) | quota of the group itself | cores allowed ("" all) | expected
min() { [ "$1" -lt "$2" ] && echo "$1" || echo "$2"; }
cases=(
    "no quota||||$cores"
    "a fifth of a core||20000||1"
    "one and a half processors, rounded up||150000||$(min 2 "$cores")"
    "more processors than there are cores||$((100000 * (cores + 4)))||$cores"
    "the quota of the group above|150000|||$(min 2 "$cores")"
    "the smaller of the two quotas|300000|120000||$(min 2 "$cores")"
    "fewer cores than the quota allows||300000|0|1"
)
n=0
for row in "${cases[@]}"; do
    IFS='|' read -r case_name outer inner allowed expected <<<"$row"
    n=$((n + 1))
    group="$base/c$n"
    mkdir "$group" || { fail "the group could not be made"; continue; }
    set_quota "$group" "$outer"
    [ -e "$group/cgroup.subtree_control" ] && echo +cpu >"$group/cgroup.subtree_control"
    mkdir "$group/inner" && set_quota "$group/inner" "$inner"
    run=(sh "$script")
    [ -n "$allowed" ] && run=(taskset -c "$allowed" "${run[@]}")
    got="$(bash -c 'echo $$ >"$0/cgroup.procs" && exec "$@"' "$group/inner" "${run[@]}")"
    [ "$got" = "$expected" ] || fail "gave '$got', not $expected"
done
passed "cpu-count"
