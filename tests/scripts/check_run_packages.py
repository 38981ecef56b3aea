"""What `make run` and `make install` install (the run list of scripts/install-deps) is enough to
run the three programs, holds no test tool and brings no system service.

- The run list and the test list share no package.
- No package the run list pulls in (its installed Depends and Pre-Depends, followed through) ships
  a system service that starts at boot: a systemd service or socket with an [Install] section, or
  an init script started in run levels 2 to 5.
- Of what the test list pulls in, only the packages install-deps names (--list services) ship one,
  and none of those listens on the network. The look finds theirs, so it cannot pass by finding
  nothing.
- Every library each program has loaded once it shows its window on a display (its own, the Qt
  plugins, what they load; not the name service modules the machine's nsswitch.conf names) and
  every program the suite starts comes from a package the run list pulls in.

Usage: check_run_packages.py <install-deps> <kvpool> <kvremote> <kvfileup>
"""
import ctypes
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

# Programs the suite starts itself: documents and addresses, mail, the desktop databases at install.
STARTED_PROGRAMS = ["xdg-open", "xdg-email", "update-mime-database", "update-desktop-database",
                    "gtk-update-icon-cache"]

failures = []


def fail(text):
    failures.append(text)
    print("check_run_packages: " + text, file=sys.stderr)


def package_list(script, which):
    out = subprocess.run([script, "--list", which], capture_output=True, text=True, check=True).stdout
    return out.split()


def installed_packages():
    """Name -> dependency text, and provided name -> the packages that provide it. A package that
    another package run is unpacking or configuring, or whose triggers wait, is installed."""
    fmt = "${Package}\t${Status}\t${Depends}, ${Pre-Depends}\t${Provides}\n"
    out = subprocess.run(["dpkg-query", "-W", "-f=" + fmt], capture_output=True, text=True, check=True).stdout
    depends, provides = {}, {}
    for line in out.splitlines():
        name, status, dep, prov = line.split("\t")
        state = status.split(" ")[-1]
        if not status.startswith(("install ok ", "hold ok ")) or state in ("not-installed", "config-files"):
            continue
        name = name.split(":")[0]
        depends[name] = dep
        for p in prov.split(","):
            p = p.strip().split(" ")[0]
            if p:
                provides.setdefault(p, []).append(name)
    return depends, provides


def closure(roots, depends, provides):
    """The installed packages the roots need, through the first installed choice of each clause."""
    def candidates(alternative):
        name = re.sub(r"\(.*?\)|\[.*?\]|<.*?>", "", alternative).strip().split(":")[0]
        return ([name] if name in depends else []) + provides.get(name, [])

    seen, todo = set(), list(roots)
    while todo:
        package = todo.pop()
        if package in seen or package not in depends:
            continue
        seen.add(package)
        for clause in depends[package].split(","):
            for alternative in clause.split("|"):
                found = candidates(alternative)
                if found:
                    todo.extend(found)
                    break
    return seen


def package_files():
    """Package -> the paths it installed, and path -> its package, from dpkg's own lists."""
    files, owners = {}, {}
    info = "/var/lib/dpkg/info"
    for entry in os.listdir(info):
        if not entry.endswith(".list"):
            continue
        package = entry[:-len(".list")].split(":")[0]
        with open(os.path.join(info, entry), encoding="utf-8", errors="replace") as f:
            paths = f.read().split("\n")
        files[package] = paths
        for path in paths:
            owners.setdefault(path, package)
    return files, owners


def services(paths):
    """The boot-started services among a package's paths."""
    found = []
    for path in paths:
        if re.match(r"^/(usr/)?lib/systemd/system/[^/]+\.(service|socket)$", path) and os.path.isfile(path):
            with open(path, encoding="utf-8", errors="replace") as f:
                if re.search(r"^\[Install\]", f.read(), re.M):
                    found.append(path)
        elif re.match(r"^/etc/init\.d/[^/]+$", path) and os.path.isfile(path):
            with open(path, encoding="utf-8", errors="replace") as f:
                m = re.search(r"^#\s*Default-Start:(.*)$", f.read(), re.M)
            if m and re.search(r"[2-5]", m.group(1)):
                found.append(path)
    return found


