#!/usr/bin/env bash
# install-deps stopped in the middle, in a throw-away root: the package tools are stand-ins that do
# to that root what Debian's do (unit files and the links that enable them, masks, boot scripts and
# their rc links, services started through policy-rc.d, dpkg's lock, its journal and package
# states), and a run can be paused at a step of its own. Whatever stops it (a kill of the script
# alone, whose package run then goes on without it, SIGTERM, Ctrl-C, a signal to the whole run,
# during apt-get update, the package run or the next run's own finishing of it), every case says
# so, and its next run leaves no policy-rc.d or state of the script's, no mask, no service of the
# lists enabled or running, and the user's own policy-rc.d and own enabled, running service as they
# were. While a killed run's package run goes on and after it, nothing of the lists can start, at
# boot neither, and every other service's restarts go on; what the administrator does to a service
# meanwhile stays. Two runs started at once wait for each other, and a run with nothing to install
# that cannot become root says what is left and goes on.
# Usage: install_deps_interrupted_test.sh <install-deps>
set -u
script="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"

for tool in flock setsid stat; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is missing: the stand-in package tools need it"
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
    sleep cat touch flock setsid basename dirname readlink ls cmp stat paste seq; do
    path="$(command -v "$tool")" || { echo "FAIL: $tool is missing"; exit 1; }
    ln -s "$path" "$tools/$tool"
done

# What each package of the stand-in world brings: "unit <name> <wanted by> [<also>,...]",
# "initd <name>", or "sysunit <name> <wanted by>", a unit of the init system's own package that
# comes along (systemd, into a tree without it). cups-daemon's service names one of the user's own
# units under Also=, so that a disabling that goes by it would take that one along.
cat >"$work/catalogue" <<'EOF'
lighttpd unit lighttpd.service multi-user.target
lighttpd initd lighttpd
lighttpd sysunit systemd-pstore.service sysinit.target
lighttpd unit remote-fs.target multi-user.target
cups-daemon unit cups.service multi-user.target cups.socket,cups.path,mine.service
cups-daemon unit cups.socket sockets.target
cups-daemon unit cups.path paths.target
cups-daemon initd cups
mine-tools unit mine.service multi-user.target
mine-tools initd mine
EOF
# The services of the lists, as units and boot scripts.
list_units="lighttpd.service cups.service cups.socket cups.path"
list_scripts="lighttpd cups"
# What the install may leave enabled: the init system's own service, and a target.
kept_links="/etc/systemd/system/multi-user.target.wants/remote-fs.target
/etc/systemd/system/sysinit.target.wants/systemd-pstore.service"
# The packages the run installs, in this order.
to_install="lighttpd cups-daemon python3-aiosmtpd perl"

bin="$work/bin"
sysbin="$work/systemd-bin"
mkdir -p "$bin" "$sysbin"

