#!/usr/bin/env python3
"""Writes the creatures' skeletons (skeletons/<Name>.json) and the sprites of their parts (../sprites/creatures/).

A creature is a few sprites on bones: the butterfly's wings and body, the jelly bear's head, body and arms, the
JellyMon's body, eyes and mouth. Each colour skin swaps the coloured parts and carries the colour's own shape as an
emblem (the same shapes the plain pieces use), so a creature's colour reads without its hue. The base skin holds
the parts every colour shares; the "default" skin holds neutral parts for a creature that has no colour.
Run it again after changing a part or an animation; the files it writes are what the game loads.
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SPRITES = os.path.join(HERE, "..", "sprites")
sys.path.insert(0, SPRITES)
from make_sprites import COLOURS, NEUTRAL, shape  # noqa: E402

OUTLINE = "#2a2433"


def svg(w, h, body, px=128):
    """An SVG of w × h view units, rastered px pixels on its longer side."""
    scale = px / max(w, h)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{round(w * scale)}" height="{round(h * scale)}" '
            f'viewBox="0 0 {w} {h}">\n{body}</svg>\n')


def emblem(colour, cx, cy, size):
    """The colour's shape, size view units across, centred on (cx, cy)."""
    if colour not in COLOURS:
        return ""
    k = size / 100.0
    return f'  <g transform="translate({cx - 50 * k:.1f},{cy - 50 * k:.1f}) scale({k:.3f})">\n{shape(colour, 0.9)}  </g>\n'


def palette(colour):
    return COLOURS.get(colour, NEUTRAL)


# ---- Butterfly ------------------------------------------------------------------------------------------------

def butterfly_wing(colour):
    base, light, dark = palette(colour)
    return svg(64, 100, (
        f'  <path d="M62 47 C52 8 22 -2 8 12 C-2 24 8 44 62 52 Z" fill="{base}" stroke="{dark}" stroke-width="4" '
        f'stroke-linejoin="round"/>\n'
        f'  <path d="M62 55 C42 58 12 70 18 88 C24 100 50 88 62 60 Z" fill="{base}" stroke="{dark}" stroke-width="4" '
        f'stroke-linejoin="round"/>\n'
        f'  <path d="M56 46 C46 20 28 12 16 18" fill="none" stroke="{light}" stroke-width="4" opacity="0.7"/>\n'
        f'  <circle cx="30" cy="78" r="6" fill="{light}" opacity="0.9"/>\n'
        + emblem(colour, 30, 28, 26)))


def butterfly_body():
    return svg(28, 92, (
        f'  <path d="M12 14 Q6 4 2 2" fill="none" stroke="{OUTLINE}" stroke-width="2.5" stroke-linecap="round"/>\n'
        f'  <path d="M16 14 Q22 4 26 2" fill="none" stroke="{OUTLINE}" stroke-width="2.5" stroke-linecap="round"/>\n'
        f'  <circle cx="2.5" cy="2.5" r="2.5" fill="{OUTLINE}"/><circle cx="25.5" cy="2.5" r="2.5" fill="{OUTLINE}"/>\n'
        f'  <ellipse cx="14" cy="58" rx="8" ry="30" fill="#4b4458" stroke="{OUTLINE}" stroke-width="3"/>\n'
        f'  <path d="M7 48 H21 M7 60 H21 M8 72 H20" stroke="#6e6680" stroke-width="3"/>\n'
        f'  <circle cx="14" cy="20" r="10" fill="#4b4458" stroke="{OUTLINE}" stroke-width="3"/>\n'
        f'  <circle cx="10" cy="19" r="3" fill="#ffffff"/><circle cx="18" cy="19" r="3" fill="#ffffff"/>\n'
        f'  <circle cx="10.5" cy="19.5" r="1.5" fill="{OUTLINE}"/><circle cx="18.5" cy="19.5" r="1.5" fill="{OUTLINE}"/>\n'))


def butterfly_mark(kind):
    arrow_h = ('  <path d="M6 20 L14 12 L14 17 L26 17 L26 12 L34 20 L26 28 L26 23 L14 23 L14 28 Z" fill="#ffffff" '
               f'stroke="{OUTLINE}" stroke-width="2" stroke-linejoin="round"/>\n')
    arrow_v = ('  <path d="M20 6 L28 14 L23 14 L23 26 L28 26 L20 34 L12 26 L17 26 L17 14 L12 14 Z" fill="#ffffff" '
               f'stroke="{OUTLINE}" stroke-width="2" stroke-linejoin="round"/>\n')
    ring = f'  <circle cx="20" cy="20" r="17" fill="#fff4b0" stroke="{OUTLINE}" stroke-width="2" opacity="0.95"/>\n'
    body = ring + {"x": arrow_h, "y": arrow_v, "c": arrow_h + arrow_v}[kind]
    return svg(40, 40, body, 64)


