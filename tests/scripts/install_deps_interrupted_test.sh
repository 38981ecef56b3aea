#!/usr/bin/env bash
# install-deps in a throw-away root whose package tools are stand-ins (KV_INSTALL_DEPS_ROOT): a
# package run can be paused while it unpacks a package, and killed there. What is checked:
# - SIGKILL or SIGTERM to the whole run while it unpacks: the next run says so and finishes the
#   package run (nothing left for dpkg --audit), without recommended packages (one of which would
#   bring a service), with no unit enabled and no service running that was not before, and no
#   policy-rc.d; a service package chromium pulls in is said once.
# - What a killed run of an earlier version left (masks, its policy-rc.d, its record) is removed
#   where the record shows it as its own, once; the administrator's unmask, enable, mask and
#   policy stay. A record it cannot read whole is said, and nothing is undone from it.
# - A record of the first versions (no version line) is read by their rules: the servers' enable
#   links their killed run made go, and nothing starts while their package run is finished.
# - A process the package run leaves behind does not hold the runs' lock; runs with other cache
#   folders take the same lock; a run started while a killed run's package run goes on waits for it,
#   and so does one started while a killed run's `apt-get update` goes on (apt's lists lock).
# - The runs' lock: an account that may not run the set-up can neither make nor hold it; a run
#   that finds it held names the holder and gives up after its time. Only apt's and dpkg's own
#   record locks on their own files count as a package run: a lock of another kind on their file,
#   or a record lock on a file of another device with the same inode number, does not.
# - Without root and without sudo it says what is missing, the command that installs it, and the
#   services that command brings.
# - On a machine that has everything, in another language, without apt's lists or without HOME, it
#   prints nothing; a cache folder that cannot be written, or a full disk, is said in its own words
#   once the packages are installed, and leaves nothing half unpacked; a home folder that does not
#   exist is said, and not made; without apt's lists every server it cannot fetch is named.
# A case that cannot be tried here is said on a line "SKIP: ...", which make test's report lists.
# Usage: install_deps_interrupted_test.sh <install-deps>
set -u
script="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
for tool in flock setsid stat dpkg-deb tar; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing: the stand-in package tools need it"; exit 77; }
done

work="$(mktemp -d)"
# The processes the stand-in packages of this run left running, by their whole names.
standins="^kv-standin-$$-(service|child) "
cleanup() {
    pkill -KILL -f "$standins" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
    echo "FAIL [$case_name]: $*"
    failures=$((failures + 1))
}
# Waits until the command succeeds, polling, for five minutes at most (a busy machine's delay).
wait_for() {
    local end=$((SECONDS + 300))
    until "$@"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.05
    done
}

# The machine's tools the script and the stand-ins use; no sudo among them.
tools="$work/tools"
mkdir -p "$tools"
for tool in bash sh env id sed grep awk tr sort cut cat mkdir rm rmdir ln mv stat find mktemp chmod readlink \
    touch sleep flock setsid dpkg-deb tar gzip xz basename dirname head tail seq timeout python3 true; do
    # The system's Python, which the stand-ins' locks need, not one of a user's own.
    if [ "$tool" = python3 ] && [ -x /usr/bin/python3 ]; then path=/usr/bin/python3
    else path="$(type -P "$tool")" || { echo "SKIP: $tool is missing"; exit 77; }; fi
    ln -s "$path" "$tools/$tool"
done

