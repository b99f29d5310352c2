#!/usr/bin/env python3
"""Writes the board sprites (pieces, panels, arrows) as SVG files next to this script.

Each piece colour has its own shape as well as its own hue, so players who cannot tell the hues apart still tell
the pieces apart: red circle, yellow star, green triangle, blue diamond, purple hexagon, orange flower.
Run it again after changing a shape; the SVG files are the sources the game loads.
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
COLOURS = {
    "red": ("#e8383d", "#ff8f8f", "#9c1c22"),
    "yellow": ("#f7c826", "#fff09a", "#a57d00"),
    "green": ("#3cbf4a", "#a6f0a0", "#1d7a2a"),
    "blue": ("#2f7de0", "#9cc8ff", "#1a4a94"),
    "purple": ("#9b55d6", "#dcb5ff", "#5e2a8c"),
    "orange": ("#f98a1d", "#ffc98a", "#a8520a"),
}
NEUTRAL = ("#c8c8d0", "#f4f4f8", "#7a7a86")


def svg(body, size=100):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 100 100">\n'
            f'{body}</svg>\n')


def poly(points, fill, extra=""):
    pts = " ".join(f"{x:.1f},{y:.1f}" for x, y in points)
    return f'  <polygon points="{pts}" fill="{fill}"{extra}/>\n'


def star(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def regular(cx, cy, r, n, rot=-90):
    return [(cx + r * math.cos(math.radians(rot + i * 360.0 / n)), cy + r * math.sin(math.radians(rot + i * 360.0 / n)))
            for i in range(n)]


def shape(colour, scale=1.0):
    """The colour's own silhouette, with a lighter highlight: the plain piece."""
    base, light, dark = COLOURS.get(colour, NEUTRAL)
    s = scale
    c = 50
    stroke = f' stroke="{dark}" stroke-width="4" stroke-linejoin="round"'
    if colour == "red":
        return (f'  <circle cx="50" cy="50" r="{40 * s:.1f}" fill="{base}"{stroke}/>\n'
                f'  <circle cx="38" cy="36" r="{12 * s:.1f}" fill="{light}" opacity="0.8"/>\n')
    if colour == "yellow":
        return poly(star(c, 53, 44 * s, 20 * s), base, stroke) + poly(star(c, 53, 20 * s, 9 * s), light, ' opacity="0.8"')
    if colour == "green":
        return (poly([(50, 50 - 42 * s), (50 + 42 * s, 50 + 34 * s), (50 - 42 * s, 50 + 34 * s)], base, stroke) +
                poly([(50, 50 - 18 * s), (50 + 14 * s, 50 + 8 * s), (50 - 14 * s, 50 + 8 * s)], light, ' opacity="0.8"'))
    if colour == "blue":
        return (poly([(50, 50 - 44 * s), (50 + 38 * s, 50), (50, 50 + 44 * s), (50 - 38 * s, 50)], base, stroke) +
                poly([(50, 50 - 24 * s), (50 + 12 * s, 50 - 4 * s), (50 - 12 * s, 50 - 4 * s)], light, ' opacity="0.8"'))
    if colour == "purple":
        return poly(regular(c, c, 42 * s, 6, -90), base, stroke) + poly(regular(c, 44, 16 * s, 6, -90), light, ' opacity="0.7"')
    if colour == "orange":
        petals = "".join(
            f'  <circle cx="{50 + 22 * s * math.cos(math.radians(a)):.1f}" cy="{50 + 22 * s * math.sin(math.radians(a)):.1f}" '
            f'r="{18 * s:.1f}" fill="{base}"{stroke}/>\n' for a in range(-90, 270, 72))
        return petals + f'  <circle cx="50" cy="50" r="{16 * s:.1f}" fill="{light}" stroke="{dark}" stroke-width="3"/>\n'
    return (f'  <rect x="{50 - 38 * s:.1f}" y="{50 - 38 * s:.1f}" width="{76 * s:.1f}" height="{76 * s:.1f}" rx="18" '
            f'fill="{base}"{stroke}/>\n')