def butterfly():
    wing = lambda c: {"sprite": f"creatures/butterfly_wing_{c}", "x": -0.15, "width": 0.32, "height": 0.5}
    skins = {
        "default": {"wingL": {"wing": wing("none")}, "wingR": {"wing": wing("none")}},
        "ButterFly": {"body": {"body": {"sprite": "creatures/butterfly_body", "y": -0.02, "width": 0.13,
                                        "height": 0.43}}},
    }
    for c in COLOURS:
        skins[c] = {"wingL": {"wing": wing(c)}, "wingR": {"wing": wing(c)}}
    for kind in ("x", "y", "c"):
        skins[f"line_{kind}"] = {"mark": {"mark": {"sprite": f"creatures/butterfly_mark_{kind}", "y": -0.06,
                                                   "width": 0.2, "height": 0.2}}}
    flap = lambda t, lo: [{"time": 0, "x": 1, "y": 1}, {"time": t / 2, "x": lo, "y": 1}, {"time": t, "x": 1, "y": 1}]
    return {
        "bones": [
            {"name": "root"},
            {"name": "body", "parent": "root"},
            {"name": "wingL", "parent": "body", "x": -0.03, "y": 0.02},
            {"name": "wingR", "parent": "body", "x": 0.03, "y": 0.02, "scaleX": -1},
        ],
        "slots": [
            {"name": "wingL", "bone": "wingL", "attachment": "wing"},
            {"name": "wingR", "bone": "wingR", "attachment": "wing"},
            {"name": "body", "bone": "body", "attachment": "body"},
            {"name": "mark", "bone": "body", "attachment": "mark"},
        ],
        "skins": skins,
        "animations": {
            # Resting on the board: slow wing beats and a small bob.
            "idle": {"duration": 1.6, "bones": {
                "wingL": {"scale": flap(1.6, 0.78),
                          "rotate": [{"time": 0, "angle": 0}, {"time": 0.8, "angle": 8}, {"time": 1.6, "angle": 0}]},
                "wingR": {"scale": flap(1.6, 0.78),
                          "rotate": [{"time": 0, "angle": 0}, {"time": 0.8, "angle": -8}, {"time": 1.6, "angle": 0}]},
                "body": {"translate": [{"time": 0, "y": 0}, {"time": 0.8, "y": 0.015}, {"time": 1.6, "y": 0}]},
            }},
            # In flight: fast full beats, the wings folding edge-on at mid-beat.
            "play": {"duration": 0.3, "bones": {
                "wingL": {"scale": flap(0.3, 0.2)},
                "wingR": {"scale": flap(0.3, 0.2)},
                "body": {"translate": [{"time": 0, "y": 0}, {"time": 0.15, "y": -0.02}, {"time": 0.3, "y": 0}]},
            }},
        },
    }


# ---- Jelly bear -----------------------------------------------------------------------------------------------

def bear_head(colour):
    base, light, dark = palette(colour) if colour in COLOURS else ("#e3a64a", "#ffd68c", "#9a6620")
    return svg(100, 81, (
        f'  <circle cx="20" cy="20" r="16" fill="{base}" stroke="{dark}" stroke-width="4" opacity="0.95"/>\n'
        f'  <circle cx="80" cy="20" r="16" fill="{base}" stroke="{dark}" stroke-width="4" opacity="0.95"/>\n'
        f'  <circle cx="20" cy="20" r="7" fill="{light}"/><circle cx="80" cy="20" r="7" fill="{light}"/>\n'
        f'  <ellipse cx="50" cy="46" rx="42" ry="32" fill="{base}" stroke="{dark}" stroke-width="4"/>\n'
        f'  <ellipse cx="34" cy="30" rx="14" ry="8" fill="#ffffff" opacity="0.45"/>\n'))


