#!/usr/bin/env python3
"""Writes logo.svg next to this script: the game's six plain pieces, as the board draws them (each colour's body
with its open eyes), in a ring on a round badge, round the rainbow piece that five in a row makes. The splash and the loading screen show it above the game's name.
The pieces come from assets/sprites/pieces and assets/sprites/bits; run this again after changing one of them.
"""
import math
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
SPRITES = os.path.normpath(os.path.join(HERE, "..", "..", "..", "sprites"))
COLOURS = ["red", "yellow", "green", "blue", "purple", "orange"]
CENTRE = 160.0
RING = 70.0  # from the badge's centre to each piece's
PIECE = 70.0  # the drawn size of a piece (its sprite is a 100 x 100 square)


def body(path):
    with open(path) as f:
        text = f.read()
    return re.sub(r"^\s*<svg[^>]*>", "", text, count=1).replace("</svg>", "").strip("\n")


def main():
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="320" height="320" viewBox="0 0 320 320">\n',
           '  <circle cx="160" cy="166" r="138" fill="#5a2f9e" opacity="0.35"/>\n',
           '  <circle cx="160" cy="160" r="136" fill="#ffffff"/>\n',
           '  <circle cx="160" cy="160" r="126" fill="#ffe3f1"/>\n']
    scale = PIECE / 100.0
    for i, colour in enumerate(COLOURS):
        angle = math.radians(-90.0 + 60.0 * i)
        x = CENTRE + RING * math.cos(angle) - PIECE / 2
        y = CENTRE + RING * math.sin(angle) - PIECE / 2
        parts = [body(os.path.join(SPRITES, "pieces", "normal_" + colour + ".svg")),
                 body(os.path.join(SPRITES, "bits", "eyes_open_" + colour + ".svg"))]
        out.append(f'  <g transform="translate({x:.1f} {y:.1f}) scale({scale:.3f})">\n' + "\n".join(parts) + "\n  </g>\n")
    size = PIECE * 1.1
    out.append(f'  <g transform="translate({CENTRE - size / 2:.1f} {CENTRE - size / 2:.1f}) scale({size / 100.0:.3f})">\n'
               + body(os.path.join(SPRITES, "pieces", "rainbow.svg")) + "\n  </g>\n")
    out.append('  <g fill="#ffffff">\n'
               '    <polygon points="282,40 286,52 298,56 286,60 282,72 278,60 266,56 278,52"/>\n'
               '    <polygon points="36,252 39,260 47,263 39,266 36,274 33,266 25,263 33,260"/>\n'
               '  </g>\n')
    out.append("</svg>\n")
    with open(os.path.join(HERE, "logo.svg"), "w") as f:
        f.write("".join(out))


if __name__ == "__main__":
    main()
