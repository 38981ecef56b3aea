#!/usr/bin/env bash
# scripts/run-fuzzers on a fuzz build of one target, a copy of fuzz_cp1252 (with the code it fuzzes)
# built as the fuzz build builds it: where the copy's input handling has undefined behaviour
# planted, the run fails and keeps the sanitizer's report and the input that shows it in the folder
# it names, also when the copy was built to go on after a report; the target as it is passes and
# leaves nothing behind.
# Usage: run_fuzzers_test.sh <run-fuzzers> <source-dir> <the fuzz build's compile options...>
set -u
run_fuzzers="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
source_dir="$2"
shift 2
options=("$@")
for tool in clang++ pkg-config; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing (scripts/install-deps --test brings it)"; exit 77; }
done

. "$(dirname "$0")/cases.sh"

read -r -a qt <<<"$(pkg-config --cflags Qt6Core)"
compile() { clang++ -std=c++20 -fPIC "$@" "${qt[@]}" -I"$source_dir/src"; }
# The fuzzed code and the one it takes from the platform layer (which characters cannot be seen).
fuzzed=(core/Cp1252 platform/PathNames)
objects=()
for unit in "${fuzzed[@]}"; do
    objects+=("$work/$(basename "$unit").o")
    if ! compile "${options[@]}" -c "$source_dir/src/$unit.cpp" -o "${objects[-1]}" 2>"$work/compile.log"; then
        echo "FAIL: the fuzzed code does not build with the fuzz build's options: $(cat "$work/compile.log")"
        exit 1
    fi
done
# Signed overflow on every input that is not empty, before the target's own work.
sed -e '/^#include <cstdlib>/a #include <climits>' \
    -e '/LLVMFuzzerTestOneInput/a \    if (size > 0) { volatile int planted = INT_MAX; planted = planted + data[0] + 1; }' \
    "$source_dir/fuzz/fuzz_cp1252.cpp" >"$work/planted.cpp"
grep -q "planted = planted" "$work/planted.cpp" || { echo "FAIL: the fault was not planted: the target's text changed"; exit 1; }
cp "$source_dir/fuzz/fuzz_cp1252.cpp" "$work/unplanted.cpp"

# name | source | build options (recover: the fuzz build's, less halting on a report) | a finding
recoverable=()
for option in "${options[@]}"; do [ "$option" = -fno-sanitize-recover=all ] || recoverable+=("$option"); done
cases=(
    "built as the fuzz build is|planted|halt|yes"
    "built to go on after a report|planted|recover|yes"
    "the target as it is|unplanted|halt|no"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r case_name source build finding <<<"$entry"
    build_dir="$work/build-$source-$build"
    mkdir -p "$build_dir/fuzz"
    if [ "$build" = halt ]; then flags=("${options[@]}"); else flags=("${recoverable[@]}"); fi
    if ! compile "${flags[@]}" "$work/$source.cpp" "${objects[@]}" -fsanitize=fuzzer,address,undefined \
        $(pkg-config --libs Qt6Core) -o "$build_dir/fuzz/fuzz_cp1252" 2>"$work/compile.log"; then
        fail "it did not build: $(cat "$work/compile.log")"
        continue
    fi
    mkdir "$build_dir/cwd"
    out="$(cd "$build_dir/cwd" && env -u UBSAN_OPTIONS bash "$run_fuzzers" "$build_dir" 2 1 2>&1)"
    status=$?
    kept="$build_dir/fuzz-findings/fuzz_cp1252"
    if [ "$finding" = yes ]; then
        [ "$status" -ne 0 ] || fail "the run passed: $out"
        grep -qF "kept in $kept" <<<"$out" || fail "the folder with the finding is not named: $out"
        grep -q "runtime error: signed integer overflow" "$kept/log" 2>/dev/null ||
            fail "the report is not kept: $(cat "$kept/log" 2>/dev/null)"
        inputs=("$kept"/crash-*)
        [ -s "${inputs[0]}" ] || fail "the input that shows it is not kept: $(ls -A "$kept" 2>/dev/null)"
    else
        [ "$status" -eq 0 ] || fail "the run failed: $out"
        [ ! -e "$build_dir/fuzz-findings" ] || fail "it left $(ls -A "$build_dir/fuzz-findings")"
    fi
    # Nothing is written where the run was started.
    [ -z "$(ls -A "$build_dir/cwd")" ] || fail "it left $(ls -A "$build_dir/cwd") in the folder it was started in"
done

passed run-fuzzers