def bear_body(colour):
    base, light, dark = palette(colour) if colour in COLOURS else ("#e3a64a", "#ffd68c", "#9a6620")
    return svg(100, 90, (
        f'  <ellipse cx="28" cy="76" rx="18" ry="12" fill="{base}" stroke="{dark}" stroke-width="4"/>\n'
        f'  <ellipse cx="72" cy="76" rx="18" ry="12" fill="{base}" stroke="{dark}" stroke-width="4"/>\n'
        f'  <ellipse cx="50" cy="44" rx="36" ry="36" fill="{base}" stroke="{dark}" stroke-width="4"/>\n'
        f'  <ellipse cx="50" cy="50" rx="22" ry="22" fill="{light}" opacity="0.75"/>\n'
        + emblem(colour, 50, 50, 30)))


def bear_arm(colour):
    base, _light, dark = palette(colour) if colour in COLOURS else ("#e3a64a", "#ffd68c", "#9a6620")
    return svg(60, 100, f'  <rect x="8" y="6" width="44" height="88" rx="22" fill="{base}" stroke="{dark}" '
                        f'stroke-width="5"/>\n', 64)


def bear_face():
    return svg(100, 69, (
        f'  <circle cx="24" cy="22" r="9" fill="{OUTLINE}"/><circle cx="76" cy="22" r="9" fill="{OUTLINE}"/>\n'
        '  <circle cx="27" cy="19" r="3" fill="#ffffff"/><circle cx="79" cy="19" r="3" fill="#ffffff"/>\n'
        '  <ellipse cx="50" cy="46" rx="22" ry="17" fill="#fff1dc" opacity="0.95"/>\n'
        f'  <ellipse cx="50" cy="38" rx="8" ry="6" fill="{OUTLINE}"/>\n'
        f'  <path d="M40 50 Q50 60 60 50" fill="none" stroke="{OUTLINE}" stroke-width="4" stroke-linecap="round"/>\n'
        '  <ellipse cx="12" cy="42" rx="7" ry="4" fill="#ff8fa8" opacity="0.7"/>\n'
        '  <ellipse cx="88" cy="42" rx="7" ry="4" fill="#ff8fa8" opacity="0.7"/>\n'))


def jellybear():
    def coloured(c):
        return {
            "body": {"body": {"sprite": f"creatures/bear_body_{c}", "width": 0.4, "height": 0.36}},
            "head": {"head": {"sprite": f"creatures/bear_head_{c}", "y": 0.05, "width": 0.44, "height": 0.36}},
            "armL": {"arm": {"sprite": f"creatures/bear_arm_{c}", "y": -0.07, "width": 0.1, "height": 0.17}},
            "armR": {"arm": {"sprite": f"creatures/bear_arm_{c}", "y": -0.07, "width": 0.1, "height": 0.17}},
        }
    skins = {"default": coloured("none"),
             "JellyBear": {"face": {"face": {"sprite": "creatures/bear_face", "y": 0.03, "width": 0.26,
                                             "height": 0.18}}}}
    for c in COLOURS:
        skins[c] = coloured(c)
    key = lambda t, **v: dict(time=t, **v)
    return {
        "bones": [
            {"name": "root", "y": -0.04},
            {"name": "body", "parent": "root", "y": -0.08},
            {"name": "head", "parent": "body", "y": 0.16},
            {"name": "armL", "parent": "body", "x": -0.16, "y": 0.06, "rotation": -20},
            {"name": "armR", "parent": "body", "x": 0.16, "y": 0.06, "rotation": 20},
        ],
        "slots": [
            {"name": "armL", "bone": "armL", "attachment": "arm"},
            {"name": "armR", "bone": "armR", "attachment": "arm"},
            {"name": "body", "bone": "body", "attachment": "body"},
            {"name": "head", "bone": "head", "attachment": "head"},
            {"name": "face", "bone": "head", "attachment": "face"},
        ],
        "skins": skins,
        "animations": {
            # A wave of the left arm.
            "idle00": {"duration": 1.2, "bones": {"armL": {"rotate": [
                key(0, angle=0), key(0.25, angle=-130), key(0.5, angle=-95), key(0.75, angle=-130),
                key(1.2, angle=0)]}}},
            # A wobble of the whole jelly.
            "idle01": {"duration": 0.9, "bones": {"body": {"scale": [
                key(0, x=1, y=1), key(0.2, x=1.12, y=0.88), key(0.45, x=0.94, y=1.08), key(0.7, x=1.03, y=0.97),
                key(0.9, x=1, y=1)]}}},
            # A tilt of the head, this way and that.
            "idle02": {"duration": 1.2, "bones": {"head": {"rotate": [
                key(0, angle=0), key(0.3, angle=14), key(0.7, angle=-14), key(1.2, angle=0)]}}},
            # The jump of the bear steps: crouch, stretch up, land.
            "play": {"duration": 0.5, "bones": {
                "root": {"translate": [key(0, y=0), key(0.1, y=0), key(0.3, y=0.1), key(0.5, y=0)],
                         "scale": [key(0, x=1, y=1), key(0.1, x=1.15, y=0.85), key(0.3, x=0.9, y=1.12),
                                   key(0.5, x=1, y=1)]},
                "armL": {"rotate": [key(0, angle=0), key(0.3, angle=-60), key(0.5, angle=0)]},
                "armR": {"rotate": [key(0, angle=0), key(0.3, angle=60), key(0.5, angle=0)]},
            }},
        },
    }