# The stand-ins: dpkg's states in R/var/lib/dpkg/states ("name state" a line), its journal while a
# package is in hand, dpkg's lock held by apt-get while it installs and apt's lists lock while it
# updates (record locks, as apt takes them; an update fails on a lists lock held, as apt's does). perl recommends kv-daemon,
# whose set-up enables its unit and starts it; chromium pulls in dbus, whose set-up starts the bus;
# lighttpd's set-up enables its unit and boot script and starts it (each start asks policy-rc.d, as
# invoke-rc.d does); python3-aiosmtpd's set-up leaves a process running, as a daemon a package
# starts would. apt-cache speaks German where LANGUAGE asks for it, as apt does, and knows no
# version without its lists.
stubs="$work/stubs"
mkdir -p "$stubs"
cat >"$stubs/common.sh" <<'EOF'
R="$KV_INSTALL_DEPS_ROOT"
db="$R/var/lib/dpkg/states"
stub_args=("$@")
[ -n "${KV_STUB_LOCKED:-}" ] || echo "$(basename "$0") $*" >>"$STUBS/calls"
# Holds a record lock (fcntl's, as apt and dpkg take theirs) on the file $1 for the rest of the
# stand-in, which goes on in the process that took it; $2: "wait" for it as apt waits for dpkg's
# lock, or "try" and fail on a lock held, as apt's update does.
hold_lock() {
    [ "${KV_STUB_LOCKED:-}" != "$1" ] || return 0
    exec env KV_STUB_LOCKED="$1" python3 -c '
import fcntl, os, sys
os.makedirs(os.path.dirname(sys.argv[1]), exist_ok=True)
fd = os.open(sys.argv[1], os.O_WRONLY | os.O_CREAT, 0o640)
os.set_inheritable(fd, True)
try:
    fcntl.lockf(fd, fcntl.LOCK_EX | (fcntl.LOCK_NB if sys.argv[2] == "try" else 0))
except OSError:
    sys.exit("E: Could not get lock %s. It is held by another process" % sys.argv[1])
os.execv(sys.argv[3], sys.argv[3:])' "$1" "$2" "$0" "${stub_args[@]}"
}
# Waits while the pause file names $1.
pause_at() {
    if [ "$(cat "$STUBS/pause" 2>/dev/null)" = "$1" ]; then
        touch "$STUBS/paused"
        while [ "$(cat "$STUBS/pause" 2>/dev/null)" = "$1" ]; do sleep 0.05; done
    fi
}
set_state() {
    grep -v "^$1 " "$db" >"$db.new" || true
    echo "$1 $2" >>"$db.new"
    mv "$db.new" "$db"
}
state_of() { sed -n "s/^$1 //p" "$db"; }
# A process that stays, named for the test so that it can be found and ended.
linger() { setsid bash -c "exec -a 'kv-standin-$STUBS_OWNER-$1' sleep 300" </dev/null >/dev/null 2>&1 8>&- & }
# Whether policy-rc.d lets the service start.
starts() { [ ! -e "$R/usr/sbin/policy-rc.d" ] || sh "$R/usr/sbin/policy-rc.d" "$1" start || [ $? -ne 101 ]; }
unpack() {
    touch "$R/var/lib/dpkg/updates/0001"
    set_state "$1" half-installed
    pause_at "$1"
    set_state "$1" unpacked
}
configure() {
    case "$1" in
        kv-daemon)
            mkdir -p "$R/etc/systemd/system/multi-user.target.wants"
            ln -sf /lib/systemd/system/kv-daemon.service "$R/etc/systemd/system/multi-user.target.wants/"
            ! starts kv-daemon || linger service
            ;;
        lighttpd)
            mkdir -p "$R/etc/systemd/system/multi-user.target.wants" "$R/etc/init.d" "$R/etc/rc2.d"
            ln -sf /lib/systemd/system/lighttpd.service "$R/etc/systemd/system/multi-user.target.wants/"
            touch "$R/etc/init.d/lighttpd" "$R/lib/systemd/system/lighttpd.service"
            ln -sf ../init.d/lighttpd "$R/etc/rc2.d/S01lighttpd"
            ! starts lighttpd || linger service
            ;;
        dbus) ! starts dbus || linger service ;;
        python3-aiosmtpd) linger child ;;
    esac
    set_state "$1" installed
}
configure_all() {
    local name state
    while read -r name state; do
        case "$state" in unpacked | half-configured) configure "$name" ;; esac
    done <"$db"
    if ! grep -q half-installed "$db"; then rm -f "$R/var/lib/dpkg/updates/0001"; fi
}
EOF
cat >"$stubs/apt-get" <<'EOF'
#!/bin/bash
. "$STUBS/common.sh"
recommends=1 simulate=0 names=()
while [ $# -gt 0 ]; do
    case "$1" in
        --no-install-recommends) recommends=0 ;;
        -s) simulate=1 ;;
        -o) shift ;;
        -*) ;;
        *) names+=("$1") ;;
    esac
    shift
