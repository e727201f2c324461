#!/usr/bin/env python3
"""Draws the icons of the application's own script actions as 256 x 256 RGBA PNG files.

Usage: generate-action-icons.py ACTIONS_FOLDER

Each icon is written as ACTIONS_FOLDER/<action name>.qbbundle/icon.png. The shapes are signed
distance functions, so every edge is anti-aliased without supersampling; the output is the same on
every run, byte for byte.
"""

import math
import os
import struct
import sys
import zlib

SIZE = 256


def rounded_box(cx, cy, half_width, half_height, radius):
    def distance(x, y):
        qx = abs(x - cx) - half_width + radius
        qy = abs(y - cy) - half_height + radius
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius

    return distance


def segment(ax, ay, bx, by, width):
    def distance(x, y):
        px, py, dx, dy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
        return math.hypot(px - dx * t, py - dy * t) - width / 2

    return distance


def outline(shape, width):
    return lambda x, y: abs(shape(x, y)) - width / 2


def rotated(shape, cx, cy, degrees):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    return lambda x, y: shape(cx + (x - cx) * c + (y - cy) * s, cy - (x - cx) * s + (y - cy) * c)


def union(*shapes):
    return lambda x, y: min(shape(x, y) for shape in shapes)


class Canvas:
    def __init__(self):
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(SIZE * SIZE)]

    def fill(self, shape, top, bottom=None):
        bottom = bottom or top
        for y in range(SIZE):
            t = y / (SIZE - 1)
            color = [top[i] + (bottom[i] - top[i]) * t for i in range(3)]
            for x in range(SIZE):
                coverage = max(0.0, min(1.0, 0.5 - shape(x + 0.5, y + 0.5)))
                if coverage > 0.0:
                    pixel = self.pixels[y * SIZE + x]
                    alpha = coverage + pixel[3] * (1.0 - coverage)
                    for i in range(3):
                        under = pixel[i] * pixel[3] * (1.0 - coverage)
                        pixel[i] = (color[i] * coverage + under) / alpha
                    pixel[3] = alpha

    def png(self):
        rows = bytearray()
        for y in range(SIZE):
            rows.append(0)
            for pixel in self.pixels[y * SIZE : (y + 1) * SIZE]:
                rows.extend(round(max(0.0, min(1.0, channel)) * 255) for channel in pixel)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
                + chunk(b"IEND", b""))


def rgb(hex_color):
    return [int(hex_color[i : i + 2], 16) / 255 for i in (1, 3, 5)]


WHITE = rgb("#ffffff")
INK = rgb("#1d2733")


def tile(top, bottom):
    canvas = Canvas()
    canvas.fill(rounded_box(128, 128, 116, 116, 52), rgb(top), rgb(bottom))
    return canvas


def folder(canvas):
    canvas.fill(union(rounded_box(92, 78, 40, 16, 10), rounded_box(128, 138, 84, 62, 14)), WHITE)


def arrow(canvas):
    canvas.fill(union(segment(86, 142, 164, 142, 16), segment(140, 116, 166, 142, 16), segment(140, 168, 166, 142, 16)), INK)


def plus(canvas):
    canvas.fill(union(segment(128, 106, 128, 178, 16), segment(92, 142, 164, 142, 16)), INK)


def cursor(canvas):
    canvas.fill(union(segment(190, 96, 190, 196, 10), segment(174, 96, 206, 96, 10), segment(174, 196, 206, 196, 10)), INK)


def move_files():
    canvas = tile("#4f9cf5", "#2563c9")
    folder(canvas)
    arrow(canvas)
    return canvas


def copy_files():
    canvas = tile("#47c27a", "#1f8a4c")
    folder(canvas)
    plus(canvas)
    return canvas


def rename_and(base):
    canvas = base()
    cursor(canvas)
    return canvas


def shorten_url():
    canvas = tile("#a77bf3", "#6a3fc4")
    link = outline(rounded_box(0, 0, 46, 24, 24), 14)
    left = rotated(lambda x, y: link(x - 104, y - 152), 104, 152, -45)
    right = rotated(lambda x, y: link(x - 152, y - 104), 152, 104, -45)
    canvas.fill(union(left, right), WHITE)
    return canvas


def ruby_template():
    canvas = tile("#f4f1ec", "#ddd6cc")
    canvas.fill(rotated(rounded_box(128, 128, 56, 56, 10), 128, 128, 45), rgb("#e0484a"), rgb("#9c1c22"))
    canvas.fill(outline(rotated(rounded_box(128, 128, 30, 30, 4), 128, 128, 45), 6), WHITE)
    return canvas


def python_template():
    canvas = tile("#f4f1ec", "#ddd6cc")
    canvas.fill(rounded_box(106, 106, 46, 46, 18), rgb("#3b78c2"))
    canvas.fill(rounded_box(150, 150, 46, 46, 18), rgb("#f2c73a"))
    canvas.fill(union(segment(92, 92, 120, 92, 12), segment(136, 164, 164, 164, 12)), WHITE)
    return canvas


ICONS = {
    "Move Files": move_files,
    "Copy Files": copy_files,
    "Rename & Move Files": lambda: rename_and(move_files),
    "Rename & Copy Files": lambda: rename_and(copy_files),
    "Shorten URL": shorten_url,
    "Custom Action Ruby Template": ruby_template,
    "Custom Action Python Template": python_template,
}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    for name, draw in ICONS.items():
        folder_path = os.path.join(sys.argv[1], name + ".qbbundle")
        os.makedirs(folder_path, exist_ok=True)
        with open(os.path.join(folder_path, "icon.png"), "wb") as file:
            file.write(draw().png())


if __name__ == "__main__":
    main()
