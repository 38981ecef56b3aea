#!/usr/bin/env bash
# install-deps on a machine that has everything: every name of both lists is a real, installed
# package, and runs of either list print nothing and never reach apt-get or sudo (so no network
# is needed).
set -u
script="$1"
stubs="$(mktemp -d)"
trap 'rm -rf "$stubs"' EXIT
for tool in apt-get apt sudo; do
    printf '#!/bin/sh\necho "%s $*" >> "%s/calls"\nexit 1\n' "$tool" "$stubs" > "$stubs/$tool"
    chmod +x "$stubs/$tool"
done

names=""
for list in run test; do
    listed="$("$script" --list "$list")" || { echo "FAIL: --list $list failed"; exit 1; }
    [ -n "$listed" ] || { echo "FAIL: no package on the $list list"; exit 1; }
    names="$names $listed"
done
# A virtual name is never reported installed under its own name.
declare -A installed=()
while read -r name status; do
    [ "$status" = "install ok installed" ] && installed["${name%%:*}"]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' $names 2>/dev/null)
for p in $names; do
    if [ -z "${installed[$p]:-}" ]; then
        echo "FAIL: $p is not an installed package"
        exit 1
    fi
done

for run in "" --test ""; do
    out="$(PATH="$stubs:$PATH" "$script" $run 2>&1)" || { echo "FAIL: run '$run' exited non-zero: $out"; exit 1; }
    if [ -n "$out" ]; then echo "FAIL: run '$run' printed: $out"; exit 1; fi
done
if [ -e "$stubs/calls" ]; then echo "FAIL: package tools were called: $(cat "$stubs/calls")"; exit 1; fi
echo "install-deps test passed"
