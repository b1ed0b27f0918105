#!/usr/bin/env python3
"""Draws the HUD's sprite-button textures (released and pressed looks) into assets/textures/levelplay/.

Run from the repository root: python3 tools/hud_buttons/make_hud_buttons.py
"""
import os
import struct
import zlib

SIZE = 128
OUT = os.path.join("assets", "textures", "levelplay")


def png(path, pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def inside_triangle(x, y, a, b, c):
    def side(p, q):
        return (x - q[0]) * (p[1] - q[1]) - (p[0] - q[0]) * (y - q[1])

    d1, d2, d3 = side(a, b), side(b, c), side(c, a)
    return not ((d1 < 0 or d2 < 0 or d3 < 0) and (d1 > 0 or d2 > 0 or d3 > 0))


GLYPHS = {
    "left": lambda x, y: inside_triangle(x, y, (30, 64), (92, 28), (92, 100)),
    "right": lambda x, y: inside_triangle(x, y, (98, 64), (36, 28), (36, 100)),
    "accelerate": lambda x, y: inside_triangle(x, y, (64, 26), (28, 92), (100, 92)),
    # Pointing down, not two bars: two bars read as "pause" to a newcomer.
    "brake": lambda x, y: inside_triangle(x, y, (64, 100), (28, 36), (100, 36)),
}
LOOKS = {"up": ((20, 24, 32, 150), (235, 240, 245, 255)), "down": ((250, 190, 40, 235), (30, 30, 30, 255))}


def button(glyph, look):
    back, fore = LOOKS[look]
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            # Rounded square with 20 px corners.
            cx, cy = min(max(x, 24), 103), min(max(y, 24), 103)
            inside = (x - cx) ** 2 + (y - cy) ** 2 <= 20 ** 2 and 4 <= x < 124 and 4 <= y < 124
            colour = fore if inside and GLYPHS[glyph](x, y) else back if inside else (0, 0, 0, 0)
            row.extend(colour)
        rows.append(row)
    return rows


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for glyph in GLYPHS:
        for look in LOOKS:
            png(os.path.join(OUT, f"{glyph}_{look}.png"), button(glyph, look))