# Shared by the stand-ins: the root, the log, the packages' states, their maintainer scripts, and
# how a service is started.
cat >"$work/common.sh" <<'EOF'
R="$KV_INSTALL_DEPS_ROOT"
log() { echo "$*" >>"$STUBS/calls"; }
booted() { [ -d "$R/run/systemd/system" ] && command -v systemctl >/dev/null; }
masked() { [ "$(readlink "$R/etc/systemd/system/$1" 2>/dev/null)" = /dev/null ]; }
# Stops here when the pause file names this step ("<package> unpacking", "<package>", "update",
# "configure"): says so, and waits to be let go.
pause_at() {
    local at=""
    [ ! -e "$STUBS/pause" ] || read -r at <"$STUBS/pause"
    [ "$at" = "$1" ] || return 0
    touch "$STUBS/paused"
    while [ ! -e "$STUBS/go" ]; do sleep 0.05; done
}
# Sets a package's dpkg state (a kill comes only at a pause, never while the list is written).
set_state() {
    local lines=() line
    while IFS= read -r line; do [ "${line%% *}" = "$1" ] || lines+=("$line"); done <"$R/var/lib/dpkg/installed"
    printf '%s\n' "${lines[@]}" "$1 $2" >"$R/var/lib/dpkg/installed"
}
# The catalogue's lines of a package, without its name.
brings() {
    local line
    while IFS= read -r line; do [ "${line%% *}" != "$1" ] || echo "${line#* }"; done <"$STUBS/catalogue"
}
# invoke-rc.d and deb-systemd-invoke: systemd starts no masked unit; a start is asked of
# policy-rc.d (by the unit's or the script's name) first, and 101 forbids it. $1: the name asked,
# $2: the unit when systemd starts it.
start_service() {
    local answer=0
    if [ -n "${2:-}" ] && masked "$2"; then log "start $1 refused: masked"; return; fi
    if [ -e "$R/usr/sbin/policy-rc.d" ]; then
        "$R/usr/sbin/policy-rc.d" "$1" start
        answer=$?
    fi
    if [ "$answer" -eq 101 ]; then log "start $1 refused"; return; fi
    log "start $1"
    touch "$R/run/started/${1%.service}"
}
# Unpacking: dpkg's journal holds a package from its unpacking to the end of its set-up; it is
# half-installed while its files go in.
unpack() {
    local kind name wanted also
    echo "$1" >"$R/var/lib/dpkg/updates/0000"
    set_state "$1" half-installed
    pause_at "$1 unpacking"
    while read -r kind name wanted also; do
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
    done < <(brings "$1")
    set_state "$1" unpacked
}
# The maintainer scripts: deb-systemd-helper enable, update-rc.d defaults (which leaves a script
# with links of any kind as it is), then the start; a unit is started only by a running systemd.
# deb-systemd-helper records the links it makes for a unit: on an upgrade it makes them again
# only when every recorded one is there; on the first install it makes and records them, by
# `systemctl preset` where systemctl is, which does nothing to a masked unit and records nothing.
configure() {
    local kind name wanted also l dsh link was
    while read -r kind name wanted also; do
        case "$kind" in
            unit | sysunit)
                dsh="$R/var/lib/systemd/deb-systemd-helper-enabled/$name.dsh-also"
                link="/etc/systemd/system/$wanted.wants/$name"
                if [ -e "$dsh" ]; then
                    was=1
                    while read -r l; do [ -L "$R$l" ] || was=0; done <"$dsh"
                elif command -v systemctl >/dev/null && masked "$name"; then
                    was=0
                    log "preset $name failed: masked"
                else
                    was=1
                    echo "$link" >"$dsh"
                fi
                if [ "$was" = 1 ]; then
                    [ -d "$R/etc/systemd/system/$wanted.wants" ] || mkdir "$R/etc/systemd/system/$wanted.wants"
                    ln -sfn "/lib/systemd/system/$name" "$R$link"
                fi
                if [ "$kind" = unit ] && booted && [ "${name%.service}" != "$name" ]; then start_service "$name" "$name"; fi
                ;;
            initd)
                if ! compgen -G "$R/etc/rc[0-6S].d/[SK][0-9][0-9]$name" >/dev/null; then
                    for l in 2 3 4 5; do ln -sfn "../init.d/$name" "$R/etc/rc$l.d/S01$name"; done
                    for l in 0 1 6; do ln -sfn "../init.d/$name" "$R/etc/rc$l.d/K01$name"; done
                fi
                booted || start_service "$name"
                ;;
        esac
    done < <(brings "$1")
    set_state "$1" installed
    rm -f "$R/var/lib/dpkg/updates/0000"
}
# The packages waiting to be set up.
in_state() {
    local name state
    while read -r name state; do
        case " $* " in *" $state "*) echo "$name" ;; esac
    done <"$R/var/lib/dpkg/installed"
}
unconfigured() { in_state unpacked half-configured; }
EOF

cat >"$bin/apt-get" <<'EOF'
#!/bin/bash
. "$STUBS/common.sh"
log "apt-get $*"
args=()
for a in "$@"; do case "$a" in -*) ;; DPkg::*) ;; *) args+=("$a") ;; esac; done
lock="$R/var/lib/dpkg/lock-frontend"
case "${args[0]:-}" in
    update) # Ctrl-C ends it at once
        trap 'exit 130' INT
        pause_at update
        exit 0
        ;;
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
if compgen -G "$R/var/lib/dpkg/updates/*" >/dev/null; then
    echo "E: dpkg was interrupted, you must manually run 'dpkg --configure -a' to correct the problem." >&2
    exit 100
fi
interrupted=0
trap 'interrupted=1' INT # as apt: the package in hand is finished, then the run stops
packages=("${args[@]:1}")
if [ ${#packages[@]} -eq 0 ]; then
    # -f install sets up what waits first, as dpkg --configure would: a half-installed package
    # stops it.
    for p in $(in_state half-installed); do
        echo "dpkg: error processing package $p (--configure): package $p is not ready for configuration" >&2
        exit 100
    done
    for p in $(unconfigured); do configure "$p"; done
    touch "$STUBS/apt-done"
    exit 0
fi
status=0
for p in "${packages[@]}"; do
    unpack "$p"
    pause_at "$p"
    configure "$p"
    if [ "$interrupted" = 1 ]; then status=100; break; fi
done
for p in $(unconfigured); do configure "$p"; done
# An upgrade of the user's own package comes along: its scripts enable and restart its service.
[ "$status" -ne 0 ] || configure mine-tools
touch "$STUBS/apt-done"
exit "$status"
EOF

# A line of the installed list is a package, installed, or a package and its dpkg state.
cat >"$bin/dpkg-query" <<'EOF'
#!/bin/bash
names=" "
for p in "$@"; do case "$p" in -*) ;; *) names+="$p " ;; esac; done
while read -r name state; do
    case "$names" in " " | *" $name "*) echo "$name install ok ${state:-installed}" ;; esac
