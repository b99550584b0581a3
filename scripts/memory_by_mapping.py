#!/usr/bin/env python3
"""Where a running process's resident memory is, from /proc/PID/smaps, in groups: the heap and
malloc's other arenas, thread stacks, other anonymous memory, fonts and font caches, ICU's data,
shared memory, and the code and data of the libraries by who brought them: the executable, the
application module (Qt's libraries apart) or another module beside the executable (those it
links that the executable and the application module don't), or loaded at run time (plugins).
Prints kB per group (Rss, Pss, Private_Dirty, Anonymous), largest first, and the totals; with
--libraries, every library on its own.
  scripts/memory_by_mapping.py PID [--libraries]
"""
import collections
import os
import pathlib
import re
import subprocess
import sys

ARENA = 64 << 20  # a 64-bit malloc's arena other than the main one is reserved 64 MiB aligned
HEADER = re.compile(r"^([0-9a-f]+)-([0-9a-f]+) (\S{4}) \S+ \S+ \d+\s*(.*)$")
FIELDS = ("Rss", "Pss", "Private_Dirty", "Anonymous")


def mappings(pid):
    current = None
    with open(f"/proc/{pid}/smaps") as smaps:
        for line in smaps:
            header = HEADER.match(line)
            if header:
                if current:
                    yield current
                start, end, mode, path = header.groups()
                current = {"start": int(start, 16), "end": int(end, 16), "mode": mode, "path": path.strip()}
                continue
            key, _, rest = line.partition(":")
            if current is not None and key in FIELDS:
                current[key] = int(rest.split()[0])
    if current:
        yield current


def library(path):
    name = path.rsplit("/", 1)[-1]
    return re.sub(r"\.so[.0-9]*$", "", name)


def linked(binary):
    """The libraries a binary links, directly or not, by name without versions."""
    out = subprocess.run(["ldd", binary], capture_output=True, text=True).stdout
    return {library(line.split()[0]) for line in out.splitlines() if "=>" in line or line.strip().startswith("/")}


def owners(executable):
    """Each linked library's name to the binary that brought it, the executable first, then
    the application module, then the other modules beside the executable."""
    folder = pathlib.Path(executable).parent
    binaries = [executable, folder / "libbrindlet-app.so"] + sorted(
        path for path in folder.glob("libbrindlet-*.so") if path.name != "libbrindlet-app.so")
    result = {}
    for binary in binaries:
        name = pathlib.Path(binary).name
        result.setdefault(library(name), name)
        for library_file in sorted(linked(str(binary))):
            result.setdefault(library_file, name)
    return result


def owned(path, owner_of, executable):
    name = library(path)
    owner = owner_of.get(name)
    if owner is None:
        return "loaded at run time"
    if owner == pathlib.Path(executable).name:
        return "the executable and its libraries"
    if owner == "libbrindlet-app.so":
        return "Qt" if name.startswith("libQt6") else "the application module and its other libraries"
    return f"{owner} and its libraries"


def group(mapping, previous, executable, owner_of, each_library):
    path, mode = mapping["path"], mapping["mode"]
    if path == "[heap]":
        return "heap (main arena)"
    if path == "[stack]":
        return "main thread's stack"
    if path.startswith("["):
        return "kernel " + path
    if not path:
        if mapping["start"] % ARENA == 0 and mode.startswith("rw"):
            return "malloc's other arenas"
        guarded = previous and previous["end"] == mapping["start"] and previous["mode"].startswith("---")
        if guarded and mode.startswith("rw") and (mapping["end"] - mapping["start"]) >= (1 << 20):
            return "thread stacks"
        return "other anonymous"
    if path.startswith("/memfd:") or path.startswith("/dev/shm") or path.startswith("/SYSV"):
        return "shared memory " + path.split(" ")[0]
    if "/fonts/" in path or "fontconfig" in path:
        return "fonts and font caches"
    if "libicudata" in path:
        return "ICU data"
    if ".so" in path or path == executable:
        part = "code" if "x" in mode else "data"
        return f"{library(path) if each_library else owned(path, owner_of, executable)} ({part})"
    return "other file " + path


def main():
    pid = sys.argv[1]
    each_library = "--libraries" in sys.argv[2:]
    executable = os.readlink(f"/proc/{pid}/exe")
    owner_of = owners(executable)
    totals = collections.defaultdict(collections.Counter)
    previous = None
    for mapping in mappings(pid):
        name = group(mapping, previous, executable, owner_of, each_library)
        for field in FIELDS:
            totals[name][field] += mapping.get(field, 0)
        previous = mapping
    overall = collections.Counter()
    print(f"{'kB':>8} {'Pss':>8} {'Dirty':>8} {'Anon':>8}  group")
    for name, fields in sorted(totals.items(), key=lambda item: -item[1]["Rss"]):
        overall.update(fields)
        if fields["Rss"] == 0:
            continue
        print(f"{fields['Rss']:8d} {fields['Pss']:8d} {fields['Private_Dirty']:8d} {fields['Anonymous']:8d}  {name}")
    print(f"{overall['Rss']:8d} {overall['Pss']:8d} {overall['Private_Dirty']:8d} {overall['Anonymous']:8d}  total")


main()
