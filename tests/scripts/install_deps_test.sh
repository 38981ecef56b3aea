#!/usr/bin/env bash
# install-deps on a machine that has everything: every listed name is a real, installed package,
# and two runs in a row print nothing and never reach apt-get or sudo (so no network is needed).
set -u
script="$1"
stubs="$(mktemp -d)"
trap 'rm -rf "$stubs"' EXIT
for tool in apt-get apt sudo; do
    printf '#!/bin/sh\necho "%s $*" >> "%s/calls"\nexit 1\n' "$tool" "$stubs" > "$stubs/$tool"
    chmod +x "$stubs/$tool"
done

names="$("$script" --list)" || { echo "FAIL: --list failed"; exit 1; }
[ -n "$names" ] || { echo "FAIL: no package listed"; exit 1; }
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

for run in 1 2; do
    out="$(PATH="$stubs:$PATH" "$script" 2>&1)" || { echo "FAIL: run $run exited non-zero: $out"; exit 1; }
    if [ -n "$out" ]; then echo "FAIL: run $run printed: $out"; exit 1; fi
done
if [ -e "$stubs/calls" ]; then echo "FAIL: package tools were called: $(cat "$stubs/calls")"; exit 1; fi
echo "install-deps test passed"