def network_sockets(paths):
    """The socket units among the paths that listen on an address or port rather than a file."""
    found = []
    for path in paths:
        if re.match(r"^/(usr/)?lib/systemd/system/[^/]+\.socket$", path) and os.path.isfile(path):
            with open(path, encoding="utf-8", errors="replace") as f:
                for value in re.findall(r"^Listen(?:Stream|Datagram|SequentialPacket)\s*=\s*(\S+)", f.read(), re.M):
                    if not value.startswith(("/", "@")):
                        found.append("%s (%s)" % (path, value))
    return found


def owner(path, owners):
    """The package that holds the file, under any of its names (Debian's /lib is /usr/lib)."""
    candidates = [path, os.path.realpath(path)]
    for p in list(candidates):
        candidates.append(p[4:] if p.startswith("/usr/") else "/usr" + p)
    for p in candidates:
        if p in owners:
            return owners[p]
    return None


# How long a program may take to show its window: far beyond any machine's start, however busy.
PATIENCE_SECONDS = 300


class WindowAttributes(ctypes.Structure):
    """Xlib's XWindowAttributes."""
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("c_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class Display:
    """A connection to an X display that tells whether a process shows a window there: a top-level
    window it mapped (as its _NET_WM_PID says) that has a title, as a program's main window and its
    dialogs have (a splash screen has none). Through the X library the programs load too."""
    VIEWABLE = 2

    def __init__(self, name):
        x = ctypes.CDLL("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                 ctypes.POINTER(ctypes.c_uint)]
        x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(WindowAttributes)]
        x.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long,
                                         ctypes.c_long, ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                         ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
                                         ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
        x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_void_p)]
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        # A window that goes between the listing and the look is no error of this check.
        self._ignore = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda display, event: 0)
        x.XSetErrorHandler(self._ignore)
        self.x = x
        self.display = x.XOpenDisplay(name.encode())
        if not self.display:
            raise RuntimeError("cannot open the display " + name)
        self.root = x.XDefaultRootWindow(self.display)
        self.pid_atom = x.XInternAtom(self.display, b"_NET_WM_PID", 0)

    def close(self):
        self.x.XCloseDisplay(self.display)

    def _pid_of(self, window):
        kind, size, count, rest = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.c_void_p()
        if self.x.XGetWindowProperty(self.display, window, self.pid_atom, 0, 1, 0, 6, ctypes.byref(kind),
                                     ctypes.byref(size), ctypes.byref(count), ctypes.byref(rest),
                                     ctypes.byref(data)) != 0 or not data.value:
            return None
        pid = ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))[0] if count.value == 1 and size.value == 32 else None
        self.x.XFree(data)
        return pid

    def _has_title(self, window):
        name = ctypes.c_void_p()
        if not self.x.XFetchName(self.display, window, ctypes.byref(name)) or not name.value:
            return False
        titled = bool(ctypes.cast(name, ctypes.c_char_p).value)
        self.x.XFree(name)
        return titled

    def shows_window(self, pid):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not self.x.XQueryTree(self.display, self.root, ctypes.byref(root), ctypes.byref(parent),
                                 ctypes.byref(children), ctypes.byref(count)):
            return False
        windows = [children[i] for i in range(count.value)]
        if children:
            self.x.XFree(children)
        for window in windows:
            attributes = WindowAttributes()
            if (self.x.XGetWindowAttributes(self.display, window, ctypes.byref(attributes))
                    and attributes.map_state == self.VIEWABLE and self._pid_of(window) == pid
                    and self._has_title(window)):
                return True
        return False


def is_library(path):
    """A shared object's path ("libfoo.so", "libfoo.so.6"), not any file whose name holds ".so"
    (the loader's cache /etc/ld.so.cache is mapped while it looks a library up)."""
    return path.startswith("/") and re.search(r"\.so(\.[0-9.]+)?$", os.path.basename(path)) is not None


def name_service_modules(conf="/etc/nsswitch.conf"):
    """The file names of the name service modules the machine's nsswitch.conf names
    (libnss_<service>.so.2). The C library loads them for any program that looks an account or
    group up, as the machine is set up: they are not the program's to bring."""
    modules = set()
    try:
        with open(conf, encoding="utf-8", errors="replace") as f:
            for line in f:
                _, colon, services = line.split("#", 1)[0].partition(":")
                if not colon:
                    continue
                modules.update("libnss_%s.so.2" % s for s in services.split() if not s.startswith("["))
    except OSError:
        pass
    return modules