# ---- JellyMon -------------------------------------------------------------------------------------------------

def jellymon_body(colour):
    base, light, dark = palette(colour)
    return svg(100, 87, (
        f'  <path d="M8 62 C4 28 26 4 50 4 C74 4 96 28 92 62 C92 72 86 80 78 76 C72 84 62 84 56 78 C50 86 40 86 34 '
        f'78 C26 84 16 80 14 72 C8 72 8 66 8 62 Z" fill="{base}" stroke="{dark}" stroke-width="4" '
        f'stroke-linejoin="round"/>\n'
        f'  <ellipse cx="32" cy="22" rx="14" ry="8" fill="#ffffff" opacity="0.45"/>\n'
        f'  <ellipse cx="50" cy="60" rx="20" ry="12" fill="{light}" opacity="0.6"/>\n'
        + emblem(colour, 50, 62, 20)))


def jellymon_eye():
    return svg(40, 40, (
        f'  <circle cx="20" cy="20" r="17" fill="#ffffff" stroke="{OUTLINE}" stroke-width="3"/>\n'
        f'  <circle cx="22" cy="22" r="8" fill="{OUTLINE}"/>\n'
        '  <circle cx="25" cy="18" r="3" fill="#ffffff"/>\n'), 64)


def jellymon_mouth():
    return svg(100, 55, (
        f'  <path d="M6 8 Q50 20 94 8 Q86 52 50 52 Q14 52 6 8 Z" fill="#7a1430" stroke="{OUTLINE}" stroke-width="4" '
        f'stroke-linejoin="round"/>\n'
        '  <path d="M24 13 L30 24 L36 15 Z M64 15 L70 24 L76 13 Z" fill="#ffffff"/>\n'
        '  <ellipse cx="50" cy="42" rx="16" ry="7" fill="#ff6f8e"/>\n'), 96)


def jellymon():
    body = lambda c: {"body": {"body": {"sprite": f"creatures/jellymon_body_{c}", "width": 0.62, "height": 0.54}}}
    skins = {"default": body("none"),
             "JellyMon": {
                 "eyeL": {"eye": {"sprite": "creatures/jellymon_eye", "width": 0.15, "height": 0.15}},
                 "eyeR": {"eye": {"sprite": "creatures/jellymon_eye", "width": 0.15, "height": 0.15}},
                 "mouth": {"mouth": {"sprite": "creatures/jellymon_mouth", "width": 0.24, "height": 0.13}}}}
    for c in COLOURS:
        skins[c] = body(c)
    key = lambda t, **v: dict(time=t, **v)
    return {
        "bones": [
            {"name": "root", "y": -0.02},
            {"name": "body", "parent": "root"},
            {"name": "eyeL", "parent": "body", "x": -0.11, "y": 0.1},
            {"name": "eyeR", "parent": "body", "x": 0.11, "y": 0.1},
            {"name": "mouth", "parent": "body", "y": -0.05},
        ],
        "slots": [
            {"name": "body", "bone": "body", "attachment": "body"},
            {"name": "eyeL", "bone": "eyeL", "attachment": "eye"},
            {"name": "eyeR", "bone": "eyeR", "attachment": "eye"},
            {"name": "mouth", "bone": "mouth", "attachment": "mouth"},
        ],
        "skins": skins,
        "animations": {
            # Breathing: the jelly swells and settles.
            "idle00": {"duration": 1.4, "bones": {"body": {"scale": [
                key(0, x=1, y=1), key(0.35, x=1.05, y=0.95), key(0.8, x=0.97, y=1.04), key(1.4, x=1, y=1)]}}},
            # A blink and a look round.
            "idle01": {"duration": 1.6, "bones": {
                "eyeL": {"scale": [key(0, x=1, y=1), key(0.1, x=1, y=0.1), key(0.2, x=1, y=1), key(1.6, x=1, y=1)],
                         "translate": [key(0, x=0), key(0.5, x=-0.02), key(1.1, x=0.02), key(1.6, x=0)]},
                "eyeR": {"scale": [key(0, x=1, y=1), key(0.1, x=1, y=0.1), key(0.2, x=1, y=1), key(1.6, x=1, y=1)],
                         "translate": [key(0, x=0), key(0.5, x=-0.02), key(1.1, x=0.02), key(1.6, x=0)]}}},
            # Eating: a wide gulp and a squash.
            "play": {"duration": 0.6, "bones": {
                "mouth": {"scale": [key(0, x=1, y=1), key(0.2, x=1.4, y=2.2), key(0.4, x=1.1, y=0.4),
                                    key(0.6, x=1, y=1)]},
                "body": {"scale": [key(0, x=1, y=1), key(0.2, x=0.94, y=1.08), key(0.4, x=1.1, y=0.9),
                                   key(0.6, x=1, y=1)]}}},
            # Full: swollen, pulsing, grinning.
            "full": {"duration": 0.8, "bones": {
                "body": {"scale": [key(0, x=1.12, y=1.1), key(0.4, x=1.18, y=1.15), key(0.8, x=1.12, y=1.1)]},
                "mouth": {"scale": [key(0, x=1.3, y=1.3), key(0.4, x=1.4, y=1.5), key(0.8, x=1.3, y=1.3)]},
                "eyeL": {"translate": [key(0, y=0.02)]}, "eyeR": {"translate": [key(0, y=0.02)]}}},
        },
    }


