#!/usr/bin/env python3
"""Start-up and memory benchmark: the program against a peer editor.

Starts both programs in turn on the same Markdown file under a private X
server and watches the screen from outside, the same way for both:

- window mapped: a top-level window of the program is viewable (XQueryTree);
- first content: the window's area first holds more than a flat colour
  (at least FLAT_LIMIT of its pixels differ from its most common colour);
- document shown: the window first looks like it does once everything has
  settled (at most SETTLED_LIMIT of its pixels differ from the last frame,
  which leaves room for a blinking caret).

Times are milliseconds from the moment the process is started. The starts
alternate between the two programs, with one untimed start of each first,
so both see the same warm caches. Figures are medians; ratios are
program / peer. Then the peak resident memory of the program's whole process
tree (the host, its web and network processes): the sum of each process's
VmHWM, for a small file and for a 10 MB one.

Nothing here asserts a time: it prints figures side by side.
"""
import argparse
import ctypes
import ctypes.util
import os
import random
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from collections import Counter

SCREEN_W, SCREEN_H = 1280, 800
FLAT_LIMIT = 0.002
SETTLED_LIMIT = 0.005
SETTLE_SECONDS = 3.0  # a start is over once its window has not changed for this long
# A start's peak moves by 10-20 MiB with when the engine collects: five
# starts a file give a median that holds from one run to the next.
MEMORY_STARTS = 5
WATCH_SECONDS = 40.0  # or after this long
POLL_SECONDS = 0.008


# --- X11 through ctypes (no Python X library is needed) -------------------

class XWindowAttributes(ctypes.Structure):
    _fields_ = [
        ("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
        ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
        ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
        ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
        ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
        ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
        ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
        ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p),
    ]


class XImage(ctypes.Structure):
    _fields_ = [
        ("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
        ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
    ]


IS_VIEWABLE = 2
INPUT_OUTPUT = 1
Z_PIXMAP = 2


class Screen:
    def __init__(self, display_name):
        self.x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.POINTER(XImage)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                     ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                      ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                      ctypes.POINTER(ctypes.c_uint)]
        self.x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XWindowAttributes)]
        self.x.XFree.argtypes = [ctypes.c_void_p]
        # A window can go between listing and looking at it: ignore X errors.
        self.ignore_errors = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
        self.x.XSetErrorHandler(self.ignore_errors)
        self.display = self.x.XOpenDisplay(display_name.encode())
        if not self.display:
            raise RuntimeError(f"cannot open display {display_name}")
        self.root = self.x.XDefaultRootWindow(self.display)

    def mapped_window(self):
        """(x, y, width, height) of a viewable top-level window, or None."""
        root_ret, parent_ret = ctypes.c_ulong(), ctypes.c_ulong()
        children = ctypes.POINTER(ctypes.c_ulong)()
        count = ctypes.c_uint()
        if not self.x.XQueryTree(self.display, self.root, ctypes.byref(root_ret), ctypes.byref(parent_ret),
                                 ctypes.byref(children), ctypes.byref(count)):
            return None
        found = None
        try:
            for i in range(count.value):
                attributes = XWindowAttributes()
                if not self.x.XGetWindowAttributes(self.display, children[i], ctypes.byref(attributes)):
                    continue
                if (attributes.map_state == IS_VIEWABLE and attributes.class_ == INPUT_OUTPUT
                        and not attributes.override_redirect and attributes.width >= 200 and attributes.height >= 200):
                    found = (max(attributes.x, 0), max(attributes.y, 0), attributes.width, attributes.height)
        finally:
            if children:
                self.x.XFree(children)
        return found

    def grab(self, area=None):
        """The whole screen, or the (x, y, width, height) `area` of it, as bytes, 4 per pixel."""
        x, y, width, height = area or (0, 0, SCREEN_W, SCREEN_H)
        image = self.x.XGetImage(self.display, self.root, x, y, width, height, 0xFFFFFFFF, Z_PIXMAP)
        if not image:
            return None
        contents = image.contents
        data = ctypes.string_at(contents.data, contents.bytes_per_line * contents.height)
        self.x.XFree(contents.data)
        self.x.XFree(image)
        return data