done
case "${names[0]:-}" in
    install)
        if [ "$simulate" = 1 ]; then
            [[ " ${names[*]} " != *" chromium "* ]] || echo "Inst dbus (1.0)"
            [[ " ${names[*]} " != *" xvfb "* ]] || echo "Inst x11-common (1.0)"
            [[ " ${names[*]} " != *" cmake "* ]] || echo "Inst procps (1.0)"
            exit 0
        fi
        ;;&
    download)
        # A download that fails, with the words in $STUBS/no-download (none where it is empty).
        if [ -e "$STUBS/no-download" ]; then cat "$STUBS/no-download" >&2; exit 100; fi
        p="${names[-1]%%=*}"
        pkg="$STUBS/pkg-$$"
        mkdir -p "$pkg/DEBIAN" "$pkg/usr/sbin"
        printf 'Package: %s\nVersion: 1.0-1\nArchitecture: all\nMaintainer: t <t@t>\nDescription: t\n' "$p" >"$pkg/DEBIAN/control"
        printf '#!/bin/sh\n' >"$pkg/usr/sbin/$([ "$p" = cups-daemon ] && echo cupsd || echo "$p")"
        chmod 755 "$pkg"/usr/sbin/*
        # A package that unpacks to far more than it takes to download.
        if [ -e "$STUBS/big" ]; then head -c 4000000 /dev/zero >"$pkg/usr/sbin/data"; fi
        dpkg-deb -b "$pkg" "${p}_1.0-1_all.deb" >/dev/null
        status=$?
        rm -rf "$pkg"
        exit "$status"
        ;;
    update)
        hold_lock "$R/var/lib/apt/lists/lock" try
        pause_at update
        ;;
    install)
        hold_lock "$R/var/lib/dpkg/lock-frontend" wait
        set -- "${names[@]:1}"
        todo=()
        for p in "$@"; do
            todo+=("$p")
            [ "$p" != chromium ] || todo+=(dbus)
            [ "$p" != perl ] || [ "$recommends" = 0 ] || todo+=(kv-daemon)
        done
        if [ ${#todo[@]} -eq 0 ]; then  # -f install: what is half unpacked is unpacked again
            while read -r name state; do [ "$state" != half-installed ] || todo+=("$name"); done <"$db"
        fi
        for p in "${todo[@]}"; do unpack "$p"; done
        configure_all
        ;;
esac
EOF
cat >"$stubs/dpkg" <<'EOF'
#!/bin/bash
. "$STUBS/common.sh"
case "$*" in
    "--configure -a") configure_all ;;
    --audit) grep -v " installed$" "$db" || true ;;
esac
EOF
cat >"$stubs/dpkg-query" <<'EOF'
#!/bin/bash
R="$KV_INSTALL_DEPS_ROOT"
shift 2
while read -r name state; do
    if [ $# -eq 0 ] || [[ " $* " == *" $name "* ]]; then echo "$name install ok $state"; fi
done <"$R/var/lib/dpkg/states"
EOF
cat >"$stubs/apt-cache" <<'EOF'
#!/bin/sh
[ -d "$KV_INSTALL_DEPS_ROOT/var/lib/apt/lists" ] || exit 0
language="${LANGUAGE:-}"
[ "${LC_ALL:-}" != C ] || language=""
case "$language" in
    de*) echo "  Installationskandidat: 1.0-1" ;;
    *) echo "  Candidate: 1.0-1" ;;
esac
EOF
cat >"$stubs/getent" <<'EOF'
#!/bin/sh
[ "$1" = passwd ] && awk -F: -v id="$2" '$3 == id { print; found = 1 } END { exit !found }' "$KV_INSTALL_DEPS_ROOT/etc/passwd"
EOF
cat >"$stubs/update-rc.d" <<'EOF'
#!/bin/bash
. "$STUBS/common.sh"
[ "$2" = disable ] || exit 1
for link in "$R"/etc/rc[2-5].d/S[0-9][0-9]"$1"; do
    [ -L "$link" ] && mv "$link" "${link%/*}/K01$1"
done
exit 0
EOF
printf '#!/bin/sh\n. "$STUBS/common.sh"\n' >"$stubs/deb-systemd-helper"
printf '#!/bin/sh\n[ "$1" != -n ] || shift\nexec "$@"\n' >"$stubs/sudo"
chmod +x "$stubs"/*

# A fresh root where every package of both lists is installed but those named, with one enabled
# unit of the administrator's own, apt's lists, the system's lock folder, and accounts whose home
# folders are in the test's folder.
new_root() {
    R="$work/root-${case_name//[^a-zA-Z0-9]/-}"
    rm -rf "$R" "$work/cache" "$work/home" "$stubs/calls" "$stubs/pause" "$stubs/paused" "$stubs/big" "$stubs/no-download"
    mkdir -p "$R/var/lib/dpkg/updates" "$R/etc/systemd/system/multi-user.target.wants" "$R/usr/sbin" \
        "$R/lib/systemd/system" "$R/etc/init.d" "$R/etc/rc2.d" "$R/var/lib/apt/lists" "$R/run/lock"
    # The system's /run, which only root writes, and its lock folder, which all may.
    chmod 755 "$R/run"
    chmod 1777 "$R/run/lock"
    # The account that runs the test has the home folder root has (where it is not root).
    {
        printf 'root:x:0:0:root:%s:/bin/sh\nuser:x:1000:1000::%s-1000:/bin/sh\n' "$work/home" "$work/home"
        [ "$(id -u)" = 0 ] || printf 'runner:x:%s:%s::%s:/bin/sh\n' "$(id -u)" "$(id -g)" "$work/home"
    } >"$R/etc/passwd"
    ln -s /lib/systemd/system/mine.service "$R/etc/systemd/system/multi-user.target.wants/mine.service"
    local p
    for p in $("$script" --list run) $("$script" --list test); do
        [[ " $* " == *" $p "* ]] || echo "$p installed"
    done >"$R/var/lib/dpkg/states"
}
# Runs install-deps on the root ($1: --test or ""), the stand-ins first on PATH; sudo only with $2.
# Its environment: cache_env (where its cache folder is) and extra_env; wrap goes before it. A run
# that takes five minutes, far more than any machine takes however busy, is ended (status 124).
cache_env=(HOME="$work" XDG_CACHE_HOME="$work/cache")
extra_env=()
# A command the run is started through (a mount namespace of its own).
wrap=()
run() {
    local path="$stubs:$tools"
    [ "${2:-}" = sudo ] || path="$work/nosudo:$tools"
    "${wrap[@]}" timeout 300 env -i "${cache_env[@]}" "${extra_env[@]}" PATH="$path" KV_INSTALL_DEPS_ROOT="$R" STUBS="$stubs" \
        STUBS_OWNER="$$" bash "$script" $1
}
mkdir -p "$work/nosudo"
for s in apt-get dpkg dpkg-query apt-cache deb-systemd-helper getent update-rc.d; do ln -s "$stubs/$s" "$work/nosudo/$s"; done
printf '#!/bin/sh\n[ "$1" = -u ] && echo 1000 || exec %s "$@"\n' "$(command -v id)" >"$work/nosudo/id"
chmod +x "$work/nosudo/id"
# Starts a run of both lists in a session of its own (so that the whole of it can be signalled), its
# output in $work/first and its process in `leader`, and waits until the stand-ins pause where
# $stubs/pause says.
start_paused_run() {
    setsid env -i HOME="$work" XDG_CACHE_HOME="$work/cache" PATH="$stubs:$tools" KV_INSTALL_DEPS_ROOT="$R" \
        STUBS="$stubs" STUBS_OWNER="$$" bash "$script" --test >"$work/first" 2>&1 &
    leader=$!
    wait_for test -e "$stubs/paused" || fail "the run never reached $(cat "$stubs/pause"): $(cat "$work/first")"
}
# What starts at boot, and the stand-in services running.
enabled() { find "$R/etc" -type l ! -lname /dev/null -printf '%P\n' | sort; }
services() { pgrep -fc "^kv-standin-$$-service " || true; }

# Stopped in the middle of unpacking perl, the package run dpkg is left with is finished by the
# next run, which installs no recommendation and says what the browser's dbus is.
for signal in KILL TERM; do
    case_name="SIG$signal during the package run"
    new_root python3-aiosmtpd perl chromium dbus xvfb
    echo perl >"$stubs/pause"
    before_enabled="$(enabled)"
    before_services="$(services)"
    start_paused_run
    kill -"$signal" -- "-$leader"
    wait "$leader" 2>/dev/null
    [ "$signal" = KILL ] || grep -q "stopped by SIGTERM" "$work/first" || fail "SIGTERM not said: $(cat "$work/first")"
    grep -q "perl half-installed" "$R/var/lib/dpkg/states" || fail "perl was not left half unpacked"
    rm -f "$stubs/pause"
    out="$(run --test sudo 2>&1)" || fail "the next run failed: $out"
    grep -q "cut short, leaving .*perl unfinished" <<<"$out" || fail "the next run did not say what it finishes: $out"
    grep -q "^install-deps: chromium needs the system message bus, so dbus comes with it" "$work/first" ||
        fail "dbus was not said: $(cat "$work/first")"
    grep -q "message bus" <<<"$out" && fail "dbus was said again: $out"
    grep -q "x11-common, whose boot script /etc/init.d/x11-common" "$work/first" ||
        fail "x11-common's boot script was not said: $(cat "$work/first")"
    audit="$(STUBS="$stubs" KV_INSTALL_DEPS_ROOT="$R" "$stubs/dpkg" --audit)"
    [ -z "$audit" ] || fail "dpkg --audit still lists: $audit"
    [ ! -e "$R/var/lib/dpkg/updates/0001" ] || fail "dpkg's journal is left"
    bad="$(grep "^apt-get.* install" "$stubs/calls" | grep -v -- --no-install-recommends)"
    [ -z "$bad" ] || fail "apt-get called without --no-install-recommends: $bad"
    [ "$(enabled)" = "$before_enabled" ] || fail "enabled now: $(diff <(echo "$before_enabled") <(enabled))"
    # dbus is the one service that starts, and is said.
    [ "$(services)" -eq $((before_services + 1)) ] || fail "$(services) stand-in services run, not $((before_services + 1))"
    [ ! -e "$R/usr/sbin/policy-rc.d" ] || fail "a policy-rc.d is left"
    [ -x "$work/cache/kvsuite/test-servers/cups-daemon/usr/sbin/cupsd" ] || fail "cupsd was not unpacked"
    out="$(run --test sudo 2>&1)"
    [ -z "$out" ] || fail "the run after that printed: $out"
    pkill -KILL -f "$standins" 2>/dev/null
done

# A signal to the run that was started, and to it alone (kill <pid>), while the package run goes
# on. SIGTERM: the run holds the lock until it ends, so that another run started meanwhile (with
# a cache folder of its own: the lock is the machine's) waits for it rather than take the package
# run still going on for one cut short. SIGKILL frees the lock, and a run started meanwhile waits
# for the package run itself, saying so, and installs nothing.
for signal in TERM KILL; do
    case_name="SIG$signal to the run alone"
    new_root perl
    echo perl >"$stubs/pause"
    start_paused_run
    kill -"$signal" "$leader"
    [ "$signal" = TERM ] || wait "$leader" 2>/dev/null
    cache_env=(HOME="$work" XDG_CACHE_HOME="$work/other-cache")
    run --test sudo >"$work/second" 2>&1 &
    second=$!
    cache_env=(HOME="$work" XDG_CACHE_HOME="$work/cache")
    if [ "$signal" = TERM ]; then said="waiting for another run of install-deps to end"
    else said="waiting for the package run still going on (apt-get, process [0-9]*, of [^)]*) to end, at most"; fi
    wait_for grep -q "$said" "$work/second" || fail "a run started meanwhile did not wait for it: $(cat "$work/second")"
    rm -f "$stubs/pause"
    wait "$leader" 2>/dev/null
    wait "$second" || fail "the run after it failed: $(cat "$work/second")"
    grep -Eq "installing|cut short" "$work/second" && fail "the run after it did the package run again: $(cat "$work/second")"
    audit="$(STUBS="$stubs" KV_INSTALL_DEPS_ROOT="$R" "$stubs/dpkg" --audit)"
    [ -z "$audit" ] || fail "dpkg --audit still lists: $audit"
    [ "$(grep "^apt-get.* install perl" "$stubs/calls" | grep -vc -- " -s ")" = 1 ] ||
        fail "perl was installed again: $(cat "$stubs/calls")"
    pkill -KILL -f "$standins" 2>/dev/null
    rm -rf "$work/other-cache"
done

# A daemon the package run starts outlives the run and must not hold the lock: the next run
# starts at once and waits for no one.
case_name="a lingering child"
new_root python3-aiosmtpd
run --test sudo >/dev/null 2>&1 || fail "the run failed"
child="$(pgrep -f "^kv-standin-$$-child " | head -1)"
if [ -z "$child" ]; then
    fail "the stand-in left no process"
else
    held="$(find "/proc/$child/fd" -lname "*install-deps.lock*" 2>/dev/null)"
    [ -z "$held" ] || fail "the lingering process holds the lock: $held"
    sed -i 's/^python3-aiosmtpd .*/python3-aiosmtpd half-installed/' "$R/var/lib/dpkg/states"
    out="$(run --test sudo 2>&1)"
    status=$?
    [ "$status" -ne 124 ] || fail "the next run waited for the lock: $out"
    grep -q waiting <<<"$out" && fail "the next run waited for another run: $out"