# ---- Cake -----------------------------------------------------------------------------------------------------

def cake():
    """The 2 × 2 cake drawn from part A's cell: one quarter per part, each worn twice by its own animations.

    Each wear animation sits on its own track and holds its last key, so the four quarters wear independently.
    Part D's first wear is "play08" and its second "play07".
    """
    cell = 0.72
    quarters = {"a": (-cell / 2, cell / 2), "b": (cell / 2, cell / 2), "c": (-cell / 2, -cell / 2),
                "d": (cell / 2, -cell / 2)}
    bones = [{"name": "root"}]
    slots = []
    default = {}
    for q, (x, y) in quarters.items():
        bones.append({"name": q, "parent": "root", "x": round(x, 3), "y": round(y, 3)})
        slots.append({"name": q, "bone": q, "attachment": "intact"})
        default[q] = {name: {"sprite": f"panels/cake_{q}{suffix}", "width": cell, "height": cell}
                      for name, suffix in (("intact", ""), ("worn1", "_2"), ("worn2", "_3"))}
    key = lambda t, **v: dict(time=t, **v)

    def wear(q, attachment):
        return {
            "duration": 0.35,
            "slots": {q: {"attachment": [{"time": 0, "name": attachment}]}},
            "bones": {q: {"scale": [key(0, x=1, y=1), key(0.1, x=0.88, y=0.88), key(0.22, x=1.06, y=1.06),
                                    key(0.35, x=1, y=1)]}},
        }
    animations = {}
    for (q, first, second) in (("a", "play01", "play02"), ("b", "play03", "play04"), ("c", "play05", "play06"),
                               ("d", "play08", "play07")):
        animations[first] = wear(q, "worn1")
        animations[second] = wear(q, "worn2")
    return {"bones": bones, "slots": slots, "skins": {"default": default}, "animations": animations}


# ---- The creatures' parts in their piece templates ------------------------------------------------------------

def skeleton_part(name, skeleton, skin, z=-0.01, extra=None, active=True, transform=None):
    props = {"skeleton": skeleton, "skin": skin, "zOffset": z}
    if extra:
        props.update(extra)
    part = {"name": name, "components": [{"type": "SkeletonRenderer", "properties": props}]}
    if not active:
        part["active"] = False
    if transform:
        part["transform"] = transform
    return part


