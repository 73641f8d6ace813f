#!/usr/bin/env python3
"""Typing latency seen from outside: the program against a plain GTK text view.

Each key is pressed through the X server's test extension, the way a
keyboard's key arrives, and the time runs from the press to the first change
of the screen's pixels on the caret's row. So it holds all a key goes
through: the X server, GTK, the web view's processes, the editor, the
drawing and the copy to the window. Nothing in the page is timed.

Both open the same generated Markdown file under a private X server. The
baseline (plain_text_view.py) is GTK's own text widget with no styling and
no web view: the floor a native editor sets on this machine. (The peer
editor of the start-up benchmark does not fit here: under Xvfb its window
showed a key's frame late, often only with a later key.) Caret blinking is
off for GTK, so a blink is never taken for a key's frame. A click puts the
caret at the start of a row of text a third of the way down the window; one
key typed there and the rows it changed name the rows to watch: that row
and one above and below it. Then keys alternate between a letter and
Backspace, so the row keeps its length, each pressed after the row has been
still for a moment and a random pause (keys typed in step with the frames
would always find the same phase).

Figures are milliseconds over the kept keys: median, 95th percentile and
the slowest; ratios are program / baseline. Nothing here asserts a time.
"""
import argparse
import ctypes
import ctypes.util
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import start_bench as bench  # noqa: E402  (the X server, the screen and the document)

BARS_MARGIN = 90  # rows at the window's top and bottom left out of the caret row's search
STILL_SECONDS = 0.03  # the row must not change for this long before a key
KEY_TIMEOUT = 2.0  # a key whose row never changes within this counts as missed
SETTLE_TIMEOUT = 90.0


class Keyboard:
    """Keys and clicks through the XTest extension, on the screen's display."""

    def __init__(self, screen):
        self.screen = screen
        self.x = screen.x
        self.tst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        self.x.XStringToKeysym.restype = ctypes.c_ulong
        self.x.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        self.tst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.tst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.tst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                  ctypes.c_ulong]

    def _code(self, name):
        code = self.x.XKeysymToKeycode(self.screen.display, self.x.XStringToKeysym(name.encode()))
        if not code:
            raise RuntimeError(f"no key for {name}")
        return code

    def press(self, name):
        code = self._code(name)
        self.tst.XTestFakeKeyEvent(self.screen.display, code, 1, 0)
        self.tst.XTestFakeKeyEvent(self.screen.display, code, 0, 0)
        self.x.XFlush(self.screen.display)

    def click(self, x, y):
        self.tst.XTestFakeMotionEvent(self.screen.display, -1, x, y, 0)
        self.tst.XTestFakeButtonEvent(self.screen.display, 1, 1, 0)
        self.tst.XTestFakeButtonEvent(self.screen.display, 1, 0, 0)
        self.x.XFlush(self.screen.display)


def settled_window(screen, process):
    """The program's window once it has not changed for two seconds, or None."""
    started = time.monotonic()
    area, last, still_since = None, None, None
    while time.monotonic() - started < SETTLE_TIMEOUT and process.poll() is None:
        time.sleep(0.1)
        area = area or screen.mapped_window()
        if area is None:
            continue
        frame = screen.grab()
        samples = bench.window_pixels(frame, area) if frame else None
        if samples is None:
            continue
        if last is None or bench.differs_from(samples, last):
            last, still_since = samples, time.monotonic()
        elif time.monotonic() - still_since >= 2.0:
            return area
    return None


def changed_rows(before, after, area):
    _, y, width, height = area
    rows = []
    for row in range(BARS_MARGIN, height - BARS_MARGIN):
        start = row * width * 4
        if before[start:start + width * 4] != after[start:start + width * 4]:
            rows.append(y + row)
    return rows


def caret_row(screen, keyboard, area, click_y):
    """The band of screen rows a key typed at the caret changes (the key stays typed)."""
    before = screen.grab(area)
    keyboard.press("x")
    time.sleep(0.6)
    rows = changed_rows(before, screen.grab(area), area)
    if not rows:
        return None
    runs, run = [], [rows[0]]
    for row in rows[1:]:
        if row - run[-1] > 2:
            runs.append(run)
            run = []
        run.append(row)
    runs.append(run)
    nearest = min(runs, key=lambda r: min(abs(click_y - r[0]), abs(click_y - r[-1])))
    # A row above and below as well: a letter typed at the caret can move a
    # word to the next row or back to the one before.
    row_height = nearest[-1] - nearest[0] + 1
    top = max(area[1], nearest[0] - row_height - 2)
    bottom = min(area[1] + area[3] - 1, nearest[-1] + row_height + 2)
    return (area[0], top, area[2], bottom - top + 1)


def still_row(screen, band):
    """The band's pixels once they have not changed for STILL_SECONDS."""
    last = screen.grab(band)
    while True:
        time.sleep(STILL_SECONDS)
        now = screen.grab(band)
        if now == last:
            return now
        last = now