fi
pkill -KILL -f "$standins" 2>/dev/null

# A run killed while its `apt-get update` goes on leaves the update running, holding apt's lists
# lock: the next run waits for it, naming it, rather than fail on apt's lock.
case_name="an update a killed run left going on"
new_root perl
echo update >"$stubs/pause"
start_paused_run
kill -KILL "$leader"
wait "$leader" 2>/dev/null
run --test sudo >"$work/second" 2>&1 &
second=$!
said="waiting for the package run still going on (apt-get, process [0-9]*, of [^)]*) to end, at most"
wait_for grep -q "$said" "$work/second" || fail "the next run did not wait for the update: $(cat "$work/second")"
rm -f "$stubs/pause"
wait "$second" || fail "the next run failed: $(cat "$work/second")"
grep -q "^perl installed" "$R/var/lib/dpkg/states" || fail "perl was not installed: $(cat "$work/second")"

# The runs' lock is the machine's, and root's alone: another account (one that may not run the
# set-up) that makes or opens every lock file it can in the system's lock folders and holds what it
# gets keeps no run waiting.
case_name="the lock, held by another account"
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
    new_root cmake
    chmod 755 "$work"
    setpriv --reuid 61098 --regid 61098 --clear-groups bash -c '
        for file in "$1/run/lock/kvsuite-install-deps.lock" "$1/run/kvsuite-install-deps.lock"; do
            { exec {fd}<>"$file" || exec {fd}<"$file"; } 2>/dev/null || continue
            if flock -n "$fd"; then echo "holds $file"; fi
        done
        echo ready
        exec sleep 300' _ "$R" >"$work/account" 2>&1 &
    account=$!
    wait_for grep -q ready "$work/account" || fail "the account never got ready: $(cat "$work/account")"
    out="$(run "" sudo 2>&1)"
    status=$?
    kill "$account"
    wait "$account" 2>/dev/null
    chmod 700 "$work"
    [ "$status" -eq 0 ] && grep -q "^cmake installed" "$R/var/lib/dpkg/states" ||
        fail "the run did not go on ($status): $out (the account: $(cat "$work/account"))"
    grep -q "waiting" <<<"$out" && fail "the run waited for the other account: $out"
