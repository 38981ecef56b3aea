#!/usr/bin/env bash
# install-deps stopped in the middle of its package run, in a throw-away root: the package tools
# are stand-ins that do to that root what Debian's do (unit files and their enable links, boot
# scripts and their rc links, services started through policy-rc.d, dpkg's lock), and the run is
# paused between two packages. Whether the script is killed outright (its package run goes on
# alone), stopped with SIGTERM or interrupted with Ctrl-C, once it or its next run is done no
# policy-rc.d of the script's is left, no service the install added is enabled or running, and the
# user's own policy-rc.d and own enabled, running service are as they were.
# Usage: install_deps_interrupted_test.sh <install-deps>
set -u
script="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"

for tool in flock setsid; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool (util-linux) is missing: the stand-in package tools need it"
        exit 77
    fi
done
if ! env --default-signal=INT true 2>/dev/null; then
    echo "SKIP: env --default-signal (coreutils 8.31 or later) is missing: a script started in the background ignores Ctrl-C without it"
    exit 77
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL [$case_name]: $*"
    failures=$((failures + 1))
}

# The commands install-deps and the stand-ins use, from the machine; systemctl only where a case
# puts its stand-in, so that a case without it sees a machine without systemd.
tools="$work/tools"
mkdir -p "$tools"
for tool in bash sh env id sed grep find sort comm cut awk printf tee chmod mv mkdir rm rmdir ln head tr \
    sleep cat touch flock setsid basename dirname readlink ls cmp; do
    path="$(command -v "$tool")" || { echo "FAIL: $tool is missing"; exit 1; }
    ln -s "$path" "$tools/$tool"
done

# What each package of the stand-in world brings: "unit <name> <wanted by> [<also>,...]",
# "initd <name>", or "sysunit <name> <wanted by>", a unit of the init system's own package that
# comes along (systemd, into a tree without it). cups-daemon's service names one of the user's own
# units under Also=, so that disabling it takes that one along unless the script puts it back.
cat >"$work/catalogue" <<'EOF'
lighttpd unit lighttpd.service multi-user.target
lighttpd initd lighttpd
lighttpd sysunit systemd-pstore.service sysinit.target
lighttpd unit remote-fs.target multi-user.target
cups-daemon unit cups.service multi-user.target cups.socket,cups.path,mine.service
cups-daemon unit cups.socket sockets.target
cups-daemon unit cups.path paths.target
cups-daemon initd cups
python3-aiosmtpd unit relay.service multi-user.target
perl initd oldstyle
mine-tools unit mine.service multi-user.target
mine-tools initd mine
EOF
# What the install may leave enabled: the init system's own service, and a target.
kept_links="/etc/systemd/system/multi-user.target.wants/remote-fs.target
/etc/systemd/system/sysinit.target.wants/systemd-pstore.service"
# The packages the run installs, in this order; the pause comes after the first is set up and the
# second unpacked.
to_install="lighttpd cups-daemon python3-aiosmtpd perl"

bin="$work/bin"
sysbin="$work/systemd-bin"
mkdir -p "$bin" "$sysbin"

# Shared by the stand-ins: the root, the log, and how a service is started through policy-rc.d.
cat >"$work/common.sh" <<'EOF'
R="$KV_INSTALL_DEPS_ROOT"
log() { echo "$*" >>"$STUBS/calls"; }
booted() { [ -d "$R/run/systemd/system" ] && command -v systemctl >/dev/null; }
# invoke-rc.d and deb-systemd-invoke: a start is asked of policy-rc.d first; 101 forbids it.
start_service() {
    local answer=0
    if [ -e "$R/usr/sbin/policy-rc.d" ]; then
        "$R/usr/sbin/policy-rc.d" "$1" start
        answer=$?
    fi
    [ "$answer" -eq 101 ] || touch "$R/run/started/$1"
}
# Removes a unit's enable links; "also": with the units it names under Also=, as systemctl does.
disable_unit() {
    local unit="$1" also=""
    rm -f "$R/etc/systemd/system/"*.wants/"$unit"
    if [ "${2:-}" = also ]; then also="$(sed -n 's/^Also=//p' "$R/lib/systemd/system/$unit" 2>/dev/null | tr ',' ' ')"; fi
    for unit in $also; do rm -f "$R/etc/systemd/system/"*.wants/"$unit"; done
}
EOF

