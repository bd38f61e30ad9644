#!/usr/bin/env python3
"""Checks DuneKite's window at one scale factor, as the X server shows it.

  scaled_window.py labels <screenshot.png> <scale> <assets dir>
      The painted labels' pixel boxes in a screenshot of the window's client area lie where
      the layout puts them at that scale, to a screen pixel, and inside the hotspot
      rectangles scaled alike. At 100% and 200% the labels are the committed picture
      (background.png, background@2x.png) pixel for pixel.
  scaled_window.py pointer <scale>
      The X server's current pointer (XFixes), once the window has set it (within 20 s),
      is the hand drawn for that scale, with its
      active point on the finger: 32 x 32 at (16, 16) at 100%, the 64 x 64 drawing at
      (32, 32) above it.

Exits 1 with a message on the first mismatch; prints what it measured otherwise.
"""
import ctypes
import math
import pathlib
import re
import subprocess
import sys
import time

WHITE = (255, 255, 255)
LIGHT_BLUE = (125, 169, 249)

def read_layout():
    """The layout table the program is built from (app/layout.h), in layout pixels: each
    rectangle by its name there ("kSv"), as (x, y, width, height)."""
    table = pathlib.Path(__file__).resolve().parents[2] / "app" / "layout.h"
    text = table.read_text()
    twips = re.search(r"kTwipsPerPixel = (\d+);", text)
    places = re.findall(r"Place (k\w+) = \{(\d+), (\d+), (\d+), (\d+)\};", text)
    if not twips or not places:
        sys.exit(f"scaled_window.py: the layout table is not as expected: {table}")
    per_pixel = int(twips.group(1))
    return {name: tuple(int(n) // per_pixel for n in numbers) for name, *numbers in places}


LAYOUT = read_layout()

# Label text, colour, letters' box (x0, y0, x1, y1, layout pixels, ends included), and the
# hotspot over it (x, y, width, height), as laid out.
LABELS = [
    ("Load Palette (Sprite View Only)", LIGHT_BLUE, (21, 163, 192, 172), None),
    ("Sprite View", WHITE, (9, 185, 110, 200), LAYOUT["kSv"]),
    ("BG Mapper", WHITE, (10, 215, 106, 230), LAYOUT["kBg"]),
    ("Save Dir", LIGHT_BLUE, (131, 217, 191, 227), LAYOUT["kSave"]),
    ("Tile Viewer", WHITE, (9, 245, 108, 257), LAYOUT["kTv"]),
    ("Help", LIGHT_BLUE, (11, 279, 40, 290), LAYOUT["kHelp"]),
    ("About", LIGHT_BLUE, (57, 279, 97, 290), LAYOUT["kAbout"]),
]
CLIENT = LAYOUT["kWindowClient"][2:]


def fail(message):
    print(f"scaled_window.py: {message}", file=sys.stderr)
    sys.exit(1)


class Picture:
    """A PNG file's pixels, read through ImageMagick as binary PPM (P6, 8 bits)."""

    def __init__(self, path):
        ppm = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True,
                             capture_output=True).stdout
        fields = ppm.split(maxsplit=4)
        if len(fields) < 5 or fields[0] != b"P6" or fields[3] != b"255":
            fail(f"cannot read {path}")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.data = fields[4]
        if len(self.data) != self.width * self.height * 3:
            fail(f"cannot read {path}")

    def pixel(self, x, y):
        at = (y * self.width + x) * 3
        return tuple(self.data[at:at + 3])


def on_screen(left, top, width, height, scale):
    """The screen pixels whose centres the layout rectangle covers: x0, y0, x1, y1."""
    def first(edge):
        return math.ceil(edge * scale - 0.5)
    return (first(left), first(top), first(left + width) - 1, first(top + height) - 1)


def near(pixel, colour, tolerance):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel, colour))


def extent(shot, colour, area, tolerance):
    x0, y0, x1, y1 = area
    found = None
    for y in range(max(y0, 0), min(y1, shot.height - 1) + 1):
        for x in range(max(x0, 0), min(x1, shot.width - 1) + 1):
            if near(shot.pixel(x, y), colour, tolerance):
                if found is None:
                    found = [x, y, x, y]
                else:
                    found = [min(found[0], x), min(found[1], y), max(found[2], x), max(found[3], y)]
    return tuple(found) if found else None