else
    echo "SKIP: security case not run: an account that may not run the set-up holding its lock (playing another account needs the superuser and setpriv)"
fi

# Another run holds the lock: the run says whose it is and how long it waits, and gives up after
# that, failing, without installing anything.
case_name="the lock, held by another run"
new_root cmake
(umask 077 && exec setsid bash -c 'flock "$1" sh -c "echo held >\"\$0\" && exec sleep 300" "$2"; :' _ \
    "$R/run/kvsuite-install-deps.lock" "$work/held") &
holder=$!
wait_for test -e "$work/held" || fail "the lock was never held"
extra_env=(KV_INSTALL_DEPS_WAIT=2)
out="$(run "" sudo 2>&1)"
status=$?
extra_env=()
kill -- "-$holder"
wait "$holder" 2>/dev/null
rm -f "$work/held"
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "it did not give up, failing ($status): $out"
grep -q "^install-deps: waiting for another run of install-deps to end (process $holder, bash, of [^)]*), at most 2 seconds$" <<<"$out" ||
    fail "the holder and the time it waits are not said: $out"
grep -q "^install-deps: another run of install-deps (process $holder, bash, of [^)]*) still holds the lock all runs share, .*, after 2 seconds: run the same command again once it has ended.$" <<<"$out" ||
    fail "giving up is not said: $out"
grep -q "^cmake installed" "$R/var/lib/dpkg/states" && fail "it installed while another run held the lock"

