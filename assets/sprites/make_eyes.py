#!/usr/bin/env python3
"""Writes the eyes of the plain pieces and the drop shadow of the bonus pieces into bits/ next to this script.

Every eye sprite is drawn on the plain piece's own 100 x 100 square, so it sits on the piece at the piece's size:
each colour has its own silhouette, and its eyes are placed and sized to fit it (low on the triangle, on the
flower's heart). Open eyes are white with a dark pupil and a glint; closed eyes are one soft curve. The outline
is the piece's own dark shade, darkened further, so the eyes read on every colour at board size.
Only the files named here are written; the other sprites are not touched.
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
PUPIL = "#2a2433"

# colour: (dark shade of the piece, left eye centre, right eye centre, half width, half height)
EYES = {
    "red": ("#9c1c22", (38.0, 55.0), (62.0, 55.0), 9.8, 12.0),
    "yellow": ("#a57d00", (41.0, 53.0), (59.0, 53.0), 8.0, 10.2),
    "green": ("#1d7a2a", (40.0, 63.0), (60.0, 63.0), 8.6, 10.8),
    "blue": ("#1a4a94", (39.5, 54.0), (60.5, 54.0), 9.2, 11.4),
    "purple": ("#5e2a8c", (38.5, 55.0), (61.5, 55.0), 9.8, 12.0),
    "orange": ("#a8520a", (42.0, 50.0), (58.0, 50.0), 7.5, 9.6),
}


def darker(hex_colour, k=0.55):
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#{:02x}{:02x}{:02x}".format(int(r * k), int(g * k), int(b * k))


def svg(body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">\n'
            f'{body}</svg>\n')


def open_eye(c, rx, ry, line):
    x, y = c
    return (f'  <ellipse cx="{x:.1f}" cy="{y:.1f}" rx="{rx:.1f}" ry="{ry:.1f}" fill="#ffffff" '
            f'stroke="{line}" stroke-width="2.5"/>\n'
            f'  <ellipse cx="{x + 0.8:.1f}" cy="{y + 1.6:.1f}" rx="{rx * 0.58:.1f}" ry="{ry * 0.6:.1f}" '
            f'fill="{PUPIL}"/>\n'
            f'  <circle cx="{x + rx * 0.3:.1f}" cy="{y - ry * 0.12:.1f}" r="{rx * 0.24:.1f}" fill="#ffffff"/>\n')


def closed_eye(c, rx, ry, line):
    x, y = c
    return (f'  <path d="M{x - rx:.1f} {y + 1:.1f} Q{x:.1f} {y + ry:.1f} {x + rx:.1f} {y + 1:.1f}" fill="none" '
            f'stroke="{line}" stroke-width="4" stroke-linecap="round"/>\n')


def bonus_shadow():
    # The bonus pieces' eight-point star, dark and see-through, to lie a little below and right of the piece.
    pts = []
    for i in range(16):
        r = 46 if i % 2 == 0 else 22
        a = math.radians(-90 + i * 180.0 / 8)
        pts.append(f"{50 + r * math.cos(a):.1f},{52 + r * math.sin(a):.1f}")
    return f'  <polygon points="{" ".join(pts)}" fill="#1a1030" opacity="0.55"/>\n'


def main():
    folder = os.path.join(HERE, "bits")
    os.makedirs(folder, exist_ok=True)

    def write(name, body):
        with open(os.path.join(folder, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(svg(body))

    for colour, (dark, left, right, rx, ry) in EYES.items():
        line = darker(dark)
        write(f"eyes_open_{colour}", open_eye(left, rx, ry, line) + open_eye(right, rx, ry, line))
        write(f"eyes_close_{colour}", closed_eye(left, rx, ry, line) + closed_eye(right, rx, ry, line))
    write("bonus_shadow", bonus_shadow())


if __name__ == "__main__":
    main()