def outline(text):
    return text


# ---- Piece kinds: each draws the colour silhouette plus the kind's mark --------------------------------------------

def mark_tones(c):
    """The mark's fill, outline and arrow tones: the piece's own light and dark tones, so a special still reads as its
    colour; a colourless piece keeps white and charcoal."""
    if c in COLOURS:
        base, light, dark = COLOURS[c]
        return light, dark, dark
    return "#ffffff", "#333", "#333"


def mark_line_x(c):
    fill, edge, arrow = mark_tones(c)
    return (f'  <rect x="8" y="40" width="84" height="20" rx="7" fill="{fill}" stroke="{edge}" stroke-width="3"/>\n'
            + poly([(3, 50), (17, 36), (17, 64)], arrow) + poly([(97, 50), (83, 36), (83, 64)], arrow))


def mark_line_y(c):
    fill, edge, arrow = mark_tones(c)
    return (f'  <rect x="40" y="8" width="20" height="84" rx="7" fill="{fill}" stroke="{edge}" stroke-width="3"/>\n'
            + poly([(50, 3), (36, 17), (64, 17)], arrow) + poly([(50, 97), (36, 83), (64, 83)], arrow))


def mark_line_c(c):
    return mark_line_x(c) + mark_line_y(c)


def mark_bomb(c):
    """A round bomb in the piece's own colour (a dark one when it has none), with a glint, a fuse and a spark."""
    if c in COLOURS:
        base, light, dark = COLOURS[c]
    else:
        base, light, dark = "#2b2b33", "#8a8a99", "#111116"
    return (f'  <circle cx="50" cy="55" r="30" fill="#ffffff"/>\n'
            f'  <circle cx="50" cy="55" r="26" fill="{base}" stroke="{dark}" stroke-width="3"/>\n'
            f'  <path d="M28 62 A24 24 0 0 0 72 62 A28 22 0 0 1 28 62 Z" fill="{dark}" opacity="0.45"/>\n'
            f'  <ellipse cx="40" cy="44" rx="8" ry="6" fill="#ffffff" opacity="0.85"/>\n'
            f'  <rect x="57" y="23" width="13" height="10" rx="2" fill="#4a4a55" stroke="#222" stroke-width="2" '
            f'transform="rotate(35 63 28)"/>\n'
            '  <path d="M66 24 Q72 14 82 16" stroke="#ffffff" stroke-width="5" fill="none" stroke-linecap="round"/>\n'
            + poly(star(84, 15, 11, 4.5, 6), "#ffe14d", ' stroke="#c77800" stroke-width="1.5"'))


def mark_butterfly(c):
    return ('  <ellipse cx="32" cy="42" rx="18" ry="14" fill="#ffffff" opacity="0.85" stroke="#333" stroke-width="3"/>\n'
            '  <ellipse cx="68" cy="42" rx="18" ry="14" fill="#ffffff" opacity="0.85" stroke="#333" stroke-width="3"/>\n'
            '  <ellipse cx="36" cy="64" rx="12" ry="10" fill="#ffffff" opacity="0.85" stroke="#333" stroke-width="3"/>\n'
            '  <ellipse cx="64" cy="64" rx="12" ry="10" fill="#ffffff" opacity="0.85" stroke="#333" stroke-width="3"/>\n'
            '  <rect x="46" y="34" width="8" height="40" rx="4" fill="#333"/>\n')


def mark_bear(c):
    return ('  <circle cx="30" cy="26" r="11" fill="#8a5a2b" stroke="#4a2d10" stroke-width="3"/>\n'
            '  <circle cx="70" cy="26" r="11" fill="#8a5a2b" stroke="#4a2d10" stroke-width="3"/>\n'
            '  <circle cx="50" cy="54" r="26" fill="#a8743e" stroke="#4a2d10" stroke-width="3"/>\n'
            '  <circle cx="41" cy="50" r="4" fill="#222"/><circle cx="59" cy="50" r="4" fill="#222"/>\n'
            '  <ellipse cx="50" cy="62" rx="8" ry="6" fill="#f3d2a8"/>\n')