# A lock on dpkg's file of another kind than dpkg's and apt's (flock's), and a record lock on a file
# of another device that has the same inode number, are no package run: nothing is waited for.
case_name="a lock that is not dpkg's"
new_root cmake
bash -c 'exec 7>>"$1" && flock 7 && echo held >"$2" && exec sleep 300' _ "$R/var/lib/dpkg/lock-frontend" "$work/held" &
holder=$!
wait_for test -e "$work/held" || fail "the lock was never held"
out="$(run "" sudo 2>&1)"
status=$?
kill "$holder"
wait "$holder" 2>/dev/null
rm -f "$work/held"
[ "$status" -eq 0 ] && ! grep -q "waiting" <<<"$out" || fail "it waited for flock's lock ($status): $out"
if [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null; then
    case_name="a record lock on another device"
    new_root cmake
    # dpkg's folder on a file system of its own, and on another one a file with the inode number of
    # dpkg's lock, locked as dpkg locks.
    wrap=(unshare -m --propagation private bash -c '
        dpkg="$1/var/lib/dpkg" other="$2" held="$3"
        shift 3
        cp -a "$dpkg" "$other.saved" && mount -t tmpfs kv-dpkg "$dpkg" && cp -a "$other.saved/." "$dpkg/" &&
            : >>"$dpkg/lock-frontend" && mkdir -p "$other" && mount -t tmpfs kv-other "$other" || exit 90
        inode="$(stat -c %i "$dpkg/lock-frontend")"
        for n in $(seq "$inode"); do
            : >"$other/$n"
            [ "$(stat -c %i "$other/$n")" -lt "$inode" ] || break
        done
        [ "$(stat -c %i "$other/$n")" = "$inode" ] || exit 91
        python3 -c "import fcntl, os, sys, time
fd = os.open(sys.argv[1], os.O_WRONLY)
fcntl.lockf(fd, fcntl.LOCK_EX)
open(sys.argv[2], \"w\").close()
time.sleep(300)" "$other/$n" "$held" &
        holder=$!
        until [ -e "$held" ]; do sleep 0.05; done
        "$@"
        status=$?
        kill "$holder"
        exit "$status"' _ "$R" "$work/other" "$work/held")
    out="$(run "" sudo 2>&1)"
    status=$?
    wrap=()
    rm -rf "$work/held" "$work/other" "$work/other.saved"
    [ "$status" -ne 90 ] && [ "$status" -ne 91 ] || fail "the other device could not be made ($status): $out"
    [ "$status" -eq 0 ] && ! grep -q "waiting" <<<"$out" || fail "it waited for a lock of another device ($status): $out"
else
    echo "SKIP: a record lock on another device with the inode number of dpkg's lock not tried (mount namespaces need the superuser)"
fi

# An earlier version's leftovers: its record names its masks with the identity of each link it
# made, and the disabling links of the boot scripts. The administrator has since unmasked
# cups.service, unmasked and enabled cups.socket, touched cups.path's mask, masked a unit of their
# own; lighttpd's boot script is installed, cups's is not.
mask() { ln -s /dev/null "$R/etc/systemd/system/$1"; }
id_of() { stat -c '%i %z' "$R$1"; }
write_leftovers() {
    local u
    for u in lighttpd.service cups.service cups.socket cups.path; do mask "$u"; done
    touch "$R/etc/init.d/lighttpd"
    ln -s ../init.d/lighttpd "$R/etc/rc2.d/K01lighttpd"
    ln -s ../init.d/cups "$R/etc/rc2.d/K01cups"
    mkdir -p "$R/var/lib/kvsuite"
    {
        echo "# kvsuite install-deps: an install in progress; the script's next run finishes it."
        echo "version 2"
        echo "owner 4242"
        for u in lighttpd.service cups.service cups.socket cups.path; do
            echo "unit $u mask $(id_of "/etc/systemd/system/$u")"
        done
        echo "script lighttpd"
        echo "script cups"
        echo "klink /etc/rc2.d/K01lighttpd $(id_of /etc/rc2.d/K01lighttpd)"
        echo "klink /etc/rc2.d/K01cups $(id_of /etc/rc2.d/K01cups)"
        printf 'link /etc/systemd/system/multi-user.target.wants/mine.service\t/lib/systemd/system/mine.service\n'
    } >"$R/var/lib/kvsuite/install-deps.state"
    printf '#!/bin/sh\n%s\ncase "$1" in\n    lighttpd.service | cups) exit 101 ;;\nesac\nexit 0\n' \
        "# kvsuite install-deps: these services start neither now nor at boot until it ends; it removes this file." \
        >"$R/usr/sbin/policy-rc.d"
}
case_name="an earlier version's leftovers"
new_root
write_leftovers
sleep 1.1  # a change time the administrator's touch makes differs
rm "$R/etc/systemd/system/cups.service" "$R/etc/systemd/system/cups.socket"
mkdir -p "$R/etc/systemd/system/sockets.target.wants"
ln -s /lib/systemd/system/cups.socket "$R/etc/systemd/system/sockets.target.wants/cups.socket"
touch -h "$R/etc/systemd/system/cups.path"
mask theirs.service
out="$(run "" sudo 2>&1)" || fail "the run failed: $out"
s="$R/etc/systemd/system"
[ ! -e "$s/lighttpd.service" ] && [ ! -L "$s/lighttpd.service" ] || fail "its lighttpd mask stays"
[ -L "$s/sockets.target.wants/cups.socket" ] || fail "the administrator's cups.socket enable link went"
[ -L "$s/cups.path" ] || fail "the touched cups.path mask went"
[ -L "$s/theirs.service" ] || fail "the administrator's own mask went"
[ -L "$R/etc/rc2.d/K01lighttpd" ] || fail "the disabling link of the installed lighttpd script went"
[ ! -L "$R/etc/rc2.d/K01cups" ] || fail "the disabling link of the absent cups script stays"
[ ! -e "$R/usr/sbin/policy-rc.d" ] || fail "its policy-rc.d stays"
[ ! -e "$R/var/lib/kvsuite" ] || fail "its record stays"
grep -q "removed what an earlier, interrupted run left: /usr/sbin/policy-rc.d, the mask of lighttpd.service" <<<"$out" ||
    fail "what it removed is not said: $out"
grep -q "left /etc/systemd/system/cups.path as they are" <<<"$out" || fail "the touched mask is not said: $out"
out="$(run "" sudo 2>&1)"
[ -z "$out" ] || fail "the next run printed: $out"

# The first versions' leftovers of a run killed in its package run: their record (the enable links
# there were before the run, and no version line) and their policy-rc.d, which refuses every
# service. Their rule, which the next run follows: once the package run is finished, the servers'
# enable and start links made since the record go, unless the unit or script had one before.
# - unpacked: lighttpd was unpacked, not set up; set up now, it must not start.
# - set up: lighttpd and cups.socket were enabled by the killed run; cups.path was enabled before
#   it, theirs.service by the administrator since.
# - cut, no record: what the killed run enabled cannot be told, and is said with its command.
write_first_leftovers() {
    mkdir -p "$R/var/lib/kvsuite"
    {
        echo "# kvsuite install-deps: an install in progress; the script's next run finishes it."
        echo "owner 4242"
        echo "policy own"
        (cd "$R" && find etc/systemd/system -mindepth 1 -maxdepth 2 -type l -printf 'link /%p\t%l\n' | sort)
    } >"$R/var/lib/kvsuite/install-deps.state"
    printf '#!/bin/sh\n%s\nexit 101\n' \
        "# kvsuite install-deps: no service starts while it installs packages; it removes this file." \
        >"$R/usr/sbin/policy-rc.d"
}
for kind in unpacked "set up" cut "no record"; do
    case_name="the first versions' leftovers, $kind"
    new_root
    s="$R/etc/systemd/system"
    mkdir -p "$s/sockets.target.wants" "$s/paths.target.wants"
    ln -s /lib/systemd/system/cups.path "$s/paths.target.wants/cups.path"
    write_first_leftovers
    if [ "$kind" = unpacked ]; then
        echo "lighttpd unpacked" >>"$R/var/lib/dpkg/states"
    else
        echo "lighttpd installed" >>"$R/var/lib/dpkg/states"
        STUBS="$stubs" KV_INSTALL_DEPS_ROOT="$R" STUBS_OWNER="$$" bash -c '. "$STUBS/common.sh"; configure lighttpd'
        ln -s /lib/systemd/system/cups.socket "$s/sockets.target.wants/cups.socket"
        ln -s /lib/systemd/system/theirs.service "$s/multi-user.target.wants/theirs.service"
    fi
    case "$kind" in
        cut) printf '%s' "$(cat "$R/var/lib/kvsuite/install-deps.state")" >"$R/var/lib/kvsuite/install-deps.state" ;;
        "no record") rm -r "$R/var/lib/kvsuite" ;;
    esac
    out="$(run "" sudo 2>&1)" || fail "the run failed: $out"
    [ "$(services)" -eq 0 ] || fail "a service started: $out"
    [ ! -e "$R/usr/sbin/policy-rc.d" ] || fail "its policy-rc.d stays"
    [ ! -e "$R/var/lib/kvsuite" ] || fail "its record stays"
    [ -L "$s/multi-user.target.wants/mine.service" ] && [ -L "$s/paths.target.wants/cups.path" ] ||
        fail "a link that was there before the run went"
    [ "$kind" = unpacked ] || [ -L "$s/multi-user.target.wants/theirs.service" ] || fail "the administrator's link went"
    case "$kind" in
        unpacked | "set up")
            [ ! -L "$s/multi-user.target.wants/lighttpd.service" ] && [ ! -L "$s/sockets.target.wants/cups.socket" ] &&
                [ ! -L "$R/etc/rc2.d/S01lighttpd" ] || fail "a server starts at boot: $(enabled)"
            grep -q "removed what an earlier, interrupted run left: /usr/sbin/policy-rc.d, .*multi-user.target.wants/lighttpd.service" <<<"$out" ||
                fail "what it removed is not said: $out"
            ;;
        *)
            grep -q 'lighttpd.service.* start at boot: if you did not enable them, `systemctl disable [^`]*lighttpd.service' <<<"$out" &&
                grep -q 'update-rc.d lighttpd disable' <<<"$out" || fail "the commands are not said: $out"
            ;;
    esac
    out="$(run "" sudo 2>&1)"
    [ -z "$out" ] || fail "the next run printed: $out"
    pkill -KILL -f "$standins" 2>/dev/null
