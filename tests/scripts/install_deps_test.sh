#!/usr/bin/env bash
# install-deps on a machine that has everything: every name of both lists is a real, installed
# package, and runs of either list print nothing and never reach apt-get or sudo (so no network
# is needed), whatever language apt speaks. Its usage is told whole, and `make uninstall` never installs packages.
# Usage: install_deps_test.sh <install-deps> <the build's servers folder>
# The servers are those the build's tests start: unpacked for the HOME the build was configured
# with, so the runs are given that cache folder, whatever HOME the test runs with.
set -u
script="$1"
servers="$2"
if [[ "$servers" != /*/kvsuite/test-servers ]]; then
    echo "FAIL: the build's servers folder $servers is not one install-deps unpacks into"
    exit 1
fi
export XDG_CACHE_HOME="${servers%/kvsuite/test-servers}"
source_dir="$(cd "$(dirname "$script")/.." && pwd)"
stubs="$(mktemp -d)"
trap 'rm -rf "$stubs"' EXIT
for tool in apt-get apt sudo dpkg; do
    printf '#!/bin/sh\necho "%s $*" >> "%s/calls"\nexit 1\n' "$tool" "$stubs" > "$stubs/$tool"
    chmod +x "$stubs/$tool"
done

names=""
for list in run test; do
    listed="$("$script" --list "$list")" || { echo "FAIL: --list $list failed"; exit 1; }
    [ -n "$listed" ] || { echo "FAIL: no package on the $list list"; exit 1; }
    names="$names $listed"
done
# The dpkg states of the listed packages, "name state" a line.
states() {
    dpkg-query -W -f='${Package} ${Status}\n' $names 2>/dev/null | awk '$2 ~ /^(install|hold)$/ && $3 == "ok" { sub(/:.*/, "", $1); print $1, $4 }'
}
# Another package run on the machine (unattended upgrades, a developer's apt) may be unpacking or
# configuring a listed package: it is still installed, and the runs below wait until that run is
# through with it, as install-deps itself would install it again meanwhile.
for i in $(seq 300); do
    busy="$(states | awk '$2 ~ /^(half-installed|unpacked|half-configured)$/ { print $1 }' | tr '\n' ' ')"
    [ -n "$busy" ] || break
    [ "$i" -gt 1 ] || echo "waiting for another package run to finish with: $busy"
    sleep 2
done
# A virtual name is never reported installed under its own name.
declare -A installed=()
while read -r name state; do
    case "$state" in not-installed | config-files) ;; *) installed["$name"]=1 ;; esac
done < <(states)
for p in $names; do
    if [ -z "${installed[$p]:-}" ]; then
        echo "FAIL: $p is not an installed package"
        exit 1
    fi
done

# In English and in another language (apt's words translated, where its translations are here).
where="the servers this build's tests start are in $servers, fixed when the build was configured:"
where+=" \`make test-deps\` with the HOME the build was configured with unpacks them there"
for language in "" de; do
    for run in "" --test ""; do
        out="$(PATH="$stubs:$PATH" LANG=C.UTF-8 LANGUAGE="$language" "$script" $run 2>&1)" ||
            { echo "FAIL: run '$run' (LANGUAGE=$language) exited non-zero ($where): $out"; exit 1; }
        if [ -n "$out" ]; then echo "FAIL: run '$run' (LANGUAGE=$language) printed ($where): $out"; exit 1; fi
    done
done
if [ -e "$stubs/calls" ]; then echo "FAIL: package tools were called: $(cat "$stubs/calls")"; exit 1; fi

# A wrong argument gets the whole usage: every way to call the script, and no other line.
for bad in --bogus "--list bogus" "--test extra"; do
    usage="$("$script" $bad 2>&1)"
    status=$?
    [ "$status" -eq 2 ] || { echo "FAIL: '$bad' exited with $status, not 2"; exit 1; }
    for call in "" " --test" " --list" " --list run"; do
        if ! grep -qE "^  scripts/install-deps$call {2,}[a-z]" <<<"$usage"; then
            echo "FAIL: the usage after '$bad' lacks 'scripts/install-deps$call': $usage"
            exit 1
        fi
    done
    if [ "$(grep -cv '^  scripts/install-deps ' <<<"$usage")" -ne 1 ]; then
        echo "FAIL: the usage after '$bad' holds other lines: $usage"
        exit 1
    fi
done

# `make uninstall` removes what an install wrote; it installs nothing, with a prefix or without.
for prefix in "" "PREFIX=$stubs/prefix"; do
    plan="$(make -n -C "$source_dir" --no-print-directory uninstall BUILD_DIR="$stubs/build" $prefix 2>&1)"
    if grep -q "install-deps" <<<"$plan"; then echo "FAIL: make uninstall $prefix runs install-deps: $plan"; exit 1; fi
    if ! grep -q "KvUninstall.cmake" <<<"$plan"; then echo "FAIL: make uninstall $prefix does not uninstall: $plan"; exit 1; fi
done
# Without CMake, make uninstall says what it needs, and fails.
nocmake="$stubs/nocmake"
mkdir -p "$nocmake"
for tool in make sh sed; do ln -s "$(command -v "$tool")" "$nocmake/$tool"; done
out="$(PATH="$nocmake" make -C "$source_dir" --no-print-directory uninstall BUILD_DIR="$stubs/build" \
    PREFIX="$stubs/prefix" 2>&1)"
status=$?
if [ "$status" -eq 0 ] || ! grep -q "^make uninstall needs CMake, which is not installed here" <<<"$out"; then
    echo "FAIL: make uninstall without cmake exited with $status and said: $out"
    exit 1
fi
echo "install-deps test passed"
