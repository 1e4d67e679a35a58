#!/usr/bin/env python3
"""The folders of app/ form one stack: a file under app/<folder>/ includes only files of its own
folder and of the folders below it. The window folders (screens, library, editor) share one
level and never include each other. Lists every include that runs sideways or back up, and
every folder of app/ that has no place in the stack yet."""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# Bottom first; folders on the same row are siblings.
STACK = [
    ["core"],
    ["settings"],
    ["link"],
    ["objects"],
    ["screens", "library", "editor"],
    ["shell"],
]
LEVEL = {folder: level for level, row in enumerate(STACK) for folder in row}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE = (".h", ".hpp", ".cpp", ".cc")


def app_folder(path):
    """The first folder under app/ of a path relative to the root, or None."""
    parts = path.replace(os.sep, "/").split("/")
    if len(parts) >= 3 and parts[0] == "app":
        return parts[1]
    return None


def resolve(including, name):
    """The included file relative to the root: beside the including file first, else from the
    root (the include path of every app target)."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including), name))
    if os.path.exists(os.path.join(ROOT, beside)):
        return beside
    return os.path.normpath(name)


def offences(root_rel_files):
    found = []
    for rel in root_rel_files:
        own = app_folder(rel)
        if own is None:
            continue
        if own not in LEVEL:
            found.append("%s: folder app/%s/ has no place in the stack" % (rel, own))
            continue
        with open(os.path.join(ROOT, rel), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = app_folder(resolve(rel, m.group(1)))
                if target is None or target == own:
                    continue
                if target not in LEVEL or LEVEL[target] >= LEVEL[own]:
                    found.append("%s:%d: app/%s includes %s (app/%s is not below it)"
                                 % (rel, number, own, m.group(1), target))
    return found


def app_files():
    files = []
    for top, dirs, names in os.walk(os.path.join(ROOT, "app")):
        dirs.sort()
        for name in sorted(names):
            if name.endswith(SOURCE):
                files.append(os.path.relpath(os.path.join(top, name), ROOT))
    return files


def main():
    files = app_files()
    # The check itself must catch a back-up arrow; a check that sees nothing proves nothing.
    if not any(app_folder(f) == "core" for f in files):
        print("FAIL no files found under app/core/")
        return 1
    found = offences(files)
    for line in found:
        print("FAIL " + line)
    if found:
        print("%d includes run sideways or back up the stack of app/" % len(found))
        return 1
    print("%d files of app/ include only their own folder and the folders below it" % len(files))
    return 0


if __name__ == "__main__":
    sys.exit(main())