done

case_name="an administrator's own policy-rc.d"
new_root
printf '#!/bin/sh\nexit 101\n' >"$R/usr/sbin/policy-rc.d"
out="$(run "" sudo 2>&1)"
[ -z "$out" ] && [ -e "$R/usr/sbin/policy-rc.d" ] || fail "it was touched or spoken of: $out"

# A record it cannot read whole undoes nothing, and is said once.
for kind in empty crlf cut; do
    case_name="a record that is $kind"
    new_root
    write_leftovers
    state="$R/var/lib/kvsuite/install-deps.state"
    case "$kind" in
        empty) : >"$state" ;;
        crlf) sed -i 's/$/\r/' "$state" ;;
        cut) head -c 120 "$state" >"$state.cut" && mv "$state.cut" "$state" ;;
    esac
    out="$(run "" sudo 2>&1)"
    grep -q "cannot be read whole" <<<"$out" || fail "not said: $out"
    for u in lighttpd.service cups.service cups.socket cups.path; do
        [ -L "$R/etc/systemd/system/$u" ] || fail "the mask of $u went"
    done
    [ -L "$R/etc/rc2.d/K01cups" ] || fail "a disabling link went"
    out="$(run "" sudo 2>&1)"
    [ -z "$out" ] || fail "said again: $out"
done

# Without root or sudo: what is missing and the command, and a failure; nothing missing, silence.
# What the command brings that is a system service or a boot script is said with it.
case_name="no root"
new_root cmake ccache chromium xvfb
out="$(run --test 2>&1)"
status=$?
[ "$status" -ne 0 ] || fail "it did not fail"
grep -q "not installed: cmake ccache xvfb chromium" <<<"$out" &&
    grep -q "apt-get install --no-install-recommends cmake ccache xvfb chromium" <<<"$out" ||
    fail "it did not say what is missing and how to install it: $out"
grep -q "so dbus comes with it: system services" <<<"$out" && grep -q "/etc/init.d/x11-common" <<<"$out" &&
    grep -q "cmake brings procps, whose boot script /etc/init.d/procps" <<<"$out" ||
    fail "it did not say the services and boot scripts the command brings: $out"
grep -q "sudo:" <<<"$out" && fail "sudo's own words: $out"
grep "^apt-get" "$stubs/calls" 2>/dev/null | grep -v -- " -s \|^apt-get download " && fail "it called apt-get: $(cat "$stubs/calls")"
new_root
out="$(run "" 2>&1)" || fail "with nothing missing it failed: $out"
[ -z "$out" ] || fail "with nothing missing it printed: $out"

# A machine that has everything, once the servers are unpacked: in another language, without apt's
# lists, without HOME (the account's home folder as the account lists give it serves): it prints
# nothing and downloads nothing.
for kind in "LANGUAGE=de" "no apt lists" "no HOME"; do
    case_name="$kind"
    new_root
    [ "$kind" != "no HOME" ] || cache_env=(XDG_CACHE_HOME="$work/home/.cache")
    out="$(run --test sudo 2>&1)" || fail "the servers were not unpacked: $out"
    rm -f "$stubs/calls"
    case "$kind" in
        LANGUAGE=de) extra_env=(LANG=C.UTF-8 LANGUAGE=de) ;;
        "no apt lists") rm -r "$R/var/lib/apt/lists" ;;
        "no HOME") cache_env=() ;;
    esac
    out="$(run --test sudo 2>&1)"
    status=$?
    [ "$status" -eq 0 ] && [ -z "$out" ] || fail "it said ($status): $out"
    grep -q download "$stubs/calls" 2>/dev/null && fail "it downloaded: $(cat "$stubs/calls")"
    if [ "$kind" = "no HOME" ]; then
        out="$(run --servers sudo 2>&1)"
        [ "$out" = "$work/home/.cache/kvsuite/test-servers" ] || fail "--servers said: $out"
        out="$(run "--list run" sudo 2>&1)"
        grep -qx cmake <<<"$out" || fail "--list run said: $out"
    fi
    cache_env=(HOME="$work" XDG_CACHE_HOME="$work/cache")
    extra_env=()