def mark_timebomb(c):
    # A coloured piece carries a white dial for its count (drawn by the digit sprites); the plain one keeps hands.
    hands = '' if c else '  <path d="M50 52 L50 36 M50 52 L62 58" stroke="#222" stroke-width="4" stroke-linecap="round"/>\n'
    return ('  <circle cx="50" cy="52" r="26" fill="#ffffff" stroke="#222" stroke-width="4"/>\n' + hands +
            '  <rect x="44" y="18" width="12" height="9" fill="#222"/>\n'
            '  <path d="M50 18 Q54 8 62 10" stroke="#6d4c41" stroke-width="3" fill="none"/>\n'
            '  <circle cx="63" cy="10" r="3.5" fill="#ffb300"/>\n')


# Seven-segment digits for the time bomb's count (the sprite rasteriser draws no text).
SEGMENTS = {"a": (12, 8, 36, 8), "b": (40, 12, 40, 46), "c": (40, 54, 40, 88), "d": (12, 92, 36, 92),
            "e": (8, 54, 8, 88), "f": (8, 12, 8, 46), "g": (12, 50, 36, 50)}
DIGITS = {0: "abcdef", 1: "bc", 2: "abged", 3: "abgcd", 4: "fgbc", 5: "afgcd", 6: "afgedc", 7: "abc", 8: "abcdefg",
          9: "abcdfg"}


def digit(n):
    body = "".join(f'  <line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" stroke="#37474f" stroke-width="9" '
                   f'stroke-linecap="round"/>\n' for x1, y1, x2, y2 in (SEGMENTS[k] for k in DIGITS[n]))
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="48" height="100" viewBox="0 0 48 100">\n{body}</svg>\n'


def mark_mystery(c):
    # A question mark drawn as strokes: the sprite rasteriser draws no text.
    return ('  <circle cx="50" cy="50" r="26" fill="#ffffff" opacity="0.9" stroke="#333" stroke-width="3"/>\n'
            '  <path d="M40 42 Q40 30 50 30 Q61 30 61 40 Q61 47 52 51 L50 56" stroke="#333" stroke-width="7" '
            'fill="none" stroke-linecap="round"/>\n  <circle cx="50" cy="67" r="4.5" fill="#333"/>\n')


def mark_chameleon(c):
    return ('  <circle cx="50" cy="50" r="20" fill="#ffffff" stroke="#333" stroke-width="3"/>\n'
            '  <circle cx="54" cy="48" r="9" fill="#222"/>\n'
            '  <path d="M20 78 Q50 92 80 78" stroke="#333" stroke-width="4" fill="none"/>\n')


def mark_jellymon(c):
    return ('  <circle cx="38" cy="42" r="8" fill="#ffffff"/><circle cx="62" cy="42" r="8" fill="#ffffff"/>\n'
            '  <circle cx="40" cy="43" r="4" fill="#222"/><circle cx="64" cy="43" r="4" fill="#222"/>\n'
            '  <path d="M32 60 Q50 80 68 60 Z" fill="#5a1020" stroke="#222" stroke-width="3"/>\n')


def mark_ghost(c):
    return ('  <path d="M26 80 L26 44 Q26 20 50 20 Q74 20 74 44 L74 80 L66 72 L58 80 L50 72 L42 80 L34 72 Z" '
            'fill="#ffffff" opacity="0.9" stroke="#444" stroke-width="3"/>\n'
            '  <circle cx="42" cy="44" r="5" fill="#222"/><circle cx="58" cy="44" r="5" fill="#222"/>\n')