def sparkles(name, rate, size, life, speed, alpha, loop=True, burst=0, z=-0.02):
    """Small stars round the creature; tinted by code where the colour matters."""
    system = {
        "duration": 1.0, "loop": loop,
        "startLifetime": {"min": life * 0.7, "max": life},
        "startSpeed": {"min": speed * 0.5, "max": speed},
        "startSize": {"min": size * 0.6, "max": size},
        "startRotation": {"min": 0, "max": 360},
        "startColor": [1, 1, 1, alpha],
        "rateOverTime": rate,
        "rotationSpeed": {"min": -90, "max": 90},
        "colorOverLifetime": [{"time": 0.0, "color": [1, 1, 1, 0]}, {"time": 0.2, "color": [1, 1, 1, 1]},
                              {"time": 1.0, "color": [1, 1, 1, 0]}],
        "sizeOverLifetime": [{"time": 0.0, "value": 0.6}, {"time": 1.0, "value": 1.0}],
        "maxParticles": 24,
        "sprite": "fx/star",
        "simulationSpace": "World",
    }
    if burst:
        system["bursts"] = [{"time": 0.0, "count": burst}]
    return {"name": name, "components": [{"type": "ParticleEmitter", "properties": {"system": system, "zOffset": z}}]}


def parts():
    with open(os.path.join(HERE, "specials", "Line_X.json"), encoding="utf-8") as f:
        light = json.load(f)["children"][0]
    shadow_colour = [0.0, 0.0, 0.0, 0.35]
    about = ("Pieces of a creature that its code finds by name. 'children' go under the piece template's 'sprite' "
             "child, so they hide, scale and shake with the piece's picture. The body is a skeleton "
             "(skeletons/<Name>.json); the flat sprite stays hidden under it.")
    return {
        "Butterfly": {"kind": "Butterfly", "about": about, "children": [
            light,
            sparkles("Effect", 24, 0.14, 0.5, 0.2, 0.9),
            skeleton_part("shadow", "ButterFly", "ButterFly", 0.1, {"color": shadow_colour}, active=False,
                          transform={"position": [0, -0.5, 0.1], "scale": [0.5, 0.5, 0.5]}),
            skeleton_part("body", "ButterFly", "ButterFly", extra={"scale": 1.4}),
        ]},
        "JellyBear": {"kind": "JellyBear", "about": about, "children": [
            sparkles("AnimEffect", 0, 0.12, 0.6, 0.5, 0.9, loop=False, burst=5),
            sparkles("Effect", 0, 0.16, 0.5, 0.8, 1.0, loop=False, burst=8),
            skeleton_part("body", "JellyBear", "JellyBear", extra={"scale": 1.25}),
        ]},
        "JellyMon": {"kind": "JellyMon", "about": about, "children": [
            skeleton_part("shadow", "JellyMon", "JellyMon", 0.1, {"color": shadow_colour}, active=False),
            {"name": "actor", "children": [skeleton_part("body", "JellyMon", "JellyMon")]},
            sparkles("TouchEffect", 6, 0.14, 0.8, 0.3, 0.9, z=-0.03),
            {"name": "TutorialEffect", "active": False, "transform": {"position": [0, 0, 0.02]},
             "components": [{"type": "SpriteRenderer",
                             "properties": {"sprite": "fx/glow", "size": [0.95, 0.95],
                                            "color": [1.0, 0.95, 0.6, 0.8]}}]},
        ]},
    }


def main():
    folder = os.path.join(SPRITES, "creatures")
    os.makedirs(folder, exist_ok=True)
    os.makedirs(os.path.join(HERE, "skeletons"), exist_ok=True)
    sprites = {"butterfly_body": butterfly_body(), "bear_face": bear_face(), "jellymon_eye": jellymon_eye(),
               "jellymon_mouth": jellymon_mouth()}
    for kind in ("x", "y", "c"):
        sprites[f"butterfly_mark_{kind}"] = butterfly_mark(kind)
    for c in list(COLOURS) + ["none"]:
        sprites[f"butterfly_wing_{c}"] = butterfly_wing(c)
        sprites[f"bear_head_{c}"] = bear_head(c)
        sprites[f"bear_body_{c}"] = bear_body(c)
        sprites[f"bear_arm_{c}"] = bear_arm(c)
        sprites[f"jellymon_body_{c}"] = jellymon_body(c)
    for name, text in sprites.items():
        with open(os.path.join(folder, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(text)
    for name, doc in (("ButterFly", butterfly()), ("JellyBear", jellybear()), ("JellyMon", jellymon()),
                      ("Cake", cake())):
        with open(os.path.join(HERE, "skeletons", name + ".json"), "w", encoding="utf-8") as f:
            json.dump(doc, f, indent=2)
            f.write("\n")
    for name, doc in parts().items():
        with open(os.path.join(HERE, "specials", name + ".json"), "w", encoding="utf-8") as f:
            json.dump(doc, f, indent=2)
            f.write("\n")
    print(f"wrote {len(sprites)} sprites, 4 skeletons and the creatures' piece parts")


if __name__ == "__main__":
    main()