def window_pixels(frame, area):
    """The pixels of `area` in a frame, as a list of 32-bit values."""
    x, y, width, height = area
    width = min(width, SCREEN_W - x)
    height = min(height, SCREEN_H - y)
    view = memoryview(frame).cast("I")
    pixels = []
    for row in range(y, y + height):
        start = row * SCREEN_W + x
        pixels.extend(view[start:start + width])
    return pixels


def window_samples(frame, area, step=8):
    """Every `step`-th pixel of every `step`-th row of `area`: cheap enough to look at while watching."""
    x, y, width, height = area
    width = min(width, SCREEN_W - x)
    height = min(height, SCREEN_H - y)
    view = memoryview(frame).cast("I")
    samples = []
    for row in range(y, y + height, step):
        start = row * SCREEN_W + x
        samples.extend(view[start:start + width:step])
    return samples


def is_flat(pixels):
    most = Counter(pixels).most_common(1)[0][1]
    return len(pixels) - most <= FLAT_LIMIT * len(pixels)


def differs_from(pixels, final):
    changed = sum(1 for a, b in zip(pixels, final) if a != b)
    return changed > SETTLED_LIMIT * len(pixels)


# --- processes ------------------------------------------------------------

def descendants(pid):
    """pid and every process below it."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                parent = int(stat.read().rsplit(")", 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            continue
        children.setdefault(parent, []).append(int(entry))
    found, todo = [], [pid]
    while todo:
        p = todo.pop()
        found.append(p)
        todo.extend(children.get(p, []))
    return found


def process_name(pid):
    try:
        with open(f"/proc/{pid}/comm") as comm:
            return comm.read().strip()
    except OSError:
        return "?"


def peak_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def stop(process):
    try:
        os.killpg(process.pid, signal.SIGTERM)
    except ProcessLookupError:
        return
    try:
        process.wait(timeout=5)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()
    # The web and network processes leave with the host; wait until they have,
    # and take down whatever of the group is still there.
    time.sleep(0.3)
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass


class Run:
    def __init__(self):
        self.mapped = None
        self.first_content = None
        self.shown = None
        self.peak_mib = None
        self.peak_mib_by_process = {}


def watch_start(screen, command, env, settle_seconds=SETTLE_SECONDS):
    """Starts `command` and times its window from outside, until it has settled."""
    frames = []  # (ms, frame), only frames that differ from the one before
    peaks, names = {}, {}
    run = Run()
    area = None
    samples, last_change = None, 0.0
    started = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               start_new_session=True)
    try:
        last_peak_look = 0.0
        while True:
            now = time.monotonic()
            elapsed = now - started
            if elapsed > WATCH_SECONDS:
                break
            if area is None:
                area = screen.mapped_window()
                if area is not None:
                    run.mapped = elapsed * 1000
            frame = screen.grab()
            if frame is not None and (not frames or frames[-1][1] != frame):
                frames.append((elapsed * 1000, frame))
                if area is not None:
                    now_samples = window_samples(frame, area)
                    if samples is None or differs_from(now_samples, samples):
                        last_change = elapsed
                    samples = now_samples
            if area is not None and samples and elapsed - last_change > settle_seconds and not is_flat(samples):
                break
            if now - last_peak_look > 0.1:
                last_peak_look = now
                for pid in descendants(process.pid):
                    peaks[pid] = max(peaks.get(pid, 0), peak_kib(pid))
                    names.setdefault(pid, process_name(pid))
            time.sleep(POLL_SECONDS)
        for pid in descendants(process.pid):
            peaks[pid] = max(peaks.get(pid, 0), peak_kib(pid))
            names.setdefault(pid, process_name(pid))
    finally:
        stop(process)
    run.peak_mib = sum(peaks.values()) / 1024
    for pid, kib in peaks.items():
        name = names.get(pid, "?")
        run.peak_mib_by_process[name] = run.peak_mib_by_process.get(name, 0) + kib / 1024
    if area is None:
        return run
    final = window_pixels(frames[-1][1], area)
    for ms, frame in frames:
        if run.mapped is None or ms < run.mapped:
            continue
        pixels = window_pixels(frame, area)
        if run.first_content is None and not is_flat(pixels):
            run.first_content = ms
        if run.first_content is not None and not differs_from(pixels, final):
            run.shown = ms
            break
    return run


# --- the document and the programs -----------------------------------------

WORDS = ("editor markdown window start memory document section heading paragraph list table link "
         "text line value setting folder note draft").split()
JAPANESE = "日本語の文章を書くための編集画面です。見出しと段落、箇条書きを含みます。"


def write_document(path, size):
    rng = random.Random(16)
    parts, total, n = [], 0, 0
    while total < size:
        n += 1
        block = f"## Section {n}\n\n"
        for _ in range(3):
            sentence = " ".join(rng.choice(WORDS) for _ in range(14))
            block += f"{sentence.capitalize()}. {JAPANESE} **{rng.choice(WORDS)}** `{rng.choice(WORDS)}`\n\n"
        block += "".join(f"- {rng.choice(WORDS)} {rng.choice(WORDS)}\n" for _ in range(4)) + "\n"
        parts.append(block)
        total += len(block.encode())
    with open(path, "w", encoding="utf-8") as out:
        out.write("# Start benchmark\n\n" + "".join(parts))


def profile_env(base, profile):
    env = dict(base)
    for name in ("CONFIG", "DATA", "CACHE", "STATE"):
        folder = os.path.join(profile, name.lower())
        os.makedirs(folder, exist_ok=True)
        env[f"XDG_{name}_HOME"] = folder
    return env


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def spread(values):
    values = [v for v in values if v is not None]
    return f"{min(values):.0f}–{max(values):.0f}" if values else "-"


def fmt(value, digits=0):
    return "-" if value is None else f"{value:.{digits}f}"


def ratio(ours, peer):
    return "-" if ours is None or not peer else f"{ours / peer:.2f}x"


def load_average():
    return " ".join(f"{v:.2f}" for v in os.getloadavg())


def start_x_server():
    for number in range(90, 130):
        if os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock"):
            continue
        display = f":{number}"
        server = subprocess.Popen(["Xvfb", display, "-screen", "0", f"{SCREEN_W}x{SCREEN_H}x24", "-br", "-nolisten",
                                   "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                time.sleep(0.2)
                return display, server
            if server.poll() is not None:
                break
            time.sleep(0.05)
        server.kill()
    raise RuntimeError("no X server could be started")


def start_session_bus():
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"], stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL, text=True)
    return bus.stdout.readline().strip(), bus


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--program", default="build/host/velora-md")
    parser.add_argument("--peer", default="apostrophe")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--size-mb", type=float, default=1.0)
    parser.add_argument("--skip-memory", action="store_true")
    parser.add_argument("--memory-only", action="store_true")
    args = parser.parse_args()

    program = os.path.abspath(args.program)
    peer = shutil.which(args.peer)
    if not os.access(program, os.X_OK):
        sys.exit(f"{program} is missing: build it first")

    work = tempfile.mkdtemp(prefix="velora-start-bench-")
    display, server = start_x_server()
    bus_address, bus = start_session_bus()
    try:
        screen = Screen(display)
        document = os.path.join(work, "start.md")
        write_document(document, int(args.size_mb * 1024 * 1024))
        base = {k: v for k, v in os.environ.items() if not k.startswith(("XDG_", "WAYLAND", "DBUS"))}
        base.update(DISPLAY=display, DBUS_SESSION_BUS_ADDRESS=bus_address, GSETTINGS_BACKEND="memory",
                    NO_AT_BRIDGE="1", GDK_SCALE="1", GDK_DPI_SCALE="1", LANG=os.environ.get("LANG", "C.UTF-8"))
        programs = {"velora": [program, document]}
        if peer:
            programs["peer"] = [peer, document]
        else:
            print(f"start benchmark: {args.peer} is not installed; the program is measured alone")
        envs = {name: profile_env(base, os.path.join(work, name)) for name in programs}
        if args.memory_only:
            measure_memory(screen, program, envs["velora"], work)
            return

        # A first launch: no stored settings, no web data.
        first = watch_start(screen, programs["velora"], profile_env(base, os.path.join(work, "first")))
        for name, command in programs.items():  # untimed warm-up of each
            watch_start(screen, command, envs[name])
        runs = {name: [] for name in programs}
        for round_number in range(args.runs):
            order = list(programs) if round_number % 2 == 0 else list(reversed(programs))
            for name in order:
                runs[name].append(watch_start(screen, programs[name], envs[name]))

        size = os.path.getsize(document) / (1024 * 1024)
        print(f"start benchmark: {size:.1f} MB document, {args.runs} interleaved starts each, "
              f"Xvfb {SCREEN_W}x{SCREEN_H}, load average {load_average()}")
        print(f"  first launch (empty profile): mapped {fmt(first.mapped)} ms, first content "
              f"{fmt(first.first_content)} ms, document shown {fmt(first.shown)} ms")
        print(f"  {'median ms (spread)':<22}{'velora':>22}{'peer':>22}{'velora/peer':>14}")
        for label, field in (("window mapped", "mapped"), ("first content", "first_content"),
                             ("document shown", "shown")):
            ours = [getattr(r, field) for r in runs["velora"]]
            theirs = [getattr(r, field) for r in runs.get("peer", [])]
            print(f"  {label:<22}{fmt(median(ours)):>10} ({spread(ours):>9}){fmt(median(theirs)):>10} "
                  f"({spread(theirs):>9}){ratio(median(ours), median(theirs)):>14}")
        print(f"ratio start first content {ratio(median([r.first_content for r in runs['velora']]), median([r.first_content for r in runs.get('peer', [])]))}")
        print(f"ratio start document shown {ratio(median([r.shown for r in runs['velora']]), median([r.shown for r in runs.get('peer', [])]))}")

        if not args.skip_memory:
            measure_memory(screen, program, envs["velora"], work)
    finally:
        for process in (bus, server):
            process.terminate()
            process.wait()
        shutil.rmtree(work, ignore_errors=True)


def measure_memory(screen, program, env, work):
    small = os.path.join(work, "small.md")
    large = os.path.join(work, "large.md")
    write_document(small, 4 * 1024)
    write_document(large, 10 * 1024 * 1024)
    large_mib = os.path.getsize(large) / (1024 * 1024)
    figures = {}
    for label, path in (("small", small), ("10 MB", large)):
        # A large file can take seconds to arrive with nothing changing on the
        # screen: the peak is taken after a longer quiet spell.
        starts = [watch_start(screen, [program, path], env, settle_seconds=10) for _ in range(MEMORY_STARTS)]
        peaks = [start.peak_mib for start in starts]
        figures[label] = statistics.median(peaks)
        middle = sorted(starts, key=lambda start: start.peak_mib)[len(starts) // 2]
        by_process = ", ".join(f"{name} {mib:.0f}" for name, mib in sorted(middle.peak_mib_by_process.items()))
        print(f"memory: peak resident, whole process tree, {label} file: median {figures[label]:.0f} MiB "
              f"(runs {', '.join(f'{p:.0f}' for p in peaks)}; median run by process: {by_process}), "
              f"load average {load_average()}")
    added = figures["10 MB"] - figures["small"]
    print(f"memory: the {large_mib:.1f} MB document adds {added:.0f} MiB = {added / large_mib:.1f}x its size")


if __name__ == "__main__":
    main()