done

# A home folder that does not exist: the servers cannot go into it, which is said, and it is not
# made (by root least of all).
case_name="a home folder that does not exist"
new_root
cache_env=(HOME="$work/gone")
out="$(run --test sudo 2>&1)"
status=$?
cache_env=(HOME="$work" XDG_CACHE_HOME="$work/cache")
[ "$status" -ne 0 ] || fail "it did not fail: $out"
grep -q "^install-deps: HOME is $work/gone, which does not exist, so the tests' web and print servers cannot go into its .cache: .*set XDG_CACHE_HOME to a folder you may write" <<<"$out" ||
    fail "what is missing is not said: $out"
[ ! -e "$work/gone" ] || fail "the home folder was made"

# Without apt's lists and with nothing unpacked, it says where the lists come from.
case_name="no apt lists, nothing unpacked"
new_root
rm -r "$R/var/lib/apt/lists"
out="$(run --test sudo 2>&1)"
status=$?
[ "$status" -ne 0 ] && grep -q 'apt knows no version of lighttpd or cups-daemon to download: `apt-get update` as root' <<<"$out" ||
    fail "it said ($status): $out"

# A download that fails is said with why the server was fetched at all (not unpacked in the cache
# folder of the HOME the run has, or another version unpacked there) and with apt-get's words, or
# its status where it said nothing.
for kind in "not unpacked, apt-get's words" "not unpacked, no words" "another version"; do
    case_name="a download that fails: $kind"
    new_root
    folder="$work/cache/kvsuite/test-servers"
    why="lighttpd is not unpacked in $folder"
    words="E: Failed to fetch lighttpd_1.0-1_all.deb  404  Not Found"
    case "$kind" in
        *"no words") words="" ;;
        "another version")
            mkdir -p "$folder/lighttpd_0.9-1/usr/sbin" "$folder/cups-daemon_1.0-1/usr/sbin"
            printf '#!/bin/sh\n' >"$folder/lighttpd_0.9-1/usr/sbin/lighttpd"
            printf '#!/bin/sh\n' >"$folder/cups-daemon_1.0-1/usr/sbin/cupsd"
            chmod 755 "$folder"/*/usr/sbin/*
            ln -s lighttpd_0.9-1 "$folder/lighttpd"
            ln -s cups-daemon_1.0-1 "$folder/cups-daemon"
            why="lighttpd 0.9-1 is unpacked in $folder, where apt offers 1.0-1"
            ;;
    esac
    printf '%s' "$words" >"$stubs/no-download"
    out="$(run --test sudo 2>&1)"
    status=$?
    said="^install-deps: $why, and apt-get could not download lighttpd 1.0-1 for the tests: ${words:-it exited with status 100 and said nothing}\.$"
    [ "$status" -ne 0 ] && grep -qx -- "$said" <<<"$out" || fail "it said ($status): $out"
done

# A cache folder it cannot write (a read-only file system), and one on a full disk: the packages are
# installed all the same, then the servers' unpack fails, saying why and what to do in its own
# words, and leaves nothing half unpacked.
if [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null; then
    for kind in "read-only" "full"; do
        case_name="a $kind cache folder"
        new_root cmake
        mkdir -p "$work/cache"
        if [ "$kind" = full ]; then
            touch "$stubs/big"
            mount_cache='mount -t tmpfs -o size=256k kv-full "$1"'
            said="the disk that holds it is full. Free some space there, or set XDG_CACHE_HOME"
        else
            mount_cache='mount --bind "$1" "$1" && mount -o remount,bind,ro "$1"'
            said="it is on a read-only file system. Make it writable, or set XDG_CACHE_HOME"
        fi
        wrap=(unshare -m --propagation private bash -c "$mount_cache"' || exit 90
            cache="$1"; shift; "$@"; status=$?; find "$cache" -mindepth 1 >"$cache.left"; exit $status' _ "$work/cache")
        out="$(run --test sudo 2>&1)"
        status=$?
        wrap=()
        [ "$status" -ne 0 ] && [ "$status" -ne 90 ] || fail "it did not fail ($status): $out"
        grep -q "^cmake installed" "$R/var/lib/dpkg/states" || fail "the packages were not installed: $out"
        grep -q "^install-deps: the packages are installed, but the tests' web and print servers cannot be unpacked into $work/cache/kvsuite/test-servers: $said" <<<"$out" ||
            fail "not said in its own words: $out"
        grep -q "^tar:\|^dpkg-deb\|^mkdir:" <<<"$out" && fail "the tools' words: $out"
        left="$(grep -v "/kvsuite$\|/test-servers$" "$work/cache.left")"
        [ -z "$left" ] || fail "left in the cache folder: $left"
        rm -f "$work/cache.left"
    done
else
    echo "SKIP: the read-only and full cache folders not tried (mount namespaces need the superuser)"
fi

if [ "$failures" -gt 0 ]; then
    echo "$failures failures"
    exit 1
fi
echo "install-deps interrupted test passed"
