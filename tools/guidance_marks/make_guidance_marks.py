#!/usr/bin/env python3
"""Draws the minimap's marks into assets/textures/levelplay/: the goal dot (white, tinted by the game to
the goal's colour) and the vehicle's pointer, both with a dark rim so they read on any ground.

Run from the repository root: python3 tools/guidance_marks/make_guidance_marks.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "hud_buttons"))
from make_hud_buttons import SIZE, png  # noqa: E402  (the HUD textures' size and PNG writer)

OUT = os.path.join("assets", "textures", "levelplay")
FILL = (255, 255, 255, 255)
RIM = (20, 24, 32, 255)


def inside_polygon(x, y, points):
    inside = False
    for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
        if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
            inside = not inside
    return inside


def dot(x, y, grow):
    c = SIZE / 2
    return math.hypot(x - c, y - c) <= SIZE * 0.44 * grow


def pointer(x, y, grow):
    """An arrowhead pointing up, with a notch at the back."""
    k = SIZE / 64
    centre = (32 * k, 36 * k)
    shape = [(32 * k, 4 * k), (56 * k, 58 * k), (32 * k, 46 * k), (8 * k, 58 * k)]
    scaled = [(centre[0] + (px - centre[0]) * grow, centre[1] + (py - centre[1]) * grow) for px, py in shape]
    return inside_polygon(x, y, scaled)


def draw(shape, inner):
    """The shape filled white, its outer rim (beyond `inner` of its size) dark."""
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            px, py = x + 0.5, y + 0.5
            row.extend(FILL if shape(px, py, inner) else RIM if shape(px, py, 1.0) else (0, 0, 0, 0))
        rows.append(row)
    return rows


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    png(os.path.join(OUT, "map_dot.png"), draw(dot, 0.8))
    png(os.path.join(OUT, "map_vehicle.png"), draw(pointer, 0.72))
