#!/usr/bin/env python3
"""docs/architecture.md names every folder of the tree as `folder/`: each folder that holds a
file of the repository, and each folder above one, also when it holds only sub-folders
(resources/emulator/, tests/app/, ...). Lists every folder it does not name."""
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def tracked_files():
    try:
        out = subprocess.run(["git", "-C", ROOT, "ls-files", "-z"], check=True,
                             capture_output=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return None
    return [name for name in out.decode("utf-8", "replace").split("\0") if name]


def folders(files):
    found = set()
    for name in files:
        folder = os.path.dirname(name)
        while folder:
            found.add(folder)
            folder = os.path.dirname(folder)
    return sorted(found)


def main():
    files = tracked_files()
    if files is None:
        print("SKIP not a git checkout: the tracked folders are unknown")
        return 77
    with open(os.path.join(ROOT, "docs", "architecture.md"), encoding="utf-8") as f:
        text = f.read()
    missing = [folder for folder in folders(files) if "`%s/`" % folder not in text]
    for folder in missing:
        print("FAIL not in docs/architecture.md: %s/" % folder)
    if missing:
        print("%d folders are not named in docs/architecture.md" % len(missing))
        return 1
    print("docs/architecture.md names all %d folders" % len(folders(files)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
