#!/usr/bin/env python3
"""Draws the level meters' pictures: the bar image (resource 16) and the fader thumbs
(resources 9, 10 and 11). Run it to rebuild resources/images/meter_*.png:

    python3 tools/meterimages/make_meter_images.py resources/images
"""

import math
import os
import struct
import sys
import zlib


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def bar_image():
    """3 x 72: green at the bottom, yellow from two thirds up, red in the top rows."""
    green, yellow, red = (6, 176, 37), (230, 210, 20), (230, 30, 20)
    rows = []
    for y in range(72):
        t = 1.0 - y / 71.0          # 0 at the bottom, 1 at the top
        if t < 0.66:
            c = mix(green, (90, 200, 30), t / 0.66)
        elif t < 0.9:
            c = mix((90, 200, 30), yellow, (t - 0.66) / 0.24)
        else:
            c = mix(yellow, red, (t - 0.9) / 0.1)
        rows.append([c + (255,)] * 3)
    return rows


def thumb_image(width, height):
    """A fader cap: rounded body with a light top, a darker bottom and a line across the middle."""
    radius = max(2.0, width * 0.15)
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            # coverage of the rounded rectangle, sampled 4 x 4
            inside = 0
            for sy in range(4):
                for sx in range(4):
                    px, py = x + (sx + 0.5) / 4, y + (sy + 0.5) / 4
                    dx = max(radius - px, 0.0, px - (width - radius))
                    dy = max(radius - py, 0.0, py - (height - radius))
                    inside += 1 if dx * dx + dy * dy <= radius * radius else 0
            alpha = int(round(255 * inside / 16))
            t = y / (height - 1)
            shade = mix((236, 236, 236), (168, 168, 168), t)
            edge = min(x, y, width - 1 - x, height - 1 - y)
            if edge < max(1, width // 20):
                shade = (96, 96, 96)
            if abs(y - (height - 1) / 2.0) < max(0.5, height / 80.0):
                shade = (40, 40, 40)
            row.append(shade + (alpha,))
        rows.append(row)
    return rows


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(out, exist_ok=True)
    write_png(os.path.join(out, "meter_bar.png"), 3, 72, bar_image())
    for name, (w, h) in (("meter_thumb_small.png", (20, 40)), ("meter_thumb_medium.png", (40, 80)),
                         ("meter_thumb_large.png", (64, 128))):
        write_png(os.path.join(out, name), w, h, thumb_image(w, h))


if __name__ == "__main__":
    main()