cat >"$bin/apt-get" <<'EOF'
#!/bin/bash
. "$STUBS/common.sh"
log "apt-get $*"
args=()
for a in "$@"; do case "$a" in -*) ;; DPkg::*) ;; *) args+=("$a") ;; esac; done
lock="$R/var/lib/dpkg/lock-frontend"
case "${args[0]:-}" in
    update) exit 0 ;;
    check) # as apt, which refuses to work after dpkg was stopped in the middle
        flock "$lock" true
        if compgen -G "$R/var/lib/dpkg/updates/*" >/dev/null; then exit 100; fi
        exit 0
        ;;
    install) ;;
    *) exit 0 ;;
esac
exec 9>"$lock"
flock 9
interrupted=0
trap 'interrupted=1' INT # as apt: the package in hand is finished, then the run stops
# dpkg's journal holds a package from its unpacking to the end of its set-up.
unpack() {
    local kind name wanted also
    echo "$1" >"$R/var/lib/dpkg/updates/0000"
    while read -r _ kind name wanted also; do
        case "$kind" in
            unit | sysunit)
                printf '[Unit]\n[Service]\n[Install]\nWantedBy=%s\n' "$wanted" >"$R/lib/systemd/system/$name"
                if [ -n "$also" ]; then echo "Also=$also" >>"$R/lib/systemd/system/$name"; fi
                if [ "$kind" = sysunit ]; then echo "/lib/systemd/system/$name" >>"$R/var/lib/dpkg/info/systemd.list"; fi
                ;;
            initd)
                printf '#!/bin/sh\nm="%s/run/started/%s"\ncase "$1" in status) [ -e "$m" ] ;; stop) rm -f "$m" ;; start) touch "$m" ;; esac\n' \
                    "$R" "$name" >"$R/etc/init.d/$name"
                chmod +x "$R/etc/init.d/$name"
                ;;
        esac
    done < <(grep "^$1 " "$STUBS/catalogue")
}
# The maintainer scripts: deb-systemd-helper enable, update-rc.d defaults, then the start; a
# unit is started only by a running systemd.
configure() {
    local kind name wanted also
    while read -r _ kind name wanted also; do
        case "$kind" in
            unit | sysunit)
                mkdir -p "$R/etc/systemd/system/$wanted.wants"
                ln -sfn "/lib/systemd/system/$name" "$R/etc/systemd/system/$wanted.wants/$name"
                if [ "$kind" = unit ] && booted && [ "${name%.service}" != "$name" ]; then start_service "${name%.service}"; fi
                ;;
            initd)
                for l in 2 3 4 5; do
                    [ -e "$R/etc/rc$l.d/K01$name" ] || ln -sfn "../init.d/$name" "$R/etc/rc$l.d/S01$name"
                done
                for l in 0 1 6; do ln -sfn "../init.d/$name" "$R/etc/rc$l.d/K01$name"; done
                booted || start_service "$name"
                ;;
        esac
    done < <(grep "^$1 " "$STUBS/catalogue")
    echo "$1" >>"$R/var/lib/dpkg/installed"
    rm -f "$R/var/lib/dpkg/updates/0000"
}
status=0
for p in "${args[@]:1}"; do
    unpack "$p"
    if [ -e "$STUBS/pause" ] && [ "$p" = "$(cat "$STUBS/pause")" ]; then
        touch "$STUBS/paused"
        while [ ! -e "$STUBS/go" ]; do sleep 0.05; done
    fi
    configure "$p"
    if [ "$interrupted" = 1 ]; then status=100; break; fi
done
# An upgrade of the user's own package comes along: its scripts enable and restart its service.
configure mine-tools
touch "$STUBS/apt-done"
exit "$status"
EOF

# A line of the installed list is a package, installed, or a package and its dpkg state.
cat >"$bin/dpkg-query" <<'EOF'
#!/bin/bash
names=" "
for p in "$@"; do case "$p" in -*) ;; *) names+="$p " ;; esac; done
awk -v names="$names" 'index(names, " " $1 " ") { print $1, "install ok", ($2 == "" ? "installed" : $2) }' \
    "$KV_INSTALL_DEPS_ROOT/var/lib/dpkg/installed"
EOF

# dpkg --configure -a ends what a stopped run left (the rest of the run is apt's to do again).
cat >"$bin/dpkg" <<'EOF'
#!/bin/bash
. "$STUBS/common.sh"
log "dpkg $*"
if [ "$*" = "--configure -a" ]; then rm -f "$R/var/lib/dpkg/updates/"*; fi
EOF

