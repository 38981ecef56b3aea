"""The players' package list of the guides holds every Debian package whose library the built
kvremote loads: each library it names (its NEEDED entries), found where the loader finds it (ldd),
belongs to a package (dpkg -S) that the list names, but for the C and C++ runtime that every
Debian system has. Usage: check_kvremote_packages.py <kvremote> <guide> [<guide> ...]
"""
import os
import re
import subprocess
import sys

# On every Debian system: the C library and the C++ runtime that everything else needs.
EVERYWHERE = {"libc6", "libstdc++6", "libgcc-s1"}


def listed_packages(guide):
    """The packages of the sentence that names "these Debian packages installed"."""
    with open(guide, encoding="utf-8") as f:
        text = f.read()
    m = re.search(r"these Debian packages\s+installed:(.*?)(?:\.\s|\(|$)", text, re.S)
    if not m:
        sys.exit("check_kvremote_packages: %s names no package list" % guide)
    return set(re.findall(r"`([a-z0-9][a-z0-9.+-]+)`", m.group(1)))


def needed_libraries(program):
    out = subprocess.run(["readelf", "-d", program], capture_output=True, text=True, check=True).stdout
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", out)


def loaded_paths(program):
    """Library name -> the file the loader takes it from."""
    out = subprocess.run(["ldd", program], capture_output=True, text=True, check=True).stdout
    paths = {}
    for line in out.splitlines():
        m = re.match(r"\s*(\S+) => (\S+)", line)
        if m:
            paths[m.group(1)] = m.group(2)
        else:
            m = re.match(r"\s*(/\S+) \(", line)
            if m:
                paths[os.path.basename(m.group(1))] = m.group(1)
    return paths


def owner(path):
    """The package that holds the file, under any of its names (Debian's /lib is /usr/lib)."""
    candidates = [path, os.path.realpath(path)]
    for p in list(candidates):
        if p.startswith("/usr/"):
            candidates.append(p[4:])
        else:
            candidates.append("/usr" + p)
    for p in candidates:
        r = subprocess.run(["dpkg", "-S", p], capture_output=True, text=True)
        if r.returncode == 0 and r.stdout:
            return r.stdout.split(":")[0].strip()
    return None


def main():
    program, guides = sys.argv[1], sys.argv[2:]
    lists = {g: listed_packages(g) for g in guides}
    paths = loaded_paths(program)
    status = 0
    for library in needed_libraries(program):
        path = paths.get(library)
        if not path or path == "not":
            print("check_kvremote_packages: %s does not find %s" % (program, library), file=sys.stderr)
            status = 1
            continue
        package = owner(path)
        if not package:
            print("check_kvremote_packages: no package holds %s (%s)" % (library, path), file=sys.stderr)
            status = 1
            continue
        if package in EVERYWHERE:
            continue
        for guide, packages in lists.items():
            if package not in packages:
                print("check_kvremote_packages: %s loads %s of %s, which %s does not list" %
                      (os.path.basename(program), library, package, guide), file=sys.stderr)
                status = 1
    if status == 0:
        print("check_kvremote_packages: ok")
    return status


if __name__ == "__main__":
    sys.exit(main())
