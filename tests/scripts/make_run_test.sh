#!/usr/bin/env bash
# `make run`, `make run-remote` and `make run-fileup` build what the program they start needs and
# nothing of the tests or the benchmarks: each one's build, as the Makefile runs it, is read from
# `make -n`, and what it builds from the build's own graph (every file its targets are made from,
# ninja -t inputs), on this build folder.
# Usage: make_run_test.sh <source folder> <build folder>
set -u
source_dir="$(cd "$1" && pwd)"
build="$(cd "$2" && pwd)"
. "$(dirname "$0")/cases.sh"
if [ ! -f "$build/build.ninja" ]; then
    echo "SKIP: $build is not a Ninja build, whose graph this test reads"
    exit 0
fi

for case_name in run run-remote run-fileup; do
    plan="$(make -n -C "$source_dir" --no-print-directory "$case_name" BUILD_DIR="$build" 2>&1)" ||
        { fail "make -n failed: $plan"; continue; }
    builds="$(grep -E "^cmake --build " <<<"$plan")"
    [ "$(grep -c . <<<"$builds")" = 1 ] || { fail "not one build in its plan: $plan"; continue; }
    # The targets after --target; without one, the whole build.
    targets="$(sed -n 's/.* --target //p' <<<"$builds")"
    inputs="$(ninja -C "$build" -t inputs ${targets:-all} 2>&1)" ||
        { fail "ninja could not list what it builds: $inputs"; continue; }
    program="kv${case_name#run-}"
    [ "$program" != kvrun ] || program=kvpool
    grep -q "^src/apps/CMakeFiles/$program.dir/.*\.o$" <<<"$inputs" ||
        fail "$program is not built by: $builds"
    # Files of the build folder are named from it, the sources by their whole path.
    extra="$(sed -e "s|^$build/||" -e "s|^$source_dir/||" <<<"$inputs" | grep -E "^(tests|bench|fuzz)/" | head -n 3 | paste -sd " ")"
    [ -z "$extra" ] || fail "it builds tests or benchmarks ($builds), from: $extra"
done
passed "make run"
