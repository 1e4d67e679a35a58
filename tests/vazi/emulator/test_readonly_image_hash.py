#!/usr/bin/env python3
"""The read-only device image is the same bytes on every build: its SHA-256 is the recorded one."""
import hashlib
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))


def main():
    image = os.path.join(os.environ["BREVIK_BUILD_DIR"], "vazi", "embedded", "WONLYROOT.img")
    recorded_file = os.path.join(ROOT, "resources", "emulator", "readonly", "WONLYROOT.sha256")
    with open(recorded_file) as f:
        recorded = f.read().split()[0]
    with open(image, "rb") as f:
        actual = hashlib.sha256(f.read()).hexdigest()
    if actual != recorded:
        print("FAIL image %s has SHA-256 %s, recorded %s" % (image, actual, recorded))
        return 1
    print("read-only image matches its recorded SHA-256")
    return 0


if __name__ == "__main__":
    sys.exit(main())
