#!/usr/bin/env python3
"""Writes the play templates (one JSON file per cell, piece kind and panel type) next to this script.

The files are the sources the game loads; this script keeps their shared parts (sizes, colliders, sprite lists)
in one place. Run it again after changing a value here.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
COLOURS = ["red", "yellow", "green", "blue", "purple", "orange"]
PIECE_SIZE = [0.64, 0.64]
CELL = [0.72, 0.72]


def sprite_child(sprite, size, name="sprite", position=None, extra=None):
    props = {"sprite": sprite, "size": size}
    if extra:
        props.update(extra)
    child = {"name": name, "components": [{"type": "SpriteRenderer", "properties": props}]}
    if position:
        child["transform"] = {"position": position}
    return child


def piece(name, cls, sprites, default, props, children=None):
    p = {"List_KindSprite": sprites}
    p.update(props)
    kids = [sprite_child(default, PIECE_SIZE)]
    if children:
        kids += children
    return {
        "name": name,
        "components": [{"type": cls, "properties": p}, {"type": "Collider", "properties": {"size": CELL}}],
        "children": kids,
    }


def coloured(stem):
    return [f"pieces/{stem}_{c}" for c in COLOURS]


PLAIN = {"Match": True, "Switch": True, "Drop": True, "m_Brust": True}
PIECES = {
    "Normal": ("NormalItem", "normal", {"DestoryScore": 20}),
    "Butterfly": ("ButterFlyItem", "butterfly", {"DestoryScore": 50, "CreateScore": 100}),
    "Line_X": ("LineXItem", "line_x", {"DestoryScore": 50, "CreateScore": 100}),
    "Line_Y": ("LineYItem", "line_y", {"DestoryScore": 50, "CreateScore": 100}),
    "Line_C": ("LineCItem", "line_c", {"DestoryScore": 60, "CreateScore": 150}),
    "Bomb": ("BombItem", "bomb", {"DestoryScore": 60, "CreateScore": 150}),
    "Rainbow": ("RainbowItem", None, {"DestoryScore": 100, "CreateScore": 200, "Match": False}),
    "Donut": ("DonutItem", None, {"DestoryScore": 50, "Match": False, "ArountBrust": True}),
    "Spiral": ("SpiralItem", None, {"DestoryScore": 50, "Match": False, "ArountBrust": True}),
    # Bears count for their goal when they burst: hit by a special or by a match beside them.
    "JellyBear": ("JellyBearItem", "jellybear", {"DestoryScore": 100, "Match": False, "ArountBrust": True,
                                                  "HaveNextItem": True}),
    "TimeBomb": ("TimeBombItem", "timebomb", {"DestoryScore": 50}),
    "Mystery": ("MysteryItem", "mystery", {"DestoryScore": 30, "HaveNextItem": True}),
    "Chameleon": ("ChameleonItem", "chameleon", {"DestoryScore": 30}),
    "JellyMon": ("JellyMon", "jellymon", {"DestoryScore": 50, "HaveNextItem": True, "m_Brust": False}),
    "Ghost": ("GhostItem", "ghost", {"DestoryScore": 50, "Match": False}),
    "Key": ("KeyItem", "key", {"DestoryScore": 50, "Match": False, "ArountBrust": True}),
    "BonusCross": ("BonusCrossItem", None, {"DestoryScore": 200, "Match": False}),
    "BonusBomb": ("BonusBombItem", None, {"DestoryScore": 200, "Match": False}),
}
COLOURLESS_SPRITE = {"Rainbow": "pieces/rainbow", "Donut": "pieces/donut", "Spiral": "pieces/spiral",
                     "BonusCross": "pieces/bonus_cross", "BonusBomb": "pieces/bonus_bomb"}

# Flags of the panel types (cell layers and markers). Unlisted keys keep the component's default (true).
CLOSED = {"ItemExist": False, "ItemDrop": False, "ItemMatch": False, "ItemSwitch": False, "ItemBrust": False,
          "PanelBrust": False, "PanelDestroy": False, "ArountBrust": False, "TogetherMission": False}
BLOCK = {"ItemExist": False, "ItemDrop": False, "ItemMatch": False, "ItemSwitch": False, "ItemBrust": False,
         "PanelBrust": True, "PanelDestroy": True, "ArountBrust": True, "TogetherMission": True}
CAGE = {"ItemDrop": False, "ItemSwitch": False, "ItemBrust": False, "ArountBrust": True}
FLOOR = {"ArountBrust": False}
MARKER = {"PanelBrust": False, "PanelDestroy": False, "ArountBrust": False}


def panel(name, cls, sprites, flags, size=CELL, position=None, collider=False, extra=None):
    props = {"List_Sprite": sprites}
    props.update(flags)
    if extra:
        props.update(extra)
    comps = [{"type": cls, "properties": props}]
    if collider:
        comps.append({"type": "Collider", "properties": {"size": CELL}})
    children = [sprite_child(sprites[0] if sprites else "", size, position=position)] if sprites else []
    return {"name": name, "components": comps, "children": children}


def panels():
    out = {}
    out["Default_Full"] = panel("Default_Full", "DefaultPanel", ["panels/default_full_0", "panels/default_full_1"],
                                MARKER, collider=True)
    out["Default_Empty"] = panel("Default_Empty", "EmptyPanel", ["panels/default_empty"], CLOSED)
    # A wall still belongs to the playfield: a jam trail stops at it, while it jumps over holes.
    out["Fixed_Block"] = panel("Fixed_Block", "FixedPanel", ["panels/fixed_block"], dict(CLOSED, TogetherMission=True))
    out["Creator_Empty"] = panel("Creator_Empty", "CreatorEmptyPanel", ["panels/creator_empty"], CLOSED)
    out["IceCream_Creator"] = panel("IceCream_Creator", "IceCreamCreatorPanel", ["panels/icecream_creator"], CLOSED)
    out["MagicColor"] = panel("MagicColor", "MagicColorPanel", ["panels/magic_color"],
                              {"PanelBrust": False, "PanelDestroy": False, "ArountBrust": False})
    for t, stem in [("Creator_Food", "creator_food"), ("Creator_Sprial", "creator_sprial"),
                    ("Creator_TimeBomb", "creator_timebomb"), ("Creator_Food_Sprial", "creator_food_sprial"),
                    ("Creator_Food_TimeBomb", "creator_food_timebomb"),
                    ("Creator_Sprial_TimeBomb", "creator_sprial_timebomb"), ("Creator_Key", "creator_key"),
                    ("Creator_Key_Food", "creator_key_food"), ("Creator_Key_TimeBomb", "creator_key_timebomb")]:
        p = panel(t, "CreatorPanel", [f"panels/{stem}"], CLOSED)
        p["children"].append(sprite_child("panels/creator_handle", [0.3, 0.3], name="sr_handle", position=[0, 0.2, -0.01]))
        out[t] = p
    out["Warp_In"] = panel("Warp_In", "WarpInPanel", ["panels/warp_in"], MARKER)
    out["Warp_Out"] = panel("Warp_Out", "WarpOutPanel", ["panels/warp_out"], MARKER)
    out["FoodArrive"] = panel("FoodArrive", "FoodArvPanel", ["panels/food_arrive"], MARKER)
    out["JellyBearStart"] = panel("JellyBearStart", "JellyBearStartPanel", ["panels/jellybear_start"], MARKER)
    out["ConveyerBelt"] = panel("ConveyerBelt", "ConveyerBeltPanel",
                                ["panels/conveyer_belt_straight", "panels/conveyer_belt_corner"], MARKER)
    out["Lolly_Cage"] = panel("Lolly_Cage", "LollyCagePanel", ["panels/lolly_cage_1"], CAGE)
    out["Ice_Cage"] = panel("Ice_Cage", "IceCagePanel", ["panels/ice_cage_1", "panels/ice_cage_2"], CAGE)
    out["Bottle_Cage"] = panel("Bottle_Cage", "BottleCagePanel", ["panels/bottle_cage_1"],
                               dict(CAGE, ItemMatch=False, PanelBrust=False, ArountBrust=False))
    out["Bread_Block"] = panel("Bread_Block", "BreadPanel", [f"panels/bread_block_{d}" for d in range(1, 6)], BLOCK)
    out["IceCream_Block"] = panel("IceCream_Block", "IceCreamPanel", ["panels/icecream_block_1"], BLOCK)
    out["Cracker"] = panel("Cracker", "CrackerPanel", [f"panels/cracker_{d}" for d in range(1, 7)], BLOCK)
    out["S_Tree"] = panel("S_Tree", "S_TreePanel", ["panels/s_tree_1"], BLOCK)
    out["Ring"] = panel("Ring", "RingPanel", [f"panels/ring_{d}" for d in range(1, 7)],
                        {"PanelBrust": False, "ArountBrust": False})
    out["Jam"] = panel("Jam", "JamPanel", ["panels/jam_1"], {"PanelBrust": False, "PanelDestroy": False,
                                                               "ArountBrust": False})
    out["Wafer_floor"] = panel("Wafer_floor", "WaferPanel", ["panels/wafer_floor_1", "panels/wafer_floor_2"], FLOOR)
    for t, stem in [("Cake_A", "cake_a"), ("Cake_B", "cake_b"), ("Cake_C", "cake_c"), ("Cake_D", "cake_d")]:
        out[t] = panel(t, "CakePanel", [f"panels/{stem}"], BLOCK)
    out["JewelTree_A"] = panel("JewelTree_A", "JewelTreePanel", ["panels/jeweltree_a"], BLOCK, size=[1.44, 1.44],
                               position=[0.36, -0.36, 0])
    out["Stele_Hide"] = panel("Stele_Hide", "SteleHidePanel", ["panels/stele_hide_1"], FLOOR)
    out["Stele"] = panel("Stele", "StelePanel", ["panels/stele_1"], FLOOR)
    return out


def main():
    for folder in ("board", "pieces", "panels"):
        os.makedirs(os.path.join(HERE, folder), exist_ok=True)

    def write(folder, name, doc):
        with open(os.path.join(HERE, folder, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(doc, f, indent=2)
            f.write("\n")

    arrows = ["board/arrow_u", "board/arrow_d", "board/arrow_l", "board/arrow_r"]
    write("board", "Board", {
        "name": "Board",
        "components": [{"type": "Board"}],
        "children": [{
            "name": "gravity",
            "components": [{"type": "GravityDisplayer", "properties": {"m_dropDirections": arrows}}],
            "children": [sprite_child("board/arrow_u", [0.5, 0.5], name="arrow",
                                      extra={"color": [1.0, 1.0, 1.0, 0.0]})],
        }],
    })
    for kind, (cls, stem, props) in PIECES.items():
        flags = dict(PLAIN)
        flags.update(props)
        sprites = coloured(stem) if stem else []
        if kind == "Chameleon":
            sprites += [f"pieces/chameleon_{c}_change" for c in COLOURS]  # index colour + 5 while changing
        default = f"pieces/{stem}" if stem else COLOURLESS_SPRITE[kind]
        doc = piece(kind, cls, sprites, default, flags)
        if kind == "TimeBomb":
            # The count on the dial, two digits in front of the picture (they pulse with it).
            doc["children"][0]["children"] = [
                sprite_child("pieces/num_1", [0.09, 0.18], "tens", [-0.05, -0.02, -0.01]),
                sprite_child("pieces/num_5", [0.09, 0.18], "ones", [0.05, -0.02, -0.01]),
            ]
        write("pieces", kind, doc)
    for i in range(1, 7):
        kind = f"Misson_Food{i}"
        flags = dict(PLAIN, DestoryScore=100, Match=False, m_Brust=False, HaveNextItem=True)
        write("pieces", kind, piece(kind, "FoodItem", [], f"pieces/food_{i}", flags))
    for name, doc in panels().items():
        write("panels", name, doc)


if __name__ == "__main__":
    main()
