#!/usr/bin/env python3
"""Draws the pictures of the editor's quick-start pages (resources 1470 to 1474): simple
flat sketches of opening a song, adding a backing track, the timeline, FX sets along a
song and playing. Run it to rebuild resources/images/quickstart_*.png:

    python3 tools/quickstartimages/make_quickstart_images.py resources/images
"""

import math
import os
import struct
import sys
import zlib

WIDTH, HEIGHT = 360, 240

# The page writes its text over the top of the picture: the sketch starts below that band.
TOP_BAND = 40

BACKGROUND = (236, 239, 243)
PANEL = (255, 255, 255)
FRAME = (120, 130, 145)
ACCENT = (46, 125, 214)
WARM = (226, 112, 60)
GREEN = (64, 160, 96)
INK = (60, 66, 78)


def write_png(path, width, height, pixels):
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b in row:
            raw += bytes((r, g, b, 255))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")

    with open(path, "wb") as f:
        f.write(png)


class Canvas:
    def __init__(self):
        self.px = [[BACKGROUND for _ in range(WIDTH)] for _ in range(HEIGHT)]

    def rect(self, x, y, w, h, colour):
        y += TOP_BAND
        for yy in range(max(0, y), min(HEIGHT, y + h)):
            row = self.px[yy]
            for xx in range(max(0, x), min(WIDTH, x + w)):
                row[xx] = colour

    def frame(self, x, y, w, h, colour, fill=None):
        if fill is not None:
            self.rect(x, y, w, h, fill)
        self.rect(x, y, w, 1, colour)
        self.rect(x, y + h - 1, w, 1, colour)
        self.rect(x, y, 1, h, colour)
        self.rect(x + w - 1, y, 1, h, colour)

    def disc(self, cx, cy, r, colour):
        cy += TOP_BAND
        for yy in range(int(cy - r), int(cy + r) + 1):
            for xx in range(int(cx - r), int(cx + r) + 1):
                if 0 <= xx < WIDTH and 0 <= yy < HEIGHT and (xx - cx) ** 2 + (yy - cy) ** 2 <= r * r:
                    self.px[yy][xx] = colour

    def triangle(self, x, y, size, colour):
        """A play sign pointing right."""
        for yy in range(size):
            half = size / 2
            reach = int((half - abs(yy - half)) * 2)
            self.rect(x, y + yy, reach, 1, colour)

    def wave(self, x, y, w, amplitude, colour, seed):
        for xx in range(w):
            a = amplitude * (0.45 + 0.55 * abs(math.sin((xx + seed) * 0.07))) * abs(math.sin((xx + seed) * 0.9))
            self.rect(x + xx, int(y - a), 1, max(1, int(2 * a)), colour)

    def staff(self, x, y, w, colour):
        for i in range(6):
            self.rect(x, y + i * 7, w, 1, colour)


def window(c):
    c.frame(20, 16, 320, 168, FRAME, PANEL)
    c.rect(21, 17, 318, 14, (222, 226, 232))


def page_open(c):
    window(c)
    c.rect(26, 20, 26, 8, ACCENT)           # "File"
    c.frame(26, 31, 90, 60, FRAME, PANEL)   # the open menu
    for i in range(4):
        c.rect(32, 38 + i * 13, 70, 5, ACCENT if i == 1 else (190, 196, 206))
    c.staff(140, 70, 180, FRAME)
    c.staff(140, 130, 180, FRAME)
    for i in range(8):
        c.disc(160 + i * 20, 80 + (i % 3) * 7, 3, INK)


def page_backing(c):
    window(c)
    c.frame(40, 50, 280, 40, FRAME, PANEL)
    c.staff(50, 58, 260, FRAME)
    c.frame(40, 110, 280, 44, FRAME, (232, 240, 250))
    c.wave(46, 132, 268, 18, ACCENT, 3)
    c.disc(300, 40, 12, GREEN)
    c.rect(294, 39, 12, 3, PANEL)
    c.rect(299, 34, 3, 12, PANEL)


def page_timeline(c):
    window(c)
    for i in range(9):
        c.rect(40 + i * 34, 40, 1, 130, (200, 205, 214))
    c.frame(36, 60, 290, 36, FRAME, (232, 240, 250))
    c.wave(40, 78, 282, 14, ACCENT, 11)
    c.frame(36, 110, 290, 36, FRAME, PANEL)
    for i in range(8):
        c.rect(44 + i * 34, 118, 26, 20, (200, 214, 236))
    c.rect(176, 36, 2, 134, WARM)


def page_fxsets(c):
    window(c)
    c.staff(40, 50, 280, FRAME)
    for i, colour in enumerate((WARM, GREEN, ACCENT)):
        x = 50 + i * 100
        c.rect(x, 44, 3, 100, colour)
        c.frame(x - 10, 110, 60, 44, FRAME, PANEL)
        c.disc(x + 6, 126, 6, colour)
        c.disc(x + 28, 126, 6, colour)
        c.rect(x - 4, 142, 48, 5, colour)


def page_play(c):
    window(c)
    c.staff(40, 50, 280, FRAME)
    c.rect(150, 44, 2, 44, WARM)
    c.disc(180, 140, 24, ACCENT)
    c.triangle(172, 128, 24, PANEL)
    c.frame(230, 130, 80, 20, FRAME, PANEL)
    c.rect(232, 137, 50, 6, GREEN)


PAGES = [(1470, page_open), (1471, page_backing), (1472, page_timeline), (1473, page_fxsets), (1474, page_play)]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "resources/images"
    os.makedirs(out, exist_ok=True)
    for rid, draw in PAGES:
        c = Canvas()
        draw(c)
        write_png(os.path.join(out, "quickstart_%d.png" % rid), WIDTH, HEIGHT, c.px)


if __name__ == "__main__":
    main()