def check_labels(shot_path, scale, assets):
    shot = Picture(shot_path)
    width, height = CLIENT[0] * scale, CLIENT[1] * scale
    if abs(shot.width - width) > 1 or abs(shot.height - height) > 1:
        fail(f"the window is {shot.width} x {shot.height} screen pixels, not {width:g} x {height:g}")
    reference = None
    if scale in (1, 2):
        reference = Picture(f"{assets}/background{'@2x' if scale == 2 else ''}.png")
    for text, colour, (x0, y0, x1, y1), hotspot in LABELS:
        expected = on_screen(x0, y0, x1 - x0 + 1, y1 - y0 + 1, scale)
        search = (expected[0] - 8, expected[1] - 8, expected[2] + 8, expected[3] + 8)
        # Exact colours at whole scales; between them the letters' edges are blended.
        found = extent(shot, colour, search, 0 if reference else 24)
        if found is None:
            fail(f'"{text}" is not shown near {expected}')
        if any(abs(a - b) > (0 if reference else 1) for a, b in zip(found, expected)):
            fail(f'"{text}" is shown at {found}, expected {expected}')
        line = f'{text:33} letters {found[0]:3},{found[1]:3} .. {found[2]:3},{found[3]:3}'
        if hotspot:
            spot = on_screen(*hotspot, scale)
            if not (spot[0] <= found[0] and spot[1] <= found[1] and found[2] <= spot[2]
                    and found[3] <= spot[3]):
                fail(f'"{text}" at {found} is not inside its hotspot {spot}')
            line += f'  inside hotspot {spot[0]:3},{spot[1]:3} .. {spot[2]:3},{spot[3]:3}'
        if reference:
            # The letters and their shadow are the committed picture's, pixel for pixel.
            shadow = int(2 * scale)
            for y in range(found[1], found[3] + shadow + 1):
                for x in range(found[0], found[2] + shadow + 1):
                    if shot.pixel(x, y) != reference.pixel(x, y):
                        fail(f'"{text}": screen pixel ({x}, {y}) is {shot.pixel(x, y)}, the '
                             f'picture has {reference.pixel(x, y)}')
            line += "  = picture"
        print(line)


class CursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                ("width", ctypes.c_ushort), ("height", ctypes.c_ushort),
                ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


def pointer_now():
    """The X server's current pointer: size, active point, and the alpha at that point."""
    xlib = ctypes.CDLL("libX11.so.6")
    xfixes = ctypes.CDLL("libXfixes.so.3")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XFree.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(CursorImage)
    xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(None)
    if not display:
        fail("cannot open the X display")
    image = xfixes.XFixesGetCursorImage(display)
    if not image:
        fail("the X server gives no pointer image")
    cursor = image.contents
    size, hot = (cursor.width, cursor.height), (cursor.xhot, cursor.yhot)
    # The pointer's alpha at its active point: the hand must be there, not a see-through pixel.
    alpha_at_hot = (cursor.pixels[cursor.yhot * cursor.width + cursor.xhot] >> 24) & 0xFF
    xlib.XFree(image)
    xlib.XCloseDisplay(display)
    return size, hot, alpha_at_hot


def check_pointer(scale, timeout_seconds=20):
    """Waits for the window to set its pointer after the move, then checks it."""
    expected_size, expected_hot = ((32, 32), (16, 16)) if scale <= 1 else ((64, 64), (32, 32))
    deadline = time.monotonic() + timeout_seconds
    size, hot, alpha_at_hot = pointer_now()
    while size != expected_size and time.monotonic() < deadline:
        time.sleep(0.05)
        size, hot, alpha_at_hot = pointer_now()
    print(f"pointer {size[0]} x {size[1]}, active point {hot[0]}, {hot[1]}")
    if size != expected_size or hot != expected_hot:
        fail(f"the pointer is {size} with its active point at {hot}, expected "
             f"{expected_size} at {expected_hot}")
    if alpha_at_hot != 255:
        fail("the pointer's active point is not on the hand")


def main():
    if len(sys.argv) == 5 and sys.argv[1] == "labels":
        check_labels(sys.argv[2], float(sys.argv[3]), sys.argv[4])
    elif len(sys.argv) == 3 and sys.argv[1] == "pointer":
        check_pointer(float(sys.argv[2]))
    else:
        print(__doc__, file=sys.stderr)
        sys.exit(2)


if __name__ == "__main__":
    main()