def loaded_libraries(program):
    """The shared objects the program has mapped once it shows its window on a virtual display."""
    home = tempfile.mkdtemp(prefix="kv-run-packages-")
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/config", XDG_DATA_HOME=home + "/data",
               XDG_RUNTIME_DIR=home, TMPDIR=home, QT_QPA_PLATFORM="xcb")
    env.pop("QT_PLUGIN_PATH", None)
    # The display listens on an abstract socket alone, which goes with it: a socket in the
    # machine's /tmp/.X11-unix (which X ignores TMPDIR for) would outlive a display that is killed.
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                             "-nolisten", "unix"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    paths = set()
    try:
        env["DISPLAY"] = ":" + xvfb.stdout.readline().strip()
        display = Display(env["DISPLAY"])
        process = subprocess.Popen([program], cwd=home, env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        try:
            deadline = time.monotonic() + PATIENCE_SECONDS
            while not display.shows_window(process.pid):
                if process.poll() is not None:
                    fail("%s ended before it showed a window (status %s)" % (program, process.returncode))
                    return set()
                if time.monotonic() > deadline:
                    fail("%s showed no window in %d seconds" % (program, PATIENCE_SECONDS))
                    return set()
                time.sleep(0.05)
            with open("/proc/%d/maps" % process.pid, encoding="utf-8") as f:
                paths = {line.split()[-1] for line in f if len(line.split()) >= 6}
        finally:
            process.kill()
            process.wait()
            display.close()
    finally:
        # Ended as a display is, so that it removes what it made (its lock file, where it has one).
        xvfb.terminate()
        try:
            xvfb.wait(PATIENCE_SECONDS)
        except subprocess.TimeoutExpired:
            xvfb.kill()
            xvfb.wait()
        shutil.rmtree(home, ignore_errors=True)
    return {p for p in paths if is_library(p)}


def main():
    script, programs = sys.argv[1], [os.path.abspath(p) for p in sys.argv[2:]]
    run, test = package_list(script, "run"), package_list(script, "test")
    if not run or not test:
        fail("install-deps lists no package for run or test")
    for package in sorted(set(run) & set(test)):
        fail("%s is on both lists of install-deps" % package)

    depends, provides = installed_packages()
    for package in run + test:
        if package not in depends:
            fail("%s of install-deps is not installed" % package)
    needed = closure(run, depends, provides)
    files, owners = package_files()

    for package in sorted(needed):
        for service in services(files.get(package, [])):
            fail("the run list pulls in %s, which ships the system service %s" % (package, service))
    declared = set(package_list(script, "services"))
    pulled = closure(test, depends, provides)
    for package in sorted(pulled):
        found = services(files.get(package, []))
        if found and package not in declared:
            fail("the test list pulls in %s, which ships the system service %s" % (package, ", ".join(found)))
        elif package in declared:
            if not found:
                fail("no service was found in %s: the look for services is broken" % package)
            for socket in network_sockets(files.get(package, [])):
                fail("the test list pulls in %s, whose %s listens on the network" % (package, socket))
    if not declared & pulled:
        fail("none of %s is pulled in by the test list: the look for services is broken" % ", ".join(sorted(declared)))

    name_services = name_service_modules()
    for program in programs:
        libraries = loaded_libraries(program)
        if not any("libQt6Gui" in os.path.basename(p) for p in libraries):
            fail("%s did not load Qt's GUI library: it did not start as expected" % program)
        if not any("/platforms/" in p for p in libraries):
            fail("%s loaded no platform plugin" % program)
        for path in sorted(libraries):
            if os.path.realpath(path).startswith(os.path.realpath(os.path.dirname(program)) + os.sep):
                continue  # the suite's own
            if os.path.basename(path) in name_services:
                continue  # the machine's name services (the programs read its account lists)
            package = owner(path, owners)
            if package is None:
                fail("%s loads %s, which no package holds" % (os.path.basename(program), path))
            elif package not in needed:
                fail("%s loads %s of %s, which the run list does not bring" %
                     (os.path.basename(program), path, package))
    for name in STARTED_PROGRAMS:
        path = shutil.which(name)
        package = owner(path, owners) if path else None
        if package is None or package not in needed:
            fail("the suite starts %s, which the run list does not bring (%s)" % (name, package or "not found"))

    if not failures:
        print("check_run_packages: ok")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
