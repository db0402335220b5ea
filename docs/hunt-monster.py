#!/usr/bin/env python3
"""Wins the battle on the screen as a quick player would: clicks the monster, then finds where it
jumped by the pixels that changed outside its old place, and clicks it there, until the result
box opens. Used by take-screenshots.sh; needs xdotool and xwd on the display in $DISPLAY. Its
argument is the scale the game runs at (1 by default)."""
import struct
import subprocess
import sys
import time


def run(*args):
    return subprocess.run(args, capture_output=True, check=False).stdout


def visible(name):
    ids = run("xdotool", "search", "--onlyvisible", "--name", name).split()
    return ids[0].decode() if ids else None


def grab(window):
    """The window's pixels as (width, height, bytes per line, 32-bit pixels)."""
    d = run("xwd", "-id", window, "-silent")
    header, _, _, _, width, height = struct.unpack(">6I", d[:24])
    bytes_per_line = struct.unpack(">I", d[48:52])[0]
    colours = struct.unpack(">I", d[76:80])[0]
    return width, height, bytes_per_line, d[header + colours * 12 :]


SCALE = int(sys.argv[1]) if len(sys.argv) > 1 else 1
SIZE = (80 * SCALE, 76 * SCALE)  # the monster picture in pixels
GOAL_LINE = 50 * SCALE  # the goal text above this changes every second


def main():
    battle = visible("^Form1$")
    if not battle:
        sys.exit("no battle on the screen")
    old = (320 * SCALE, 256 * SCALE)  # the monster starts in the middle of the street
    target = (old[0] + SIZE[0] // 2, old[1] + SIZE[1] // 2)
    before = grab(battle)
    for _ in range(12):
        if visible("^提示$"):
            return
        run("xdotool", "mousemove", "--window", battle, str(target[0]), str(target[1]), "click", "1")
        time.sleep(0.08)
        if visible("^提示$"):
            return
        after = grab(battle)
        width, height, line, now = after
        then = before[3]
        xs, ys = [], []
        for y in range(GOAL_LINE, height, 2 * SCALE):
            for x in range(0, width, 2 * SCALE):
                p = y * line + x * 4
                if now[p : p + 3] == then[p : p + 3]:
                    continue
                if old[0] - 2 <= x < old[0] + SIZE[0] + 2 and old[1] - 2 <= y < old[1] + SIZE[1] + 2:
                    continue
                xs.append(x)
                ys.append(y)
        before = after
        if xs:
            xs.sort()
            ys.sort()
            old = (xs[0], ys[0])
            target = (xs[len(xs) // 2], ys[len(ys) // 2])


if __name__ == "__main__":
    main()