cat >"$bin/update-rc.d" <<'EOF'
#!/bin/bash
. "$STUBS/common.sh"
log "update-rc.d $*"
name="$1"
[ "${2:-}" = disable ] || exit 0
for l in 2 3 4 5; do
    for s in "$R/etc/rc$l.d/S"[0-9][0-9]"$name"; do
        [ -L "$s" ] || continue
        base="${s##*/}"
        mv "$s" "$R/etc/rc$l.d/K${base:1}"
    done
done
# As Debian's: the native unit of the same name is disabled too, by systemctl where it exists.
if command -v systemctl >/dev/null; then systemctl --quiet disable "$name"; else disable_unit "$name.service"; fi
EOF

cat >"$sysbin/systemctl" <<'EOF'
#!/bin/bash
. "$STUBS/common.sh"
log "systemctl $*"
args=()
for a in "$@"; do case "$a" in -*) ;; *) args+=("$a") ;; esac; done
name() { local u="$1"; [ "${u%.*}" != "$u" ] || u="$u.service"; echo "$u"; }
case "${args[0]:-}" in
    disable) for u in "${args[@]:1}"; do disable_unit "$(name "$u")" also; done ;;
    is-active) u="$(name "${args[1]}")"; booted && [ -e "$R/run/started/${u%.*}" ] ;;
    stop) u="$(name "${args[1]}")"; rm -f "$R/run/started/${u%.*}" ;;
esac
EOF

