#!/usr/bin/env python3
"""Writes the goal icons of the special-piece combinations as SVG files next to this script.

A combination goal shows both specials that make it: the first one behind, up and to the left, the second in
front, down and to the right, with a small spark where they meet. The pieces come from assets/sprites/pieces;
run this again after changing one of them.

The jelly-bear goal shows the bear as the board draws it: the parts of its skeleton
(assets/templates/skeletons/JellyBear.json) in their setup pose, with the default skin and the face on top.
"""
import json
import math
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "..", ".."))
PIECES = os.path.join(ASSETS, "sprites", "pieces")

# file name -> (piece behind, piece in front)
ICONS = {
    "line_line": ("line_x", "line_y"),
    "cross_line": ("line_c", "line_x"),
    "cross_cross": ("line_c", "line_c"),
    "bomb_line": ("bomb", "line_x"),
    "bomb_cross": ("bomb", "line_c"),
    "bomb_bomb": ("bomb", "bomb"),
    "rainbow_line": ("rainbow", "line_x"),
    "rainbow_cross": ("rainbow", "line_c"),
    "rainbow_bomb": ("rainbow", "bomb"),
    "rainbow_rainbow": ("rainbow", "rainbow"),
}

SPARK = ('  <polygon points="50,36 54,46 64,50 54,54 50,64 46,54 36,50 46,46" fill="#fff6a8" '
         'stroke="#f7a600" stroke-width="1.5" stroke-linejoin="round"/>\n')


def body(piece):
    with open(os.path.join(PIECES, piece + ".svg")) as f:
        text = f.read()
    return re.sub(r"^\s*<svg[^>]*>", "", text, count=1).replace("</svg>", "").strip("\n")


def view_box(text):
    numbers = re.search(r'viewBox="([^"]*)"', text).group(1).split()
    return float(numbers[2]), float(numbers[3])


def bone_world(bones, name):
    """The bone's world placement (x, y up, rotation in degrees counter-clockwise)."""
    bone = bones[name]
    x, y, r = bone.get("x", 0.0), bone.get("y", 0.0), bone.get("rotation", 0.0)
    if "parent" not in bone:
        return x, y, r
    px, py, pr = bone_world(bones, bone["parent"])
    a = math.radians(pr)
    return px + x * math.cos(a) - y * math.sin(a), py + x * math.sin(a) + y * math.cos(a), pr + r


def jelly_bear():
    with open(os.path.join(ASSETS, "templates", "skeletons", "JellyBear.json")) as f:
        skeleton = json.load(f)
    bones = {b["name"]: b for b in skeleton["bones"]}
    skins = skeleton["skins"]
    parts = []
    for slot in skeleton["slots"]:  # slot order is draw order, back to front
        attachment = skins["default"].get(slot["name"], {}).get(slot["attachment"])
        attachment = attachment or skins["JellyBear"].get(slot["name"], {}).get(slot["attachment"])
        if not attachment:
            continue
        bx, by, br = bone_world(bones, slot["bone"])
        a = math.radians(br)
        ox, oy = attachment.get("x", 0.0), attachment.get("y", 0.0)
        cx, cy = bx + ox * math.cos(a) - oy * math.sin(a), by + ox * math.sin(a) + oy * math.cos(a)
        parts.append((attachment, cx, cy, br + attachment.get("rotation", 0.0)))
    top = max(cy + a["height"] / 2 for a, _, cy, _ in parts)
    bottom = min(cy - a["height"] / 2 for a, _, cy, _ in parts)
    scale = 92.0 / (top - bottom)  # screen units per world unit, with a small margin
    middle = (top + bottom) / 2
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">\n']
    for attachment, cx, cy, rotation in parts:
        with open(os.path.join(ASSETS, "sprites", attachment["sprite"] + ".svg")) as f:
            text = f.read()
        vw, vh = view_box(text)
        w, h = attachment["width"] * scale, attachment["height"] * scale
        x, y = 50 + cx * scale, 50 - (cy - middle) * scale
        inner = re.sub(r"^\s*<svg[^>]*>", "", text, count=1).replace("</svg>", "").strip("\n")
        out.append(f'  <g transform="translate({x:.2f} {y:.2f}) rotate({-rotation:.2f}) '
                   f'translate({-w / 2:.2f} {-h / 2:.2f}) scale({w / vw:.4f} {h / vh:.4f})">\n{inner}\n  </g>\n')
    out.append("</svg>\n")
    with open(os.path.join(HERE, "jellybear.svg"), "w") as f:
        f.write("".join(out))


def main():
    for name, (back, front) in ICONS.items():
        svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">\n'
               f'  <g transform="translate(0 0) scale(0.66)">\n{body(back)}\n  </g>\n'
               f'  <g transform="translate(34 34) scale(0.66)">\n{body(front)}\n  </g>\n'
               f'{SPARK}</svg>\n')
        with open(os.path.join(HERE, name + ".svg"), "w") as f:
            f.write(svg)


if __name__ == "__main__":
    main()
    jelly_bear()