def type_keys(screen, keyboard, band, count, warm_up, rng):
    latencies, missed = [], 0
    for i in range(warm_up + count):
        key = "y" if i % 2 == 0 else "BackSpace"
        still_row(screen, band)
        time.sleep(rng.uniform(0.0, 0.1))
        base = screen.grab(band)
        started = time.perf_counter()
        keyboard.press(key)
        latency = None
        while time.perf_counter() - started < KEY_TIMEOUT:
            if screen.grab(band) != base:
                latency = (time.perf_counter() - started) * 1000
                break
            time.sleep(0.0005)
        if i < warm_up:
            continue
        if latency is None:
            missed += 1
        else:
            latencies.append(latency)
    return latencies, missed


def measure(screen, keyboard, command, env, count, warm_up, rng):
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               start_new_session=True)
    try:
        area = settled_window(screen, process)
        if area is None:
            return None, "the window did not settle"
        time.sleep(1.0)  # a settled window may still be finishing its start
        x, y, width, height = area
        click_y = y + height // 3
        keyboard.click(x + width // 2, click_y)
        time.sleep(0.3)
        keyboard.press("Home")
        time.sleep(0.3)
        band = caret_row(screen, keyboard, area, click_y)
        if band is None:
            return None, "a key changed no row: the click found no text"
        return type_keys(screen, keyboard, band, count, warm_up, rng), None
    finally:
        bench.stop(process)


def quiet_caret_profile(base, profile):
    """A private profile in which GTK's caret does not blink."""
    env = bench.profile_env(base, profile)
    settings = os.path.join(env["XDG_CONFIG_HOME"], "gtk-3.0")
    os.makedirs(settings, exist_ok=True)
    with open(os.path.join(settings, "settings.ini"), "w", encoding="utf-8") as out:
        out.write("[Settings]\ngtk-cursor-blink = false\n")
    return env


def quantile(values, q):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(q * len(ordered)))] if ordered else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--program", default="build/host/velora-md")
    parser.add_argument("--baseline", default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                            "plain_text_view.py"))
    parser.add_argument("--sizes-mb", default="1,10")
    parser.add_argument("--keys", type=int, default=100)
    parser.add_argument("--warm-up", type=int, default=10)
    args = parser.parse_args()

    program = os.path.abspath(args.program)
    if not os.access(program, os.X_OK):
        sys.exit(f"{program} is missing: build it first")
    work = tempfile.mkdtemp(prefix="velora-key-latency-")
    display, server = bench.start_x_server()
    bus_address, bus = bench.start_session_bus()
    rng = random.Random(7)
    try:
        screen = bench.Screen(display)
        keyboard = Keyboard(screen)
        base = {k: v for k, v in os.environ.items() if not k.startswith(("XDG_", "WAYLAND", "DBUS"))}
        base.update(DISPLAY=display, DBUS_SESSION_BUS_ADDRESS=bus_address, GSETTINGS_BACKEND="memory",
                    NO_AT_BRIDGE="1", GDK_SCALE="1", GDK_DPI_SCALE="1", LANG=os.environ.get("LANG", "C.UTF-8"))
        print(f"key latency: press to pixels on the caret's row, {args.keys} keys after {args.warm_up}, "
              f"Xvfb {bench.SCREEN_W}x{bench.SCREEN_H}, load average {bench.load_average()}")
        print(f"  {'ms':<18}{'median':>8}{'p95':>8}{'max':>8}{'missed':>8}")
        for size_mb in [float(s) for s in args.sizes_mb.split(",")]:
            document = os.path.join(work, f"typing-{size_mb:g}mb.md")
            bench.write_document(document, int(size_mb * 1024 * 1024))
            medians = {}
            programs = {"velora": [program, document], "baseline": [args.baseline, document]}
            for name, command in programs.items():
                env = quiet_caret_profile(base, os.path.join(work, f"{name}-{size_mb:g}"))
                result, failure = measure(screen, keyboard, command, env, args.keys, args.warm_up, rng)
                label = f"{size_mb:g} MB {name}"
                if failure:
                    print(f"  {label:<18}{failure}")
                    continue
                latencies, missed = result
                medians[name] = statistics.median(latencies) if latencies else None
                print(f"  {label:<18}{bench.fmt(medians[name], 1):>8}{bench.fmt(quantile(latencies, 0.95), 1):>8}"
                      f"{bench.fmt(max(latencies, default=None), 1):>8}{missed:>8}", flush=True)
            print(f"ratio key latency {size_mb:g} MB median "
                  f"{bench.ratio(medians.get('velora'), medians.get('baseline'))}, load {bench.load_average()}")
    finally:
        for process in (bus, server):
            process.terminate()
            process.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