def mark_key(c):
    return ('  <circle cx="34" cy="50" r="14" fill="none" stroke="#ffd84a" stroke-width="8"/>\n'
            '  <path d="M46 50 L84 50 M74 50 L74 62 M64 50 L64 60" stroke="#ffd84a" stroke-width="8" stroke-linecap="round"/>\n'
            '  <circle cx="34" cy="50" r="14" fill="none" stroke="#6b4e00" stroke-width="2"/>\n')


PIECES_COLOURED = {
    "normal": None,
    "line_x": mark_line_x,
    "line_y": mark_line_y,
    "line_c": mark_line_c,
    "bomb": mark_bomb,
    "butterfly": mark_butterfly,
    "jellybear": mark_bear,
    "timebomb": mark_timebomb,
    "mystery": mark_mystery,
    "chameleon": mark_chameleon,
    "jellymon": mark_jellymon,
    "ghost": mark_ghost,
    "key": mark_key,
}


def rainbow():
    hues = ["#e8383d", "#f98a1d", "#f7c826", "#3cbf4a", "#2f7de0", "#9b55d6"]
    body = ""
    for i, h in enumerate(hues):
        a0, a1 = math.radians(i * 60 - 90), math.radians((i + 1) * 60 - 90)
        body += (f'  <path d="M50 50 L{50 + 42 * math.cos(a0):.1f} {50 + 42 * math.sin(a0):.1f} '
                 f'A42 42 0 0 1 {50 + 42 * math.cos(a1):.1f} {50 + 42 * math.sin(a1):.1f} Z" fill="{h}"/>\n')
    body += '  <circle cx="50" cy="50" r="42" fill="none" stroke="#333" stroke-width="4"/>\n'
    body += '  <circle cx="50" cy="50" r="14" fill="#ffffff" stroke="#333" stroke-width="3"/>\n'
    return body


def donut():
    return ('  <circle cx="50" cy="50" r="40" fill="#d9a066" stroke="#7a4a1a" stroke-width="4"/>\n'
            '  <circle cx="50" cy="50" r="32" fill="#f06aa8"/>\n'
            '  <circle cx="50" cy="50" r="14" fill="#3a2a22" stroke="#7a4a1a" stroke-width="4"/>\n'
            '  <rect x="30" y="28" width="8" height="3" fill="#fff" transform="rotate(30 34 30)"/>\n'
            '  <rect x="62" y="66" width="8" height="3" fill="#ffe14d" transform="rotate(-20 66 68)"/>\n')


def spiral():
    path = "M50 50"
    for i in range(1, 60):
        a = i * 0.35
        r = 1.2 + i * 0.68
        path += f" L{50 + r * math.cos(a):.1f} {50 + r * math.sin(a):.1f}"
    return ('  <circle cx="50" cy="50" r="42" fill="#ffffff" stroke="#c2185b" stroke-width="4"/>\n'
            f'  <path d="{path}" fill="none" stroke="#c2185b" stroke-width="6" stroke-linecap="round"/>\n')


def bonus(mark):
    return poly(star(50, 52, 46, 22, 8), "#ffd84a", ' stroke="#a07800" stroke-width="4"') + mark