done <"$KV_INSTALL_DEPS_ROOT/var/lib/dpkg/installed"
EOF

# dpkg --configure -a sets up what waits and ends the journal, refusing a half-installed package;
# --audit names what is not set up.
cat >"$bin/dpkg" <<'EOF'
#!/bin/bash
. "$STUBS/common.sh"
log "dpkg $*"
case "$*" in
    "--configure -a")
        pause_at configure
        rm -f "$R/var/lib/dpkg/updates/"*
        status=0
        for p in $(in_state half-installed); do
            echo "dpkg: error processing package $p (--configure): package $p is not ready for configuration" >&2
            status=1
        done
        for p in $(unconfigured); do configure "$p"; done
        exit "$status"
        ;;
    --audit) in_state half-installed unpacked half-configured ;;
esac
EOF

# disable turns a script's start links into stop links, enable the other way round.
cat >"$bin/update-rc.d" <<'EOF'
#!/bin/bash
. "$STUBS/common.sh"
log "update-rc.d $*"
name="$1"
case "${2:-}" in
    disable) from=S to=K ;;
    enable) from=K to=S ;;
    *) exit 0 ;;
esac
for l in 2 3 4 5; do
    for s in "$R/etc/rc$l.d/$from"[0-9][0-9]"$name"; do
        [ -L "$s" ] || continue
        base="${s##*/}"
        mv "$s" "$R/etc/rc$l.d/$to${base:1}"
    done
done
EOF

cat >"$sysbin/systemctl" <<'EOF'
#!/bin/bash
. "$STUBS/common.sh"
log "systemctl $*"
args=()
for a in "$@"; do case "$a" in -*) ;; *) args+=("$a") ;; esac; done
name() { local u="$1"; [ "${u%.*}" != "$u" ] || u="$u.service"; echo "$u"; }
wanted() { sed -n 's/^WantedBy=//p' "$R/lib/systemd/system/$1" 2>/dev/null; }
case "${args[0]:-}" in
    disable)
        for u in "${args[@]:1}"; do
            u="$(name "$u")"
            for a in "$u" $(sed -n 's/^Also=//p' "$R/lib/systemd/system/$u" 2>/dev/null | tr ',' ' '); do
                rm -f "$R/etc/systemd/system/"*.wants/"$a"
            done
        done
        ;;
    enable)
        for u in "${args[@]:1}"; do
            u="$(name "$u")"
            if masked "$u"; then echo "Failed to enable unit: Unit file $u is masked." >&2; exit 1; fi
            mkdir -p "$R/etc/systemd/system/$(wanted "$u").wants"
            ln -sfn "/lib/systemd/system/$u" "$R/etc/systemd/system/$(wanted "$u").wants/$u"
            # The boot script of the same name follows, as systemd-sysv-install makes it.
            if [ -e "$R/etc/init.d/${u%.service}" ]; then update-rc.d "${u%.service}" enable; fi
        done
        ;;
    mask)
        for u in "${args[@]:1}"; do
            u="$(name "$u")"
            masked "$u" && continue
            if [ -e "$R/etc/systemd/system/$u" ] || [ -L "$R/etc/systemd/system/$u" ]; then exit 1; fi
            ln -s /dev/null "$R/etc/systemd/system/$u"
        done
        ;;
    unmask)
        for u in "${args[@]:1}"; do
            u="$(name "$u")"
            if masked "$u"; then rm -f "$R/etc/systemd/system/$u"; fi
        done
        ;;
    is-active) u="$(name "${args[1]}")"; booted && [ -e "$R/run/started/${u%.*}" ] ;;
    stop) u="$(name "${args[1]}")"; rm -f "$R/run/started/${u%.*}" ;;
esac
EOF

