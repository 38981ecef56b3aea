#!/usr/bin/env python3
"""Runs a test entry's command so that nothing of it outlives it, however it ends: ctest's kill at the
entry's limit (SIGKILL, which no clean-up of the test's own survives) included.
- Every process the command starts stays in the tree ctest ends at the limit: this guard, the
  command's parent, is the reaper of its descendants, so that one whose parent ended (a daemon, a
  process started in a session of its own) is handed to the guard rather than to init. Once the
  command has ended, what it left running is ended too.
- Run by root, its temporary files go into a folder of its own, which the command sees as /tmp (a
  mount namespace of its own, /tmp's mode kept, and what /tmp held before still in it: its paths
  are those it would have without the guard). A watcher outside the tree waits for the guard's
  end, then ends any process still left that was started there (one whose environment names the
  folder) and removes the folder. Other users' runs, which may not mount, keep the machine's /tmp.
The command's exit status is the guard's (128 + the signal's number where a signal ended it).
Usage: guard.py <command> [arguments...]
"""
import ctypes
import os
import select
import shutil
import signal
import stat
import sys
import tempfile
import time

PR_SET_CHILD_SUBREAPER = 36


def left_behind(folder):
    """The processes (other than this one) whose environment marks them as the command's."""
    mark = os.fsencode("KV_TEST_GUARD=" + folder)
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            with open("/proc/%s/environ" % entry, "rb") as f:
                if mark in f.read().split(b"\0"):
                    found.append(int(entry))
        except OSError:
            pass
    return found


def remove(folder):
    """Removes the folder whatever the modes a test left in it (a folder made unreadable on purpose)."""
    def unlock(function, path, _):
        try:
            os.chmod(os.path.dirname(path), stat.S_IRWXU)
            if os.path.isdir(path) and not os.path.islink(path):
                os.chmod(path, stat.S_IRWXU)
                shutil.rmtree(path, onerror=unlock)
            else:
                os.unlink(path)
        except OSError:
            pass
    shutil.rmtree(folder, onerror=unlock)


def watch(guard_pid, folder, ready):
    """The watcher: once the guard has ended, ends what is left of the test and removes its folder."""
    os.chdir("/")
    try:
        ended = os.pidfd_open(guard_pid)
    except (AttributeError, OSError):
        ended = None
    os.write(ready, b"x")
    os.close(ready)
    if ended is not None:
        select.select([ended], [], [])
    else:
        while os.path.exists("/proc/%d" % guard_pid):
            time.sleep(0.5)
    for _ in range(10):
        pids = left_behind(folder)
        if not pids:
            break
        for pid in pids:
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass
        time.sleep(0.1)
    remove(folder)


def private_tmp(folder):
    """Makes the folder this process's /tmp, in a mount namespace of its own, with what the machine's
    /tmp holds now still there (a source tree or build folder in /tmp included) and what is made
    in /tmp from now on in the folder; False where it may not."""
    libc = ctypes.CDLL(None, use_errno=True)
    CLONE_NEWNS, MS_BIND, MS_REC, MS_PRIVATE = 0x20000, 0x1000, 0x4000, 0x40000
    if os.geteuid() != 0:
        return False
    if libc.unshare(CLONE_NEWNS) != 0 or libc.mount(b"none", b"/", None, MS_REC | MS_PRIVATE, None) != 0:
        return False
    machines = os.open("/tmp", os.O_PATH | os.O_DIRECTORY)
    names = [n for n in os.listdir("/tmp") if n != os.path.basename(folder)]
    if libc.mount(os.fsencode(folder), b"/tmp", None, MS_BIND, None) != 0:
        return False
    for name in names:
        source, target = "/proc/self/fd/%d/%s" % (machines, name), "/tmp/" + name
        try:
            mode = os.lstat(source).st_mode
            if stat.S_ISLNK(mode):
                os.symlink(os.readlink(source), target)
                continue
            if stat.S_ISDIR(mode):
                os.mkdir(target)
            else:
                os.close(os.open(target, os.O_WRONLY | os.O_CREAT, 0o600))
            libc.mount(os.fsencode(source), os.fsencode(target), None, MS_BIND | MS_REC, None)
        except OSError:
            pass  # gone meanwhile
    os.close(machines)
    return True


def end_children():
    """Ends every process left in the guard's care (its children, and theirs as they come to it)."""
    while True:
        try:
            children = [int(pid) for task in os.listdir("/proc/self/task")
                        for pid in open("/proc/self/task/%s/children" % task).read().split()]
        except OSError:
            return  # a kernel that does not list them: the watcher ends them
        for pid in children:
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass
        try:
            os.waitpid(-1, 0)
        except ChildProcessError:
            return


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    folder = tempfile.mkdtemp(prefix="kvt.", dir="/tmp")
    os.chmod(folder, 0o1777)
    guard_pid = os.getpid()
    ready_read, ready_write = os.pipe()
    # The watcher in a session of its own, its parent gone before the guard becomes the reaper of
    # its descendants: it is no part of the guard's tree, and outlives ctest's kill of it.
    middle = os.fork()
    if middle == 0:
        os.close(ready_read)
        os.setsid()
        if os.fork() == 0:
            try:
                watch(guard_pid, folder, ready_write)
            finally:
                os._exit(0)
        os._exit(0)
    os.close(ready_write)
    os.waitpid(middle, 0)
    os.read(ready_read, 1)
    os.close(ready_read)
    if ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        sys.exit("guard.py: the guard cannot be made the reaper of the command's descendants: %s"
                 % os.strerror(ctypes.get_errno()))
    environment = dict(os.environ, KV_TEST_GUARD=folder)
    command = os.fork()
    if command == 0:
        try:
            if private_tmp(folder):
                environment.pop("TMPDIR", None)
            os.execvpe(sys.argv[1], sys.argv[1:], environment)
        except OSError as e:
            print("guard.py: %s: %s" % (sys.argv[1], e.strerror), file=sys.stderr)
        os._exit(127)
    # A signal meant for the test (an interrupt at the terminal, a TERM) is passed on to it.
    def pass_on(number, _):
        try:
            os.kill(command, number)
        except OSError:
            pass
    for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT):
        signal.signal(number, pass_on)
    while True:
        pid, status = os.waitpid(-1, 0)
        if pid == command:
            break
    end_children()
    sys.exit(os.WEXITSTATUS(status) if os.WIFEXITED(status) else 128 + os.WTERMSIG(status))


if __name__ == "__main__":
    main()