FOODS = [
    # cherry, cake slice, cookie, ice lolly, pudding, candy cane
    '  <circle cx="36" cy="64" r="18" fill="#d7263d" stroke="#6b0f1a" stroke-width="3"/>\n'
    '  <circle cx="66" cy="60" r="18" fill="#d7263d" stroke="#6b0f1a" stroke-width="3"/>\n'
    '  <path d="M36 46 Q50 14 66 42" stroke="#2e7d32" stroke-width="5" fill="none"/>\n',
    '  <path d="M14 74 L50 22 L86 74 Z" fill="#ffe0b2" stroke="#8d5524" stroke-width="4"/>\n'
    '  <path d="M26 58 L74 58" stroke="#e91e63" stroke-width="8"/><circle cx="50" cy="22" r="7" fill="#d7263d"/>\n',
    '  <circle cx="50" cy="50" r="40" fill="#c68642" stroke="#6d3b12" stroke-width="4"/>\n'
    '  <circle cx="36" cy="38" r="6" fill="#3e2011"/><circle cx="62" cy="44" r="6" fill="#3e2011"/>'
    '<circle cx="46" cy="64" r="6" fill="#3e2011"/>\n',
    '  <rect x="30" y="12" width="40" height="58" rx="18" fill="#4fc3f7" stroke="#01579b" stroke-width="4"/>\n'
    '  <rect x="45" y="70" width="10" height="22" fill="#d7b48a" stroke="#6d4c2a" stroke-width="3"/>\n',
    '  <path d="M20 78 L28 38 L72 38 L80 78 Z" fill="#f4b942" stroke="#8d5524" stroke-width="4"/>\n'
    '  <path d="M28 40 Q50 20 72 40 Z" fill="#6d3b12"/><circle cx="50" cy="26" r="6" fill="#d7263d"/>\n',
    '  <path d="M40 90 L40 34 Q40 12 60 14 Q78 16 76 34" stroke="#ffffff" stroke-width="14" fill="none" '
    'stroke-linecap="round"/>\n'
    '  <path d="M40 90 L40 34 Q40 12 60 14 Q78 16 76 34" stroke="#e53935" stroke-width="14" fill="none" '
    'stroke-dasharray="8 8" stroke-linecap="round"/>\n',
]


# ---- Panels ---------------------------------------------------------------------------------------------------------

def tile(light):
    fill = "#3d3566" if light else "#332b57"
    return f'  <rect x="0" y="0" width="100" height="100" fill="{fill}" opacity="0.92"/>\n'


def cage(colour, bars=4, opacity="0.95"):
    body = f'  <rect x="6" y="6" width="88" height="88" rx="10" fill="none" stroke="{colour}" stroke-width="6" opacity="{opacity}"/>\n'
    for i in range(1, bars + 1):
        x = 6 + i * 88 / (bars + 1)
        body += f'  <line x1="{x:.1f}" y1="8" x2="{x:.1f}" y2="92" stroke="{colour}" stroke-width="5" opacity="{opacity}"/>\n'
    return body


def cracks(n):
    body = ""
    for i in range(n):
        x = 20 + i * 15
        body += f'  <path d="M{x} 20 L{x + 8} 42 L{x - 4} 60 L{x + 6} 82" stroke="#5d3a1a" stroke-width="3" fill="none"/>\n'
    return body