# update-state records the links of a unit without making them; only a package's own script may
# call it.
cat >"$bin/deb-systemd-helper" <<'EOF'
#!/bin/bash
. "$STUBS/common.sh"
log "deb-systemd-helper $* (${DPKG_MAINTSCRIPT_PACKAGE:-})"
if [ -z "${DPKG_MAINTSCRIPT_PACKAGE:-}" ]; then echo "$0 was not called from dpkg. Exiting."; exit 0; fi
[ "$1" = update-state ] || exit 0
wanted="$(sed -n 's/^WantedBy=//p' "$R/lib/systemd/system/$2")"
echo "/etc/systemd/system/$wanted.wants/$2" >"$R/var/lib/systemd/deb-systemd-helper-enabled/$2.dsh-also"
EOF

cat >"$bin/sudo" <<'EOF'
#!/bin/bash
exec "$@"
EOF
chmod +x "$bin"/* "$sysbin"/*

# Every enable link of the root, masks apart.
enabled() {
    local r="$1"
    {
        find "$r/etc/systemd/system" -mindepth 1 -maxdepth 2 -type l ! -lname /dev/null
        find "$r"/etc/rc[2345].d -type l -name 'S*'
    } 2>/dev/null | cut -c$((${#r} + 1))- | sort
}
masks() { find "$1/etc/systemd/system" -maxdepth 1 -type l -lname /dev/null -printf '%f\n' 2>/dev/null | sort | tr '\n' ' '; }
# The services of the lists that would start at a boot: a unit with an enable link and no mask,
# a boot script with a start link.
boot_enabled() {
    local r="$1" u s
    for u in $list_units; do
        if [ -n "$(find "$r/etc/systemd/system" -mindepth 2 -maxdepth 2 -type l -name "$u" 2>/dev/null)" ] &&
            [ "$(readlink "$r/etc/systemd/system/$u")" != /dev/null ]; then
            printf '%s ' "$u"
        fi
    done
    for s in $list_scripts; do
        if compgen -G "$r/etc/rc[2345].d/S[0-9][0-9]$s" >/dev/null; then printf '%s ' "$s"; fi
    done
}

all_packages="$("$script" --list run) $("$script" --list test)"
# A fresh root: every listed package installed but the ones the run installs; the user's own
# service enabled, running and its package installed.
make_root() {
    local r="$1" p
    rm -rf "$r"
    mkdir -p "$r"/usr/sbin "$r"/lib/systemd/system "$r"/etc/systemd/system/multi-user.target.wants "$r"/etc/init.d \
        "$r"/run/started "$r"/var/lib/dpkg/info "$r"/var/lib/dpkg/updates "$r"/etc/rc{0,1,2,3,4,5,6,S}.d \
        "$r"/var/lib/systemd/deb-systemd-helper-enabled
    : >"$r/var/lib/dpkg/installed"
    for p in $all_packages mine-tools; do
        case " $to_install " in *" $p "*) ;; *) echo "$p" >>"$r/var/lib/dpkg/installed" ;; esac
    done
    printf '[Unit]\n[Service]\n[Install]\nWantedBy=multi-user.target\n' >"$r/lib/systemd/system/mine.service"
    printf '#!/bin/sh\n' >"$r/etc/init.d/mine"
    ln -s /lib/systemd/system/mine.service "$r/etc/systemd/system/multi-user.target.wants/mine.service"
    for l in 2 3 4 5; do ln -s ../init.d/mine "$r/etc/rc$l.d/S01mine"; done
    : >"$r/run/started/mine"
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
# A run of the script in the test's world, as a command of its own (so that its process id is the
# script's), in a process group of its own, with Ctrl-C and SIGTERM as a terminal leaves them.
# $1: the PATH.
run_cmd() {
    run=(env KV_INSTALL_DEPS_ROOT="$root" STUBS="$work" PATH="$1" setsid env --default-signal=INT,TERM
        bash ${KV_TRACE:+-x} "$script" --test)
}
# Stops the running run $pid as the case says once it reached its pause. A run killed outright is
# forgotten first, so that the shell does not report its "Killed".
stop_run() {
    case "$1" in KILL | GROUP-KILL) disown "$pid" ;; esac
    case "$1" in
        KILL) kill -KILL "$pid" ;;
        TERM) kill -TERM "$pid" ;;
        INT) kill -INT -- "-$pid" ;; # the terminal's Ctrl-C reaches every process of the run
        GROUP-TERM) kill -TERM -- "-$pid" ;;
        GROUP-KILL) kill -KILL -- "-$pid" ;;
    esac
}
reset_stubs() { rm -f "$work/calls" "$work/paused" "$work/go" "$work/apt-done" "$work/pause"; }
# A first run in the test's world, stopped as said once it reached its pause, and let go.
stopped_first_run() {
    reset_stubs
    echo "$1" >"$work/pause"
    run_cmd "$bin:$tools"
    "${run[@]}" >"$work/out1" 2>&1 &
    pid=$!
    wait_for "$work/paused" || fail "the first run never reached its pause"
    stop_run "$2"
    touch "$work/go"
}

# name | where the run pauses | how it is stopped | systemctl there | systemd running | the user's own
# policy-rc.d | the next run: while the package run goes on, or after it ended | what the
# administrator does between the two
cases=(
    "killed outright in a tree without systemd|cups-daemon|KILL|no|no||during|"
    "killed outright in a tree without systemd, lighttpd masked again by hand after|cups-daemon|KILL|no|no||after|remask"
    "killed outright on a running systemd, the user's policy lets services start, lighttpd enabled after|cups-daemon|KILL|yes|yes|exit 0|after|enable"
    "killed outright, cups.socket unmasked by hand after|cups-daemon|KILL|yes|no||after|unmask"
    "SIGTERM, systemctl there but systemd not running|cups-daemon|TERM|yes|no|||"
    "SIGTERM without systemd, the user's policy lets services start|cups-daemon|TERM|no|no|exit 0||"
    "Ctrl-C to the whole run on a running systemd|cups-daemon|INT|yes|yes|||"
    "Ctrl-C to the whole run during apt-get update|update|INT|no|no|||"
    "SIGTERM to the whole run, which stops the package run too|cups-daemon|GROUP-TERM|yes|no|||"
    "SIGKILL to the whole run while dpkg unpacks, which leaves a package half-installed|cups-daemon unpacking|GROUP-KILL|yes|no|||"
    "SIGKILL to the whole run while dpkg unpacks, cups.socket unmasked by hand after|cups-daemon unpacking|GROUP-KILL|yes|no|||unmask"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r case_name pause how has_systemctl is_booted user_policy next_run admin <<<"$entry"
    make_root "$root"
    reset_stubs
    echo "$pause" >"$work/pause"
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
    masks_expected=""
    run_cmd "$path"
    "${run[@]}" >"$work/out1" 2>&1 &
    pid=$!
    if ! wait_for "$work/paused"; then
        fail "the run never reached its pause: $(cat "$work/out1")"
        kill -9 "$pid" 2>/dev/null
        touch "$work/go"
        wait
        continue
    fi
    stop_run "$how"
    sleep 0.5
    # Nothing of the lists may start between the signal and the end of the package run.
    if [ "$pause" != update ] && [ -z "$user_policy" ] && ! grep -qs 'exit 101' "$root/usr/sbin/policy-rc.d"; then
        fail "the policy-rc.d went before the package run ended"
    fi
    case "$how" in
        KILL)
            if [ "$next_run" = during ]; then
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
            else
                # The orphaned package run ends alone: the script is not run again before these
                # checks. Nothing of the lists would start at a boot, nothing of them was started,
                # and the user's package's service restarted as its upgrade asked.
                touch "$work/go"
                wait_for "$work/apt-done" || fail "the orphaned package run did not end"
                on="$(boot_enabled "$root")"
                [ -z "$on" ] || fail "enabled for the next boot after the kill: $on"
                if grep -E "^start (lighttpd|cups)" "$work/calls" | grep -qv refused; then
                    fail "a service of the lists started: $(grep '^start' "$work/calls" | tr '\n' ' ')"
                fi
                grep -qx "start mine.service" "$work/calls" || grep -qx "start mine" "$work/calls" ||
                    fail "the user's service was not restarted by its upgrade: $(grep '^start' "$work/calls" | tr '\n' ' ')"
                if [ -z "$user_policy" ]; then
                    "$root/usr/sbin/policy-rc.d" mine restart >/dev/null 2>&1
                    answer=$?
                    [ "$answer" -ne 101 ] || fail "the policy-rc.d left behind refuses another package's restart"
                    "$root/usr/sbin/policy-rc.d" lighttpd.service start >/dev/null 2>&1
                    answer=$?
                    [ "$answer" -eq 101 ] || fail "the policy-rc.d left behind lets lighttpd start ($answer)"
                fi
                # The administrator's own doing, which the next run leaves as they set it.
                case "$admin" in
                    enable)
                        env KV_INSTALL_DEPS_ROOT="$root" STUBS="$work" PATH="$path" systemctl unmask lighttpd.service
                        env KV_INSTALL_DEPS_ROOT="$root" STUBS="$work" PATH="$path" systemctl enable lighttpd.service
                        enabled_expected="$(printf '%s\n' "$enabled_expected" \
                            /etc/systemd/system/multi-user.target.wants/lighttpd.service /etc/rc{2,3,4,5}.d/S01lighttpd | sort)"
                        ;;
                    unmask)
                        env KV_INSTALL_DEPS_ROOT="$root" STUBS="$work" PATH="$path" systemctl unmask cups.socket
                        ;;
                    remask)
                        rm "$root/etc/systemd/system/lighttpd.service"
                        ln -s /dev/null "$root/etc/systemd/system/lighttpd.service"
                        masks_expected="lighttpd.service "
                        enabled_expected="$(printf '%s\n' "$enabled_expected" \
                            /etc/systemd/system/multi-user.target.wants/lighttpd.service | sort)"
                        ;;
                esac
                "${run[@]}" >"$work/out2" 2>&1
                status=$?
                changed_unit=lighttpd.service
                [ "$admin" != unmask ] || changed_unit=cups.socket
                grep -q "$changed_unit.*: unmasked, enabled or masked again by someone else" "$work/out2" ||
                    fail "the administrator's change was not told: $(cat "$work/out2")"
            fi
            [ "$status" -eq 0 ] || fail "the next run exited with $status: $(cat "$work/out2")"
            grep -q "an earlier run was interrupted, leaving .*masked" "$work/out2" ||
                fail "the next run did not say what it found: $(cat "$work/out2")"
            out="$(cat "$work/out2")"
            ;;
        GROUP-KILL)
            touch "$work/go"
            on="$(boot_enabled "$root")"
            [ -z "$on" ] || fail "enabled for the next boot after the kill: $on"
            # Unmasked and left disabled by the administrator: the set-up of its package that the
            # next run finishes would enable it, and the next run keeps it as they left it.
            if [ "$admin" = unmask ]; then
                env KV_INSTALL_DEPS_ROOT="$root" STUBS="$work" PATH="$path" systemctl unmask cups.socket
            fi
            # The package left half-installed is installed again by the first run after.
            out="$(env KV_INSTALL_DEPS_ROOT="$root" STUBS="$work" PATH="$path" bash "$script" --test 2>&1)" ||
                fail "the first run after the kill failed: $out"
            if [ "$admin" = unmask ]; then
                grep -q "cups.socket.*: unmasked, enabled or masked again by someone else" <<<"$out" ||
                    fail "the administrator's change was not told: $out"
            fi
            ;;
        *)
            touch "$work/go"
            wait "$pid"
            status=$?
            want=143
            [ "$how" = INT ] && want=130
            if [ "$how" = GROUP-TERM ]; then
                # dpkg was stopped with a package unpacked: what sets it up would start its service, so
                # the masks, the policy and the state stay, and the user is told to run it again.
                grep -qs 'exit 101' "$root/usr/sbin/policy-rc.d" ||
                    fail "the policy-rc.d went while packages wait to be set up"
                [ -e "$root/var/lib/kvsuite/install-deps.state" ] || fail "the state went while packages wait to be set up"
                [ -z "$(boot_enabled "$root")" ] || fail "enabled for the next boot: $(boot_enabled "$root")"
                grep -q "no service of them starts (now or at boot) until this script runs again" "$work/out1" ||
                    fail "the user was not told to run it again: $(cat "$work/out1")"
            else
                grep -q "stopped by " "$work/out1" || fail "the stop was not told: $(cat "$work/out1")"
            fi
            [ "$status" -eq "$want" ] || fail "the stopped run exited with $status, not $want: $(cat "$work/out1")"
            out="$(cat "$work/out1")"
            ;;
    esac

    if [ -n "$user_policy" ]; then
        cmp -s "$root/usr/sbin/policy-rc.d" "$work/user-policy" || fail "the user's own policy-rc.d was changed or removed"
    elif [ -e "$root/usr/sbin/policy-rc.d" ] && [ "$how" != GROUP-TERM ]; then
        fail "the script's policy-rc.d is left: $(cat "$root/usr/sbin/policy-rc.d")"
    fi
    if [ "$how" != GROUP-TERM ]; then
        [ ! -e "$root/var/lib/kvsuite" ] || fail "the script's state is left: $(ls -R "$root/var/lib/kvsuite")"
        [ "$(masks "$root")" = "$masks_expected" ] || fail "masked: '$(masks "$root")', not '$masks_expected'"
        # Nothing installed yet after a stop in apt-get update.
        expected_now="$enabled_expected"
        [ "$pause" != update ] || expected_now="$enabled_before"
        enabled_after="$(enabled "$root")"
        if [ "$enabled_after" != "$expected_now" ]; then
            fail "the enable links differ from the user's own and the init system's: $(diff <(echo "$expected_now") <(echo "$enabled_after") | grep '^[<>]' | tr '\n' ' ')"
        fi
        running="$(ls "$root/run/started" | tr '\n' ' ')"
        [ "$running" = "mine " ] || fail "running: '$running', not the user's service alone"
        if [ "$pause" = update ]; then
            : # nothing was installed, so nothing was disabled
        elif [ -n "$user_policy" ] && [ "$is_booted" = no ]; then
            grep -qF "stopped again where they had started (" <<<"$out" || fail "the stopped services were not told: $out"
        elif [ "$how" != INT ]; then
            grep -q "are disabled and were not started" <<<"$out" || fail "the disabled services were not told: $out"
        fi
    fi
    # A run after that finds nothing left to do (a stopped package run leaves packages to install,
    # or to set up: that run does it and cleans up the same way).
    reset_stubs
    out="$(env KV_INSTALL_DEPS_ROOT="$root" STUBS="$work" PATH="$path" bash "$script" --test 2>&1)" ||
        fail "the run after exited non-zero: $out"
    [ "$(enabled "$root")" = "$enabled_expected" ] || fail "the run after left enable links"
    [ "$(masks "$root")" = "$masks_expected" ] || fail "the run after left masks: $(masks "$root")"
    [ -n "$user_policy" ] || [ ! -e "$root/usr/sbin/policy-rc.d" ] || fail "the run after left its policy-rc.d"
    [ ! -e "$root/var/lib/kvsuite" ] || fail "the run after left the script's state"
    [ -z "$(boot_enabled "$root")" ] || [ "$admin" = enable ] || fail "enabled for the next boot in the end: $(boot_enabled "$root")"
    running="$(ls "$root/run/started" | tr '\n' ' ')"
    [ "$running" = "mine " ] || fail "running after the run after: '$running', not the user's service alone"
    missing=""
    for p in $to_install; do [ "$(awk -v p="$p" '$1 == p { print ($2 == "" ? "installed" : $2) }' "$root/var/lib/dpkg/installed")" = installed ] || missing+=" $p"; done
    [ -z "$missing" ] || fail "not installed in the end:$missing"
    if [ "$how" = GROUP-TERM ]; then
        grep -q "an earlier run was interrupted" <<<"$out" || fail "the run after did not finish the stopped one: $out"
    elif [ "$how" != INT ] && [ -n "$out" ]; then
        fail "the run after printed: $out"
    fi
    # A unit the administrator unmasked and left disabled stays so through its package's upgrade.
    if [ "$admin" = unmask ] && [ "$has_systemctl" = yes ]; then
        env KV_INSTALL_DEPS_ROOT="$root" STUBS="$work" PATH="$path" apt-get install lighttpd cups-daemon
        [ -z "$(boot_enabled "$root")" ] || fail "enabled for the next boot by an upgrade: $(boot_enabled "$root")"
    fi
done

# The next run's own finishing of a stopped package run is stopped too, by a signal to the whole
# run while dpkg sets the packages up: it says so, and what keeps the services from starting stays
# for the run after, which ends the job.
case_name="SIGTERM to the whole run while it finishes an interrupted one"
make_root "$root"
stopped_first_run cups-daemon GROUP-TERM
wait "$pid"
reset_stubs
echo configure >"$work/pause"
"${run[@]}" >"$work/out2" 2>&1 &
pid=$!
if wait_for "$work/paused"; then
    stop_run GROUP-TERM
    touch "$work/go"
    wait "$pid"
    status=$?
    [ "$status" -eq 143 ] || fail "the stopped finishing exited with $status: $(cat "$work/out2")"
    grep -q "stopped by SIGTERM: the package run did not end" "$work/out2" || fail "the stop was not told: $(cat "$work/out2")"
    grep -qs 'exit 101' "$root/usr/sbin/policy-rc.d" || fail "the policy-rc.d went while packages wait to be set up"
    [ -e "$root/var/lib/kvsuite/install-deps.state" ] || fail "the state went while packages wait to be set up"
    [ "$(masks "$root")" = "cups.path cups.service cups.socket lighttpd.service " ] || fail "masked: $(masks "$root")"
else
    fail "the finishing never reached dpkg --configure -a: $(cat "$work/out2")"
    kill -9 -- "-$pid" 2>/dev/null
    touch "$work/go"
    wait
fi
reset_stubs
out="$(env KV_INSTALL_DEPS_ROOT="$root" STUBS="$work" PATH="$bin:$tools" bash "$script" --test 2>&1)" ||
    fail "the run after exited non-zero: $out"
[ ! -e "$root/var/lib/kvsuite" ] && [ ! -e "$root/usr/sbin/policy-rc.d" ] && [ -z "$(masks "$root")" ] ||
    fail "the run after left the state, the policy or masks: $out"
[ -z "$(boot_enabled "$root")" ] || fail "enabled for the next boot in the end: $(boot_enabled "$root")"

# Two runs started at once: the second waits for the first, then finds nothing to install. A third
# one stopped with Ctrl-C while it waits says so and leaves the first one's work alone.
case_name="two runs at once"
make_root "$root"
reset_stubs
echo lighttpd >"$work/pause"
run_cmd "$bin:$tools"
"${run[@]}" >"$work/out1" 2>&1 &
pid=$!
"${run[@]}" >"$work/out2" 2>&1 &
pid2=$!
if wait_for "$work/paused"; then
    "${run[@]}" >"$work/out3" 2>&1 &
    pid3=$!
    sleep 0.5
    kill -0 "$pid" 2>/dev/null && kill -0 "$pid2" 2>/dev/null || fail "a run did not wait for the other"
    kill -INT -- "-$pid3"
    wait "$pid3"
    status=$?
    [ "$status" -eq 130 ] || fail "the run stopped while it waited exited with $status: $(cat "$work/out3")"
    grep -q "stopped by Ctrl-C" "$work/out3" || fail "the run stopped while it waited did not say so: $(cat "$work/out3")"
    [ -e "$root/var/lib/kvsuite/install-deps.state" ] && [ "$(masks "$root")" = "cups.path cups.service cups.socket lighttpd.service " ] ||
        fail "the run stopped while it waited undid the running one's work"
    touch "$work/go"
else
    fail "no run reached its pause: $(cat "$work/out1" "$work/out2")"
    touch "$work/go"
fi
wait "$pid" || fail "the first run failed: $(cat "$work/out1")"
wait "$pid2" || fail "the second run failed: $(cat "$work/out2")"
grep -q "waiting for another run of install-deps to end" "$work/out1" "$work/out2" ||
    fail "neither run said it waited: $(cat "$work/out1" "$work/out2")"
[ "$(grep -c ' install ' "$work/calls")" -eq 1 ] || fail "installed more than once: $(grep ' install ' "$work/calls")"
[ ! -e "$root/var/lib/kvsuite" ] && [ ! -e "$root/usr/sbin/policy-rc.d" ] && [ -z "$(masks "$root")" ] ||
    fail "the runs left the state, the policy or masks"

# The services stay disabled through their packages' next upgrade, also where their enabling
# found them masked (systemctl there) and recorded nothing.
case_name="an upgrade after the run"
make_root "$root"
reset_stubs
out="$(env KV_INSTALL_DEPS_ROOT="$root" STUBS="$work" PATH="$sysbin:$bin:$tools" bash "$script" --test 2>&1)" ||
    fail "the run exited non-zero: $out"
env KV_INSTALL_DEPS_ROOT="$root" STUBS="$work" PATH="$sysbin:$bin:$tools" apt-get install lighttpd cups-daemon
[ -z "$(boot_enabled "$root")" ] || fail "enabled for the next boot by the upgrade: $(boot_enabled "$root")"

# Nothing to install, what an interrupted run left, and no way to become root: the run says what is
# left and goes on, changing nothing.
case_name="nothing missing, a leftover and no root"
make_root "$root"
stopped_first_run cups-daemon KILL
wait_for "$work/apt-done" || fail "the orphaned package run did not end"
nobody="$work/nobody"
mkdir -p "$nobody"
printf '#!/bin/sh\n[ "$1" = -u ] && echo 1000 || exec %s "$@"\n' "$(command -v id)" >"$nobody/id"
printf '#!/bin/sh\necho "sudo: a password is required" >&2\nexit 1\n' >"$nobody/sudo"
chmod +x "$nobody"/*
kept="$(cat "$root/var/lib/kvsuite/install-deps.state")"
out="$(env KV_INSTALL_DEPS_ROOT="$root" STUBS="$work" PATH="$nobody:$bin:$tools" bash "$script" --test 2>&1)"
status=$?
[ "$status" -eq 0 ] || fail "the run exited with $status: $out"
grep -q "an interrupted run left .*masked.*finishing that needs root" <<<"$out" || fail "it did not say what is left: $out"
[ "$(cat "$root/var/lib/kvsuite/install-deps.state" 2>/dev/null)" = "$kept" ] || fail "the state was changed"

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
reset_stubs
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
