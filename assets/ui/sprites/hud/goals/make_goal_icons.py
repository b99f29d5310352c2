#!/usr/bin/env python3
"""Writes the goal icons of the special-piece combinations as SVG files next to this script.

A combination goal shows both specials that make it: the first one behind, up and to the left, the second in
front, down and to the right, with a small spark where they meet. The pieces come from assets/sprites/pieces;
run this again after changing one of them.
"""
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
PIECES = os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "sprites", "pieces"))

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