def bread(defence):
    return ('  <rect x="6" y="14" width="88" height="76" rx="22" fill="#e0a95b" stroke="#8d5524" stroke-width="5"/>\n'
            '  <rect x="14" y="26" width="72" height="56" rx="16" fill="#f6d39c"/>\n'
            + "".join(f'  <circle cx="{50 + (i - (defence - 1) / 2) * 14:.1f}" cy="54" r="5" fill="#8d5524"/>\n'
                      for i in range(defence))
            + cracks(max(0, 5 - defence) // 2))


def wafer(defence):
    fill = "#e8c07d" if defence > 1 else "#f1d9a7"
    body = f'  <rect x="2" y="2" width="96" height="96" rx="8" fill="{fill}" stroke="#a67c3d" stroke-width="3"/>\n'
    for i in range(1, 4):
        body += f'  <line x1="{i * 25}" y1="4" x2="{i * 25}" y2="96" stroke="#a67c3d" stroke-width="2"/>\n'
        body += f'  <line x1="4" y1="{i * 25}" x2="96" y2="{i * 25}" stroke="#a67c3d" stroke-width="2"/>\n'
    return body


def arrow(rot):
    return (f'  <g transform="rotate({rot} 50 50)">\n'
            '    <path d="M50 86 L22 50 L38 50 L38 14 L62 14 L62 50 L78 50 Z" fill="#ffffff" opacity="0.9" '
            'stroke="#2d2d44" stroke-width="4" stroke-linejoin="round"/>\n  </g>\n')


def panels():
    out = {}
    out["default_full_0"] = tile(True)
    out["default_full_1"] = tile(False)
    out["default_empty"] = '  <rect x="0" y="0" width="100" height="100" fill="#000000" opacity="0"/>\n'
    out["fixed_block"] = ('  <rect x="4" y="4" width="92" height="92" rx="8" fill="#6d6d7a" stroke="#3a3a44" stroke-width="5"/>\n'
                          '  <path d="M4 36 L96 36 M4 68 L96 68 M36 4 L36 36 M68 36 L68 68 M36 68 L36 96" '
                          'stroke="#3a3a44" stroke-width="4"/>\n')
    out["creator_empty"] = ('  <rect x="10" y="10" width="80" height="30" rx="10" fill="#7e57c2" stroke="#311b92" stroke-width="4"/>\n'
                            + poly([(50, 72), (30, 44), (70, 44)], "#ffffff"))
    icons = {
        "F": lambda x: f'  <circle cx="{x - 4}" cy="42" r="6" fill="#d7263d"/><circle cx="{x + 5}" cy="40" r="6" fill="#d7263d"/>\n',
        "S": lambda x: f'  <circle cx="{x}" cy="39" r="9" fill="none" stroke="#ffffff" stroke-width="3"/>'
                       f'<circle cx="{x + 2}" cy="39" r="4" fill="none" stroke="#ffffff" stroke-width="3"/>\n',
        "T": lambda x: f'  <circle cx="{x}" cy="39" r="10" fill="#ffffff"/><path d="M{x} 39 L{x} 32 M{x} 39 L{x + 5} 42" '
                       f'stroke="#222" stroke-width="2.5"/>\n',
        "K": lambda x: f'  <circle cx="{x - 5}" cy="39" r="5" fill="none" stroke="#ffd84a" stroke-width="3.5"/>'
                       f'<path d="M{x} 39 L{x + 11} 39 M{x + 8} 39 L{x + 8} 44" stroke="#ffd84a" stroke-width="3.5"/>\n',
    }
    for name, glyph in [("creator_food", "F"), ("creator_sprial", "S"), ("creator_timebomb", "T"),
                        ("creator_food_sprial", "FS"), ("creator_food_timebomb", "FT"), ("creator_sprial_timebomb", "ST"),
                        ("creator_key", "K"), ("creator_key_food", "KF"), ("creator_key_timebomb", "KT")]:
        xs = [50] if len(glyph) == 1 else [35, 65]
        marks = "".join(icons[g](x) for g, x in zip(glyph, xs))
        out[name] = ('  <path d="M8 20 L92 20 L78 58 L22 58 Z" fill="#8e24aa" stroke="#4a148c" stroke-width="4"/>\n' + marks)
    out["creator_handle"] = '  <rect x="44" y="4" width="12" height="30" rx="5" fill="#ffd54f" stroke="#8d6e00" stroke-width="3"/>\n'
    out["icecream_creator"] = ('  <circle cx="50" cy="50" r="40" fill="#f8bbd0" stroke="#ad1457" stroke-width="5"/>\n'
                               + poly(star(50, 50, 30, 12, 6), "#ffffff"))
    out["magic_color"] = ('  <rect x="4" y="4" width="92" height="92" rx="14" fill="none" stroke="#ffffff" stroke-width="5" '
                          'stroke-dasharray="10 6"/>\n' + poly(star(50, 50, 16, 7, 4), "#ffffff", ' opacity="0.8"'))
    out["warp_in"] = ('  <ellipse cx="50" cy="80" rx="40" ry="14" fill="#00bcd4" stroke="#006064" stroke-width="4"/>\n'
                      + poly([(50, 76), (36, 56), (64, 56)], "#ffffff"))
    out["warp_out"] = ('  <ellipse cx="50" cy="20" rx="40" ry="14" fill="#ff9800" stroke="#e65100" stroke-width="4"/>\n'
                       + poly([(50, 44), (36, 24), (64, 24)], "#ffffff"))
    out["food_arrive"] = ('  <rect x="12" y="70" width="76" height="22" rx="8" fill="#43a047" stroke="#1b5e20" stroke-width="4"/>\n'
                          + poly([(50, 90), (34, 68), (66, 68)], "#ffffff"))
    out["jellybear_start"] = ('  <circle cx="50" cy="20" r="14" fill="#a8743e" stroke="#4a2d10" stroke-width="3" opacity="0.8"/>\n')
    out["lolly_cage_1"] = cage("#ff80ab")
    out["ice_cage_1"] = ('  <rect x="4" y="4" width="92" height="92" rx="12" fill="#b3e5fc" opacity="0.55" stroke="#e1f5fe" stroke-width="5"/>\n'
                         '  <path d="M18 24 L34 40 M62 20 L80 36 M22 70 L40 84" stroke="#ffffff" stroke-width="5"/>\n')
    out["ice_cage_2"] = out["ice_cage_1"] + '  <rect x="14" y="14" width="72" height="72" rx="10" fill="#81d4fa" opacity="0.45"/>\n'
    out["bottle_cage_1"] = ('  <path d="M30 8 L70 8 L70 24 Q92 36 92 60 L92 92 L8 92 L8 60 Q8 36 30 24 Z" fill="#c8e6c9" '
                            'opacity="0.55" stroke="#2e7d32" stroke-width="5"/>\n')
    for d in range(1, 6):
        out[f"bread_block_{d}"] = bread(d)
    out["icecream_block_1"] = ('  <path d="M10 60 Q10 16 50 16 Q90 16 90 60 Q90 88 50 88 Q10 88 10 60 Z" fill="#fce4ec" '
                               'stroke="#ec407a" stroke-width="5"/>\n  <circle cx="36" cy="44" r="7" fill="#ec407a"/>'
                               '<circle cx="62" cy="56" r="7" fill="#ec407a"/>\n')
    for i, (cname, (base, light, dark)) in enumerate(COLOURS.items(), start=1):
        out[f"cracker_{i}"] = (f'  <rect x="6" y="6" width="88" height="88" rx="10" fill="{light}" stroke="{dark}" stroke-width="5"/>\n'
                               + shape(cname, 0.45))
        out[f"ring_{i}"] = (f'  <circle cx="50" cy="50" r="42" fill="none" stroke="{base}" stroke-width="10"/>\n'
                            f'  <circle cx="50" cy="50" r="42" fill="none" stroke="{dark}" stroke-width="3"/>\n')
    out["s_tree_1"] = ('  <rect x="42" y="56" width="16" height="36" fill="#795548"/>\n'
                       '  <circle cx="50" cy="40" r="32" fill="#66bb6a" stroke="#1b5e20" stroke-width="5"/>\n'
                       '  <circle cx="38" cy="34" r="6" fill="#e53935"/><circle cx="62" cy="44" r="6" fill="#fdd835"/>\n')
    out["jam_1"] = '  <path d="M4 20 Q20 4 40 14 Q60 2 80 12 Q98 20 96 44 L96 96 L4 96 Z" fill="#c2185b" opacity="0.6"/>\n'
    out["wafer_floor_1"] = wafer(1)
    out["wafer_floor_2"] = wafer(2)
    for cake, colour in [("cake_a", "#f48fb1"), ("cake_b", "#8d6e63"), ("cake_c", "#a5d6a7"), ("cake_d", "#fff59d")]:
        out[cake] = (f'  <rect x="4" y="24" width="92" height="72" rx="10" fill="{colour}" stroke="#6d4c41" stroke-width="5"/>\n'
                     '  <path d="M4 44 Q26 30 50 44 Q74 58 96 44" stroke="#ffffff" stroke-width="8" fill="none"/>\n')
    out["jeweltree_a"] = ('  <rect x="4" y="4" width="192" height="192" rx="24" fill="#4e342e" opacity="0.7"/>\n'
                          + poly(star(60, 60, 30, 14, 5), "#4dd0e1") + poly(star(140, 60, 30, 14, 5), "#ff8a65")
                          + poly(star(60, 140, 30, 14, 5), "#aed581") + poly(star(140, 140, 30, 14, 5), "#ba68c8"))
    out["stele_hide_1"] = ('  <rect x="4" y="4" width="92" height="92" rx="6" fill="#8d6e63" stroke="#4e342e" stroke-width="5"/>\n'
                           '  <circle cx="30" cy="30" r="5" fill="#4e342e"/><circle cx="70" cy="64" r="5" fill="#4e342e"/>\n')
    out["stele_1"] = ('  <path d="M22 92 L22 26 Q22 8 50 8 Q78 8 78 26 L78 92 Z" fill="#b0bec5" stroke="#455a64" stroke-width="5"/>\n'
                      '  <path d="M36 40 L64 40 M36 56 L64 56 M36 72 L58 72" stroke="#455a64" stroke-width="5"/>\n')
    out["conveyer_belt_straight"] = ('  <rect x="0" y="14" width="100" height="72" fill="#546e7a"/>\n'
                                     + "".join(poly([(x, 36), (x + 16, 50), (x, 64)], "#cfd8dc") for x in (12, 42, 72)))
    out["conveyer_belt_corner"] = ('  <path d="M0 14 L86 14 L86 100 L14 100 L14 86 L0 86 Z" fill="#546e7a"/>\n'
                                   + poly([(40, 36), (56, 50), (40, 64)], "#cfd8dc"))
    return out


def main():
    for folder in ("pieces", "panels", "board"):
        os.makedirs(os.path.join(HERE, folder), exist_ok=True)
    written = 0

    def write(folder, name, body, size=100):
        nonlocal written
        viewbox = "0 0 200 200" if size == 200 else "0 0 100 100"
        text = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="{viewbox}">\n'
                f'{body}</svg>\n')
        with open(os.path.join(HERE, folder, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(text)
        written += 1

    for kind, mark in PIECES_COLOURED.items():
        for colour in list(COLOURS) + ["none"]:
            body = shape(colour if colour != "none" else "", 0.82 if mark else 1.0)
            if mark:
                body += mark(colour)
            write("pieces", f"{kind}_{colour}" if colour != "none" else kind, body)
    # The chameleon's changing look: its colour shape swirled with white rings while it turns into another colour.
    for colour in COLOURS:
        swirl = ('  <circle cx="50" cy="50" r="34" fill="none" stroke="#ffffff" stroke-width="5" '
                 'stroke-dasharray="14 8" opacity="0.9"/>\n'
                 '  <circle cx="50" cy="50" r="24" fill="none" stroke="#ffffff" stroke-width="3" '
                 'stroke-dasharray="8 6" opacity="0.8"/>\n')
        write("pieces", f"chameleon_{colour}_change", shape(colour, 0.82) + mark_chameleon(colour) + swirl)
    for n in range(10):
        with open(os.path.join(HERE, "pieces", f"num_{n}.svg"), "w", encoding="utf-8") as f:
            f.write(digit(n))
        written += 1
    write("pieces", "rainbow", rainbow())
    write("pieces", "donut", donut())
    write("pieces", "spiral", spiral())
    write("pieces", "bonus_cross", bonus(mark_line_c("")))
    write("pieces", "bonus_bomb", bonus(mark_bomb("")))
    for i, food in enumerate(FOODS, start=1):
        write("pieces", f"food_{i}", food)
    for name, body in panels().items():
        write("panels", name, body, 200 if name == "jeweltree_a" else 100)
    for name, rot in (("arrow_u", 0), ("arrow_d", 180), ("arrow_l", 270), ("arrow_r", 90)):
        write("board", name, arrow(rot))
    print(f"wrote {written} sprites")


if __name__ == "__main__":
    main()