cat >"$bin/sudo" <<'EOF'
#!/bin/bash
exec "$@"
EOF
chmod +x "$bin"/* "$sysbin"/*

# Every enable link of the root, as the check sees them (masks are not enables).
enabled() {
    local r="$1"
    {
        find "$r/etc/systemd/system" -mindepth 1 -maxdepth 2 -type l ! -lname /dev/null
        find "$r"/etc/rc[2345].d -type l -name 'S*'
    } 2>/dev/null | cut -c$((${#r} + 1))- | sort
}

# A fresh root: every listed package installed but the ones the run installs; the user's own
# service enabled, running and its package installed.
make_root() {
    local r="$1" p
    rm -rf "$r"
    mkdir -p "$r"/usr/sbin "$r"/lib/systemd/system "$r"/etc/systemd/system "$r"/etc/init.d "$r"/run/started \
        "$r"/var/lib/dpkg/info "$r"/var/lib/dpkg/updates
    for l in 0 1 2 3 4 5 6 S; do mkdir -p "$r/etc/rc$l.d"; done
    : >"$r/var/lib/dpkg/installed"
    for p in $("$script" --list run) $("$script" --list test) mine-tools; do
        case " $to_install " in *" $p "*) ;; *) echo "$p" >>"$r/var/lib/dpkg/installed" ;; esac
    done
    (
        printf '[Unit]\n[Service]\n[Install]\nWantedBy=multi-user.target\n' >"$r/lib/systemd/system/mine.service"
        mkdir -p "$r/etc/systemd/system/multi-user.target.wants"
        ln -s /lib/systemd/system/mine.service "$r/etc/systemd/system/multi-user.target.wants/mine.service"
        printf '#!/bin/sh\n' >"$r/etc/init.d/mine"
        for l in 2 3 4 5; do ln -s ../init.d/mine "$r/etc/rc$l.d/S01mine"; done
        touch "$r/run/started/mine"
    )
}

wait_for() {
    local file="$1" i
    for i in $(seq 200); do
        [ -e "$file" ] && return 0
        sleep 0.05
    done
    return 1
}

root="$work/root"
# name | how the run is stopped | systemctl there | systemd running | the user's own policy-rc.d
cases=(
    "killed outright in a tree without systemd|KILL|no|no|"
    "killed outright on a running systemd, the user's policy lets services start|KILL|yes|yes|exit 0"
    "SIGTERM, systemctl there but systemd not running|TERM|yes|no|"
    "SIGTERM without systemd, the user's policy lets services start|TERM|no|no|exit 0"
    "Ctrl-C to the whole run on a running systemd|INT|yes|yes|"
    "SIGTERM to the whole run, which stops the package run too|GROUP-TERM|yes|no|"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r case_name how has_systemctl is_booted user_policy <<<"$entry"
    make_root "$root"
    rm -f "$work/calls" "$work/paused" "$work/go" "$work/apt-done"
    echo cups-daemon >"$work/pause"
    path="$bin:$tools"
    if [ "$has_systemctl" = yes ]; then path="$sysbin:$path"; fi
    if [ "$is_booted" = yes ]; then mkdir -p "$root/run/systemd/system"; fi
    if [ -n "$user_policy" ]; then
        printf '#!/bin/sh\n# the machine'"'"'s own\n%s\n' "$user_policy" >"$root/usr/sbin/policy-rc.d"
        chmod 755 "$root/usr/sbin/policy-rc.d"
        cp -p "$root/usr/sbin/policy-rc.d" "$work/user-policy"
    fi
    enabled_before="$(enabled "$root")"
    enabled_expected="$(printf '%s\n%s\n' "$enabled_before" "$kept_links" | sort)"
    # Started as a command of its own (so that its process id is the script's), in a process
    # group of its own, with Ctrl-C and SIGTERM as a terminal leaves them.
    run=(env KV_INSTALL_DEPS_ROOT="$root" STUBS="$work" PATH="$path" setsid env --default-signal=INT,TERM
        bash ${KV_TRACE:+-x} "$script" --test)
    "${run[@]}" >"$work/out1" 2>&1 &
    pid=$!
    if ! wait_for "$work/paused"; then
        fail "the package run never reached its pause: $(cat "$work/out1")"
        kill -9 "$pid" 2>/dev/null
        touch "$work/go"
        wait
        continue
    fi
    case "$how" in
        KILL) kill -KILL "$pid" ;;
        TERM) kill -TERM "$pid" ;;
        INT) kill -INT -- "-$pid" ;; # the terminal's Ctrl-C reaches every process of the run
        GROUP-TERM) kill -TERM -- "-$pid" ;;
    esac
    sleep 0.5
    # Nothing may start between the signal and the end of the package run: the policy stays.
    if [ -z "$user_policy" ] && ! grep -qs 'exit 101' "$root/usr/sbin/policy-rc.d"; then
        fail "the policy-rc.d went before the package run ended"
    fi
    if [ "$how" = KILL ]; then
        { wait "$pid"; } 2>/dev/null # its "Killed"
        # The next run, started while the orphaned package run still goes on, waits for it.
        "${run[@]}" >"$work/out2" 2>&1 &
        pid2=$!
        sleep 0.5
        if ! kill -0 "$pid2" 2>/dev/null; then fail "the next run did not wait for the package run: $(cat "$work/out2")"; fi
        if [ -z "$user_policy" ] && [ ! -e "$root/usr/sbin/policy-rc.d" ]; then
            fail "the next run removed the policy-rc.d while the package run went on"
        fi
        touch "$work/go"
        wait "$pid2"
        status=$?
        [ "$status" -eq 0 ] || fail "the next run exited with $status: $(cat "$work/out2")"
        out="$(cat "$work/out2")"
    else
        touch "$work/go"
        wait "$pid"
        status=$?
        want=143
        [ "$how" = INT ] && want=130
        if [ "$how" = GROUP-TERM ]; then
            # dpkg was stopped with a package unpacked: what sets it up would start its service, so
            # the policy and the state stay, and the user is told to run the script again.
            grep -qs 'exit 101' "$root/usr/sbin/policy-rc.d" ||
                fail "the policy-rc.d went while packages wait to be set up"
            [ -e "$root/var/lib/kvsuite/install-deps.state" ] || fail "the state went while packages wait to be set up"
            grep -q "no service starts until this script runs again" "$work/out1" ||
                fail "the user was not told to run it again: $(cat "$work/out1")"
        fi
        [ "$status" -eq "$want" ] || fail "the stopped run exited with $status, not $want: $(cat "$work/out1")"
        out="$(cat "$work/out1")"
    fi

    if [ -n "$user_policy" ]; then
        cmp -s "$root/usr/sbin/policy-rc.d" "$work/user-policy" || fail "the user's own policy-rc.d was changed or removed"
    elif [ -e "$root/usr/sbin/policy-rc.d" ] && [ "$how" != GROUP-TERM ]; then
        fail "the script's policy-rc.d is left: $(cat "$root/usr/sbin/policy-rc.d")"
    fi
    [ ! -e "$root/var/lib/kvsuite" ] || [ "$how" = GROUP-TERM ] ||
        fail "the script's state is left: $(ls -R "$root/var/lib/kvsuite")"
    enabled_after="$(enabled "$root")"
    if [ "$enabled_after" != "$enabled_expected" ]; then
        fail "the enable links differ from the user's own and the init system's: $(diff <(echo "$enabled_expected") <(echo "$enabled_after") | grep '^[<>]' | tr '\n' ' ')"
    fi
    running="$(ls "$root/run/started" | tr '\n' ' ')"
    [ "$running" = "mine " ] || fail "running: '$running', not the user's service alone"
    if [ -n "$user_policy" ]; then
        if ! grep -qF "stopped again where they had started (" <<<"$out"; then fail "the stopped services were not told: $out"; fi
    elif [ "$how" != INT ]; then
        if ! grep -q "are disabled and were not started" <<<"$out"; then fail "the disabled services were not told: $out"; fi
    fi
    # A run after that finds nothing left to do (Ctrl-C stopped the package run before its end:
    # that run installs the rest and cleans up the same way).
    rm -f "$work/pause"
    out="$(env KV_INSTALL_DEPS_ROOT="$root" STUBS="$work" PATH="$path" bash "$script" --test 2>&1)" ||
        fail "the run after exited non-zero: $out"
    [ "$(enabled "$root")" = "$enabled_expected" ] || fail "the run after left enable links"
    [ -n "$user_policy" ] || [ ! -e "$root/usr/sbin/policy-rc.d" ] || fail "the run after left its policy-rc.d"
    [ ! -e "$root/var/lib/kvsuite" ] || fail "the run after left the script's state"
    running="$(ls "$root/run/started" | tr '\n' ' ')"
    [ "$running" = "mine " ] || fail "running after the run after: '$running', not the user's service alone"
    missing=""
    for p in $to_install; do grep -qxF "$p" "$root/var/lib/dpkg/installed" || missing+=" $p"; done
    [ -z "$missing" ] || fail "not installed in the end:$missing"
    if [ "$how" = GROUP-TERM ]; then
        grep -q "an earlier run was interrupted" <<<"$out" || fail "the run after did not finish the stopped one: $out"
    elif [ "$how" != INT ] && [ -n "$out" ]; then
        fail "the run after printed: $out"
    fi
done

# A leftover of an earlier version of the script, which wrote no state: the next run removes it
# though nothing is missing; a policy of the machine's own is never touched.
for entry in \
    "an earlier version's leftover|#!/bin/sh\n# Written by the suite's install-deps while it installs packages.\nexit 101\n|gone" \
    "the machine's own policy|#!/bin/sh\n# Written by the suite's install-deps while it installs packages.\n# and kept\nexit 101\n|kept"; do
    IFS='|' read -r case_name text expect <<<"$entry"
    make_root "$root"
    for p in $to_install; do echo "$p" >>"$root/var/lib/dpkg/installed"; done
    printf "$text" >"$root/usr/sbin/policy-rc.d"
    out="$(env KV_INSTALL_DEPS_ROOT="$root" STUBS="$work" PATH="$bin:$tools" bash "$script" --test 2>&1)" ||
        fail "the run exited non-zero: $out"
    if [ "$expect" = gone ] && [ -e "$root/usr/sbin/policy-rc.d" ]; then fail "the leftover policy-rc.d is still there"; fi
    if [ "$expect" = kept ] && [ "$(printf "$text")" != "$(cat "$root/usr/sbin/policy-rc.d" 2>/dev/null)" ]; then
        fail "the machine's own policy-rc.d was changed"
    fi
done

# A package whose triggers wait for another package run is installed; one left half-configured is
# installed again (apt finishes it).
case_name="a package run in progress"
make_root "$root"
echo "lighttpd triggers-pending" >>"$root/var/lib/dpkg/installed"
echo "cups-daemon half-configured" >>"$root/var/lib/dpkg/installed"
for p in python3-aiosmtpd perl; do echo "$p" >>"$root/var/lib/dpkg/installed"; done
rm -f "$work/calls" "$work/pause"
out="$(env KV_INSTALL_DEPS_ROOT="$root" STUBS="$work" PATH="$bin:$tools" bash "$script" --test 2>&1)" ||
    fail "the run exited non-zero: $out"
installs="$(grep ' install ' "$work/calls" 2>/dev/null)"
if ! grep -q ' cups-daemon' <<<"$installs" || grep -q ' lighttpd' <<<"$installs"; then
    fail "installed: '$installs', not cups-daemon alone"
fi

if [ "$failures" -gt 0 ]; then
    echo "install-deps interruption test: $failures failures"
    exit 1
fi
echo "install-deps interruption test passed"
