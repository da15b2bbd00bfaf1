#!/usr/bin/env python3
"""Writes resources/scenes/MainScene 1.json, the kitchen, from one place of measures.

Edit the measures here, never the JSON by hand, then from the repository root:

    python3 tools/kitchen_layout/make_kitchen_layout.py "resources/scenes/MainScene 1.json" \
        resources/menus/OptionsPanel.json tests/kitchen/cat/CatLayoutSnippet.json

Layout documents cannot include a prefab, so the kitchen's options panel is a copy of
resources/menus/OptionsPanel.json and the cat's objects come from the cat tests' snippet: run this
again when either changes. The test "kitchen_layout.up_to_date" fails while the committed layout
differs from what this writes.

World units: 1x art at 50 px per unit. The floor's top edge is at y = FLOOR; worktops are 4 units
high (their top at y = TOP). The camera starts at x = 0 (the left-most focus point) and its view is
40 units wide at 16:9 and at 4:3.
"""
import json
import sys

FLOOR = -7.0
TOP = FLOOR + 4.0  # worktop surface
SECTION = 6.4      # one worktop section (counter_top.svg is 320 px)
PX = 50.0


def px(v):
    return v / PX


def T(pos, scale=None, rot=None):
    t = {"position": [round(c, 4) for c in pos]}
    if scale is not None:
        t["scale"] = scale
    if rot is not None:
        t["rotation"] = rot
    return t


def obj(name, pos=(0, 0, 0), comps=None, children=None, scale=None, active=None, layer=None, tag=None, rot=None):
    o = {"name": name, "transform": T(list(pos) if len(pos) == 3 else [pos[0], pos[1], 0], scale, rot)}
    if active is not None:
        o["active"] = active
    if layer is not None:
        o["layer"] = layer
    if tag is not None:
        o["tag"] = tag
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def comp(type_, fields=None, enabled=None):
    c = {"type": type_}
    if fields:
        c["fields"] = fields
    if enabled is not None:
        c["enabled"] = enabled
    return c


def sprite(path, layer="Kitchen", order=0, color=None, mask=None, enabled=None):
    f = {"sprite": path, "sortingLayerName": layer, "sortingOrder": order}
    if color:
        f["color"] = color
    if mask:
        f["maskInteraction"] = mask
    return comp("SpriteRenderer", f, enabled)


def box(w, h, ox=0.0, oy=0.0):
    f = {"size": [round(w, 3), round(h, 3)]}
    if ox or oy:
        f["offset"] = [round(ox, 3), round(oy, 3)]
    return comp("BoxCollider2D", f)


def marker(name, pos, scale=None, rot=None):
    return obj(name, pos, scale=scale, rot=rot)


def bar(name, path, y):
    """A VisualTimer: a track and a fill that grows along x from the middle."""
    return obj(name, (0, y, -0.5), [comp("VisualTimer", {"fillboxForeground": path + "/Fill"}),
                                    sprite("art/kitchen/progress_back", "Food", 8)],
               [obj("Fill", (0, 0, -0.01), [sprite("art/kitchen/progress_fill", "Food", 9)])])


# ---------------------------------------------------------------- the kitchen's places (x centres)
FRIDGE_X = -13.0
BREAD_X = -6.8
CT_X = [BREAD_X + SECTION * (i + 1) for i in range(5)]  # CounterTop 1..5: -0.4 .. 25.2
SINK_ART_X = CT_X[-1] + SECTION                         # 31.6
CT6_X = SINK_ART_X + SECTION                            # 38.0 (drying rack above)
STOVE_X = CT6_X + SECTION                               # 44.4
CT7_X = STOVE_X + SECTION                               # 50.8 (the plate)
TRASH_X = CT7_X + SECTION / 2 + 2.2                     # 56.2
RIGHT_WALL = TRASH_X + 4.0

# Camera x of each station's focus point (the view is 40 units wide).
FOCUS = {"Fridge": 0.0, "Worktop": 13.0, "Sink": 29.0, "Stove": 42.0}

COUNTER_Y = FLOOR + 2.0          # centre of a 4-unit worktop section
STATION_ART_Y = FLOOR + px(340) / 2  # sink and stove art (340 px high) standing on the floor

LOC = {"FRIDGE": 2, "DRYING_RACK": 3, "SINK": 4, "STOVE_TOP": 22, "TRASH_BIN": 24}


def counter_location(n):
    return 4 + n


def focus_child(station_x, focus):
    return obj("FocusPoint", (FOCUS[focus] - station_x, 0, 0), [comp("FocusPoint")])


def counter_section(name, x, n, type_="CounterTop", extra=None, children=None, left=None, right=None, focus=None):
    path = name
    fields = {"position": counter_location(n), "cleanOverTime": path,
              "dirtPositions": [path + "/Dirt %d" % i for i in (1, 2, 3)]}
    if left:
        fields["leftNeighbour"] = left
    if right:
        fields["rightNeighbour"] = right
    if extra:
        fields.update(extra)
    kids = [
        # Dirt lies on the worktop in front of whatever stands there (the basket, a board, the cat).
        obj("Dirt %d" % i, (dx, 2.05, -0.05), [sprite("art/sink/dirt", "Food", 3, enabled=False)])
        for i, dx in ((1, -1.8), (2, 0.2), (3, 1.9))
    ]
    kids.append(obj("Spray Mist", (0, 2.9, -0.2), [sprite("art/kitchen/spray_mist", "Food", 6, color="ffffff00"),
                                                   comp("Animator", {"controller": "animation/counter/Spray"})]))
    kids.append(bar("Clean Progress", path + "/Clean Progress", 5.6))
    if focus:
        kids.append(focus_child(x, focus))
    kids += children or []
    return obj(name, (x, COUNTER_Y, 0), [
        sprite("art/kitchen/counter_top", "Kitchen", 0),
        box(SECTION, 4.0),
        comp(type_, fields),
        comp("CleanOverTime", {"timer": path + "/Clean Progress", "animator": path + "/Spray Mist"}),
    ], kids)


def grip(scale=1):
    return marker("Grip", (0, 0, 0), scale=[scale, scale, 1])


# ---------------------------------------------------------------- food templates (kept inactive)
def food_templates():
    def veg(cls, art, w, h, cut_art, cut_w, cut_h, extra=None):
        f = {"cutOverTime": "Ingredient Templates/%s Template" % cls, "cutSprite": "art/food/%s" % cut_art,
             "transformPositionInHand": "Ingredient Templates/%s Template/Grip" % cls}
        if extra:
            f.update(extra)
        comps = [sprite("art/food/%s" % art, "Food", 1), box(px(w), px(h)), comp(cls, f),
                 comp("CutOverTime", {"timer": "Ingredient Templates/%s Template/Cut Progress" % cls})]
        return obj(cls + " Template", (0, 0, 0), comps, [grip(), bar("Cut Progress", "Ingredient Templates/%s Template/Cut Progress" % cls, 1.9)])

    chicken = obj("Chicken Template", (0, 0, 0), [
        sprite("art/food/chicken_raw", "Food", 1), box(px(135), px(98)),
        comp("Chicken", {
            "cutSprite": "art/food/chicken_cut", "cutRawChicken": "Ingredient Templates/Chicken Template/Cut Pieces",
            "rawMeat": "Ingredient Templates/Chicken Template/Cut Pieces/Meat",
            "dots": "Ingredient Templates/Chicken Template/Cut Pieces/Dots",
            "stripes": "Ingredient Templates/Chicken Template/Cut Pieces/Stripes",
            "dotsStripesSpriteList": ["Ingredient Templates/Chicken Template/Cut Pieces/Dots",
                                      "Ingredient Templates/Chicken Template/Cut Pieces/Stripes"],
            "cutMeatBoneSpritesList": ["Ingredient Templates/Chicken Template/Cut Pieces/Meat"],
            "friedSprite": "art/food/chicken_cooked",
            "cutOverTime": "Ingredient Templates/Chicken Template",
            "transformPositionInHand": "Ingredient Templates/Chicken Template/Grip",
            "boxCollider2D": "Ingredient Templates/Chicken Template"}),
        comp("CutOverTime", {"timer": "Ingredient Templates/Chicken Template/Cut Progress"}),
    ], [
        grip(),
        obj("Cut Pieces", (0, 0, 0), None, [
            obj("Meat", (0, 0, 0), [sprite("art/food/chicken_cut", "Food", 1)]),
            obj("Dots", (0, 0, -0.01), [sprite("art/food/chicken_dots", "Food", 2)]),
            obj("Stripes", (0, 0, -0.02), [sprite("art/food/chicken_stripes", "Food", 2, color="ffffff00")]),
        ], active=False),
        bar("Cut Progress", "Ingredient Templates/Chicken Template/Cut Progress", 1.9),
    ])
    bread = obj("Bread Template", (0, 0, 0), [
        sprite("art/food/bread", "Food", 0), box(px(110), px(100)),
        comp("Bread", {"cutBreadSprite": "art/food/bread_cut", "droppedBreadSprite": "art/food/bread_dropped",
                       "droppedCutBreadSprite": "art/food/bread_cut_dropped",
                       "cutOverTime": "Ingredient Templates/Bread Template",
                       "boxCollider2D": "Ingredient Templates/Bread Template",
                       "animator": "Ingredient Templates/Bread Template",
                       "transformPositionInHand": "Ingredient Templates/Bread Template/Grip"}),
        comp("CutOverTime", {"timer": "Ingredient Templates/Bread Template/Cut Progress"}),
        comp("Animator", {"controller": "animation/bread/Bread"}, enabled=False),
    ], [grip(), bar("Cut Progress", "Ingredient Templates/Bread Template/Cut Progress", 1.7)])
    templates = [
        chicken,
        veg("Lettuce", "lettuce", 140, 120, "lettuce_cut", 140, 90),
        veg("Tomato", "tomato", 100, 92, "tomato_cut", 120, 70),
        veg("Avocado", "avocado", 90, 120, "avocado_cut", 180, 120),
        veg("Melon", "melon", 180, 150, "melon_cut", 250, 110,
            {"cutTransformPositionInHand": "Ingredient Templates/Melon Template/Grip"}),
        veg("Broccoli", "broccoli", 120, 130, "broccoli_cut", 170, 80,
            {"boxCollider2D": "Ingredient Templates/Broccoli Template"}),
        bread,
    ]
    return obj("Ingredient Templates", (0, -60, 0), None, templates, active=False)


# ---------------------------------------------------------------- stations
def fridge():
    p = "Fridge"
    # Shelf slots in the fridge's inside (fridge_inside.svg: centre (150, 220) px); food stands
    # on the shelves at 0.6 of its size.
    def slot(name, x_px, bottom_px, h_px, s=0.6):
        return marker(name, (px(x_px - 150), px(220 - bottom_px) + px(h_px) * s / 2, -0.1), scale=[s, s, 1])
    return obj(p, (FRIDGE_X, FLOOR + px(440) / 2, 0), [
        sprite("art/kitchen/fridge_inside", "Kitchen", 0),
        box(px(280), px(418)),
        comp("Fridge", {"position": LOC["FRIDGE"], "doorAnim": p + "/Door",
                        "chickenPosition": p + "/Chicken Shelf", "lettucePosition": p + "/Lettuce Shelf",
                        "avocadoPosition": p + "/Avocado Shelf", "melonTransform": p + "/Melon Shelf",
                        "tomatoTransform": p + "/Tomato Shelf", "brocoliTransform": p + "/Broccoli Shelf"}),
    ], [
        obj("Door", (0, 0, -0.5), [sprite("art/kitchen/fridge", "Food", 2),
                                    comp("Animator", {"controller": "animation/fridge/Fridge"})]),
        slot("Chicken Shelf", 150, 232, 130),
        slot("Lettuce Shelf", 100, 318, 120),
        slot("Tomato Shelf", 205, 318, 92),
        slot("Avocado Shelf", 100, 372, 120),
        slot("Broccoli Shelf", 205, 372, 130),
        slot("Melon Shelf", 150, 92, 150, 0.45),
        focus_child(FRIDGE_X, "Fridge"),
    ])


def bread_counter():
    p = "CountertopWithBread"
    return counter_section(p, BREAD_X, 8, "CountertopWithBread",
                           {"breadPos1": p + "/Bread Place 1", "breadPos2": p + "/Bread Place 2"},
                           [obj("Bread Basket", (0.3, 2.0 + px(90) / 2 - 0.1, -0.3),
                                [sprite("art/kitchen/bread_basket", "Food", 2)]),
                            marker("Bread Place 1", (-0.6, 2.0 + 1.0, -0.1)),
                            marker("Bread Place 2", (1.2, 2.0 + 1.0, -0.2))],
                           right="CounterTop 1")


def worktop():
    sections = []
    for i, x in enumerate(CT_X):
        n = i + 1
        name = "CounterTop %d" % n
        kids = []
        if n == 2:
            kids.append(obj("CuttingBoard", (0.2, 2.0 + px(60) / 2 - 0.05, -0.1), [
                sprite("art/kitchen/cutting_board", "Food", 0), box(px(240), px(60) + 0.3, 0, 0.1),
                comp("CuttingBoard", {"position": counter_location(2),
                                      "transformPositionInHand": name + "/CuttingBoard/Grip"}),
            ], [grip()]))
        if n == 3:
            kids.append(obj("Knife", (0.0, 2.0 + px(44) / 2, -0.1), [
                sprite("art/kitchen/knife", "Food", 0), box(px(200), px(44) + 0.4),
                comp("Knife", {"position": counter_location(3), "transformPositionInHand": name + "/Knife/Grip"}),
            ], [marker("Grip", (-0.9, 0, 0))]))
        if n == 5:
            kids.append(obj("Brush", (-1.6, 2.0 + px(60) / 2, -0.1), [
                sprite("art/sink/brush", "Food", 0), box(px(160), px(60) + 0.3),
                comp("Brush", {"position": counter_location(5), "transformPositionInHand": name + "/Brush/Grip"}),
            ], [grip()]))
            kids.append(obj("CleaningSpray", (1.0, 2.0 + px(160) / 2, -0.1), [
                sprite("art/sink/spray", "Food", 0), box(px(90), px(160)),
                comp("CleaningSpray", {"position": counter_location(5),
                                       "transformPositionInHand": name + "/CleaningSpray/Grip"}),
            ], [grip()]))
        sections.append(counter_section(
            name, x, n, children=kids,
            left=("CounterTop %d" % (n - 1)) if n > 1 else "CountertopWithBread",
            right=("CounterTop %d" % (n + 1)) if n < 5 else None,
            focus="Worktop" if n == 3 else None))
    return sections


def sink_button(cls, name, x, y, icon, extra):
    p = name
    fields = {"backgroundRenderer": p, "iconSpriteRenderer": p + "/Icon"}
    fields.update(extra)
    return obj(name, (x, y, -1.0), [sprite("art/kitchen/button_disc", "Food", 6), box(px(110), px(110)), comp(cls, fields)],
               [obj("Icon", (0, 0, -0.01), [sprite(icon, "Food", 7)])])


def sink_and_rack():
    # The Sink object stands under the spout (where the hand is washed); its art is offset.
    art_dx = px(160 - 100)                  # spout at 100 px of 320
    art_y = STATION_ART_Y
    sink_x = SINK_ART_X - art_dx
    sink_y = TOP + 0.2
    p = "Sink"
    ax, ay = art_dx, art_y - sink_y          # art centre relative to the Sink object
    basin_y = ay + px(170 - 157)             # basin centre (157 px from the top of 340)
    objs = []
    sink = obj(p, (sink_x, sink_y, 0), [
        box(px(230), 1.6, ax, basin_y + 0.1),
        comp("Sink", {"position": LOC["SINK"],
                      "cuttingBoardPositionTransform": p + "/Board Slot", "knifePositionTransform": p + "/Knife Slot",
                      "platePositionTransform": p + "/Plate Slot", "panPositionTransform": p + "/Pan Slot",
                      "bubblesInSink": [p + "/Bubbles/Bubble %d" % i for i in range(1, 6)],
                      "waterList": [p + "/Water"], "waterStream": p + "/Water Stream",
                      "liquidSoap": p + "/Detergent In Sink",
                      "fillSinkWithWaterButton": "FillSinkButton", "washHandButton": "WashHandsButton",
                      "washFoodButton": "WashFoodButton", "dryingRack": "DryingRack",
                      "tapAndStreamObject": p + "/Running Tap", "timer": p + "/Wash Progress",
                      "bubbleAnimator": p + "/Bubbles"}),
    ], [
        obj("Sink Art", (ax, ay, 0), [sprite("art/kitchen/sink", "Kitchen", 0)]),
        obj("Basin Mask", (ax, basin_y - 0.1, 0), [comp("SpriteMask", {"sprite": "art/kitchen/sink_basin_mask"})]),
        obj("Water", (ax, basin_y, -0.05), [sprite("art/sink/water", "Food", 4, mask="VisibleInsideMask"), comp("Water")]),
        obj("Bubbles", (ax, basin_y + 0.15, -0.1), [comp("Animator", {"controller": "animation/sink/Bubbles"})],
            [obj("Bubble %d" % (i + 1), (dx, 0, -0.01 * i), [sprite("art/sink/bubble", "Food", 5, color="ffffff00"),
                                                              comp("Bubble", {"spriteRenderer": "Sink/Bubbles/Bubble %d" % (i + 1)})],
                 scale=[0, 0, 1])
             for i, dx in enumerate((-1.6, -0.8, 0.0, 0.8, 1.6))]),
        obj("Water Stream", (0, -0.5, -0.05), [sprite("art/sink/water_stream", "Food", 5)], scale=[1, 0.5, 1]),
        obj("Running Tap", (0, -0.5, -0.06), [sprite("art/sink/water_stream", "Food", 5)], scale=[1, 0.5, 1]),
        obj("Detergent In Sink", (ax, basin_y + 0.1, -0.07), [sprite("art/sink/liquid_soap", "Food", 3)]),
        marker("Knife Slot", (ax - 0.4, basin_y + 0.55, -0.2), rot=0),
        marker("Board Slot", (ax + 0.3, basin_y + 0.65, -0.15)),
        marker("Plate Slot", (ax + 0.5, basin_y + 0.45, -0.25)),
        marker("Pan Slot", (ax + 0.3, basin_y + 0.6, -0.3)),
        bar("Wash Progress", p + "/Wash Progress", 5.4),
        focus_child(sink_x, "Sink"),
    ])
    objs.append(sink)
    btn_y = TOP + 4.3
    objs.append(sink_button("FillSinkButton", "FillSinkButton", SINK_ART_X - 2.6, btn_y,
                            "art/sink/icons/running_water",
                            {"runningWaterSprite": "art/sink/icons/running_water",
                             "emptyWaterSprite": "art/sink/icons/empty_water"}))
    objs.append(sink_button("WashHandsButton", "WashHandsButton", SINK_ART_X, btn_y, "art/sink/icons/wash_hand",
                            {"washHandSprite": "art/sink/icons/wash_hand",
                             "washHandWithSoapSprite": "art/sink/icons/wash_hand_soap", "hand": "Main Camera/Hand Rest/Hand"}))
    objs.append(sink_button("WashFoodButton", "WashFoodButton", SINK_ART_X + 2.6, btn_y, "art/sink/icons/wash_chicken",
                            {"washChickenSprite": "art/sink/icons/wash_chicken",
                             "washLettuceSprite": "art/sink/icons/wash_lettuce",
                             "washBreadSprite": "art/sink/icons/wash_bread",
                             "washMelonSprite": "art/sink/icons/wash_melon",
                             "washAvocadoSprite": "art/sink/icons/wash_avocado",
                             "washTomatoSprite": "art/sink/icons/wash_tomato",
                             "washBrocoliSprite": "art/sink/icons/wash_brocoli"}))
    # Soap for the hands on the sink's left rim, detergent for the dishes on its right rim.
    objs.append(obj("HandSoapBottle", (SINK_ART_X - px(160) + 0.75, TOP + px(140) / 2 - 0.05, -0.2),
                    [sprite("art/sink/hand_soap", "Food", 0), box(px(80), px(140)),
                     comp("HandSoapBottle", {"position": LOC["SINK"]})]))
    objs.append(obj("LiquidSoap", (SINK_ART_X + px(160) - 0.75, TOP + px(150) / 2 - 0.05, -0.2),
                    [sprite("art/sink/detergent", "Food", 0), box(px(70), px(150)),
                     comp("LiquidSoap", {"position": LOC["SINK"], "sink": "Sink"})]))
    # The drying rack hangs on the wall over the next worktop section.
    rp = "DryingRack"
    objs.append(obj(rp, (CT6_X, TOP + 4.2, 0), [
        sprite("art/sink/drying_rack", "Kitchen", 1), box(px(300), px(140)),
        comp("DryingRack", {"position": LOC["DRYING_RACK"], "cuttingBoardOnRack": rp + "/Board On Rack",
                            "knifeOnRack": rp + "/Knife On Rack", "panOnRack": rp + "/Pan On Rack",
                            "plateOnRack": rp + "/Plate On Rack"}),
    ], [
        marker("Board On Rack", (-1.4, 0.9, -0.1), rot=90, scale=[0.8, 0.8, 1]),
        marker("Plate On Rack", (0.2, 0.9, -0.2), rot=90, scale=[0.8, 0.8, 1]),
        marker("Knife On Rack", (1.3, 1.0, -0.3), rot=90, scale=[0.8, 0.8, 1]),
        marker("Pan On Rack", (0.3, 1.8, -0.4), scale=[0.8, 0.8, 1]),
    ]))
    return objs


def stove_and_plate():
    objs = []
    sp = "Stove"
    stove_y = STATION_ART_Y
    top_local = TOP - stove_y
    pan_x = -px(160 - 98) + px(140 - 96)  # pan body over the left hob
    objs.append(obj(sp, (STOVE_X, stove_y, 0), [
        sprite("art/kitchen/stove", "Kitchen", 0),
        box(px(300), px(270), 0, -px(35)),
        comp("Stove", {"position": LOC["STOVE_TOP"], "inductionObject": sp + "/Hob Glow"}),
    ], [
        obj("Hob Glow", (0, top_local - px(10), -0.05), [sprite("art/kitchen/stove_hob_glow", "Kitchen", 1)], active=False),
        obj("Pan", (pan_x, top_local + px(64) / 2 - 0.15, -0.2), [
            sprite("art/kitchen/pan", "Food", 0), box(px(280), px(64) + 0.4),
            comp("Pan", {"position": LOC["STOVE_TOP"], "meatTransform": sp + "/Pan/Meat Place",
                         "transformPositionInHand": sp + "/Pan/Grip"}),
        ], [marker("Meat Place", (-px(44), 0.55, -0.1)), marker("Grip", (2.4, 0, 0))]),
        focus_child(STOVE_X, "Stove"),
    ]))
    tp = "Thermometer"
    th_y = TOP + 4.8
    window_y = px(120 - 44)  # the display window's centre above the art's centre
    objs.append(obj(tp, (STOVE_X + px(160) + 1.4, th_y, 0), [
        sprite("art/kitchen/thermometer", "Food", 3), box(px(100) + 0.4, px(240)),
        comp("Thermometer", {"stove": "Stove", "meatNeedle": tp + "/Needle", "idleNeedleWire": tp + "/Idle Wire",
                             "wireLineRenderer": tp + "/Wire", "needleTopAttatchment": tp + "/Needle/Top",
                             "thermometerWireAttatchmentPosition": tp + "/Wire Start",
                             "temperature": tp + "/Display/Text", "needleInFryableOffSet": [0.3, 0.6, -0.1]}),
    ], [
        # The idle needle hangs on the wall beside the thermometer, its wire looping to it.
        obj("Needle", (-3.0, 0, -0.1), [sprite("art/kitchen/thermometer_needle", "Food", 4)], [marker("Top", (0, 1.1, 0))]),
        obj("Idle Wire", (-1.6, -1.5, -0.05), [sprite("art/kitchen/thermometer_wire", "Food", 3)]),
        obj("Wire", (0, 0, -0.05), [comp("LineRenderer", {"positions": [[0, 0, 0], [0, 0, 0]], "startWidth": 0.15,
                                                          "endWidth": 0.15, "startColor": "0b3d44", "endColor": "0b3d44",
                                                          "useWorldSpace": True, "sortingLayerName": "Food",
                                                          "sortingOrder": 4}, enabled=False)]),
        marker("Wire Start", (0, -0.6, 0)),
        obj("Display", (0, window_y, -0.2), [
            comp("RectTransform", {"sizeDelta": [150, 100]}),
            comp("Canvas", {"renderMode": "WorldSpace", "sortingLayerName": "Food", "sortingOrder": 5}),
        ], [obj("Text", (0, 0, 0), [
            comp("RectTransform", {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}),
            comp("Text", {"text": "21", "font": "fonts/DejaVuSans", "fontSize": 70, "color": "0b3d44",
                          "alignment": "MiddleCenter", "fontStyle": "Bold", "raycastTarget": False})])],
            scale=[0.01, 0.01, 1]),
    ]))
    pp = "CounterTop 7/Plate"
    plate = obj("Plate", (0, 2.0 + px(60) / 2 - 0.05, -0.1), [
        sprite("art/kitchen/plate", "Food", 0), box(px(220) + 0.6, 2.6, 0, -0.5),
        comp("Plate", {"position": counter_location(7), "serveFoodButton": "Kitchen Canvas/ServeFoodButton",
                       "finishButton": "Kitchen Canvas/LeaveKitchenButton",
                       "meatTransform": pp + "/Meat Place", "vegetableTransform": pp + "/Vegetable Place",
                       "breadTransform": pp + "/Bread Place", "transformPositionInHand": pp + "/Grip"}),
    ], [marker("Meat Place", (-1.0, 0.75, -0.1)), marker("Vegetable Place", (1.1, 0.7, -0.1)),
        marker("Bread Place", (0.1, 1.1, -0.05)), grip()])
    objs.append(counter_section("CounterTop 6", CT6_X, 6))
    objs.append(counter_section("CounterTop 7", CT7_X, 7, children=[plate]))
    cp = "TrashCan"
    objs.append(obj(cp, (TRASH_X, FLOOR + px(190) / 2, 0), [
        sprite("art/kitchen/trash_can", "Kitchen", 0), box(px(150), px(190)),
        comp("TrashCan", {"position": LOC["TRASH_BIN"], "trashpileTransform": cp + "/Pile",
                          "trashBreadButton": "TrashBreadButton"}),
    ], [marker("Pile", (0, 1.2, -0.1))]))
    objs.append(obj("TrashBreadButton", (TRASH_X, FLOOR + px(190) + 1.6, -1.0), [
        sprite("art/kitchen/button_disc", "Food", 6), box(px(110), px(110)),
        comp("TrashBreadButton", {"backgroundRenderer": "TrashBreadButton", "iconSpriteRenderer": "TrashBreadButton/Icon",
                                  "icon": "art/kitchen/trash_bread_icon"})],
        [obj("Icon", (0, 0, -0.01), [sprite("art/kitchen/trash_bread_icon", "Food", 7)])]))
    return objs


def walls():
    left = -24.0
    kids = []
    x = left
    i = 0
    while x < RIGHT_WALL:
        kids.append(obj("Floor %d" % (i + 1), (x + SECTION / 2, FLOOR - px(400) / 2, 5), [sprite("art/kitchen/floor", "Background", 0)]))
        kids.append(obj("Tiles %d" % (i + 1), (x + SECTION / 2, TOP + 2.0, 5), [sprite("art/kitchen/wall_tiles", "Background", 0)]))
        kids.append(obj("Ceiling %d" % (i + 1), (x + SECTION / 2, 13.0 + px(120) / 2, 5), [sprite("art/kitchen/ceiling", "Background", 0)]))
        x += SECTION
        i += 1
    for n, cx in enumerate((CT_X[0], CT_X[4], CT6_X, CT7_X)):
        kids.append(obj("Wall Cupboard %d" % (n + 1), (cx, TOP + 8.3, 4), [sprite("art/kitchen/wall_cabinet", "Background", 1)]))
    kids.append(obj("Window", (CT_X[2] + 0.3, TOP + 8.5, 4), [sprite("art/kitchen/window", "Background", 1)]))
    return obj("Kitchen Walls", (0, 0, 0), None, kids)


def hand_rig():
    # The hand rests at the bottom right of the view and moves with the camera.
    r = "Main Camera/Hand Rest"
    return obj("Hand Rest", (12.5, -8.6, 10), None, [
        obj("Arm", (1.6, -2.0, 0), [comp("LineRenderer", {
            "positions": [[0, 0, 1], [2.0, -2.5, 1], [3.0, -5.0, 1]], "startWidth": 1.4, "endWidth": 1.4,
            "startColor": "05717d", "endColor": "05717d", "useWorldSpace": False,
            "sortingLayerName": "Hand", "sortingOrder": 0})]),
        obj("Elbow", (3.0, -7.0, 0)),
        obj("Cuff", (0, -1.4, -0.1), [sprite("art/kitchen/sleeve_cuff", "Hand", 1)]),
        obj("Hand", (0, 0, -0.2), [
            sprite("art/hand/hand_open", "Hand", 2),
            comp("Animator", {"controller": "animation/hand/Hand"}, enabled=False),
            comp("Hand", {"armLineRenderer": r + "/Arm", "elbowTransform": r + "/Elbow",
                          "wristTransfrom": r + "/Hand/Wrist", "cuffTransform": r + "/Cuff",
                          "mainCamera": "Main Camera", "handSpriteRenderer": r + "/Hand",
                          "openHandSprite": "art/hand/hand_open", "closeHandSprite": "art/hand/hand_closed",
                          "soapyOpenHandSprite": "art/hand/hand_open_soapy",
                          "soapyClosedHandSprite": "art/hand/hand_closed_soapy",
                          "handAnimator": r + "/Hand", "parentTransform": r}),
        ], [marker("Wrist", (0, -1.3, 0))]),
    ])


def camera():
    return obj("Main Camera", (0, 0, -10), [
        comp("Camera", {"orthographicSize": 11.24, "backgroundColor": "d0fef6"}),
        comp("GameCamera", {"FocusPoint": "Fridge/FocusPoint", "armLine": "Main Camera/Hand Rest/Arm"}),
    ], [hand_rig()], tag="MainCamera")


# ---------------------------------------------------------------- the in-game canvas
def rect(anchor_min, anchor_max, pos, size, pivot=None):
    f = {"anchorMin": anchor_min, "anchorMax": anchor_max, "anchoredPosition": pos, "sizeDelta": size}
    if pivot:
        f["pivot"] = pivot
    return comp("RectTransform", f)


def image(color="ffffff", sprite_path=None, raycast=False, extra=None):
    f = {"color": color, "raycastTarget": raycast}
    if sprite_path:
        f["sprite"] = sprite_path
    if extra:
        f.update(extra)
    return comp("Image", f)


def text(t, size, color="0b3d44", bold=True, align="MiddleCenter", min_size=None):
    """min_size: shrink the text from `size` down to this until it fits its box (best fit)."""
    f = {"text": t, "font": "fonts/DejaVuSans", "fontSize": size, "color": color, "alignment": align,
         "raycastTarget": False}
    if bold:
        f["fontStyle"] = "Bold"
    if min_size is not None:
        f.update({"resizeTextForBestFit": True, "resizeTextMinSize": min_size, "resizeTextMaxSize": size})
    return comp("Text", f)


def ui(name, comps, children=None, active=None):
    o = {"name": name, "layer": "UI", "components": comps}
    if children:
        o["children"] = children
    if active is not None:
        o["active"] = active
    return o


def canvas():
    c = "Kitchen Canvas"
    g = c + "/In-game GUI"
    # The digits panel rests behind the face (drawn first, small enough to hide behind the round
    # face) and slides out beside it when the clock is tapped.
    clock = ui("GameTimer", [
        rect([0, 1], [0, 1], [84, -84], [120, 120]),
        image("ffffff00", None, True),
        comp("Button"),
        comp("GameTimer", {"overTimeSeconds": 0, "TimerImage": g + "/GameTimer/Fill",
                           "BackGroundImage": g + "/GameTimer/Face", "numberTimerRect": g + "/GameTimer/Digits",
                           "numberTimeText": g + "/GameTimer/Digits/Text", "timerButton": g + "/GameTimer"}),
    ], [
        ui("Digits", [rect([0.5, 0.5], [0.5, 0.5], [0, 0], [100, 50]), image("05717d")],
           [ui("Text", [rect([0, 0], [1, 1], [0, 0], [0, 0]), text("00:00", 26, "ffffff00")])]),
        ui("Face", [rect([0.5, 0.5], [0.5, 0.5], [0, 0], [120, 120]), image("ffffff", "art/kitchen/clock_face", False)]),
        ui("Fill", [rect([0.5, 0.5], [0.5, 0.5], [0, 0], [120, 120]),
                    image("ffffff", "art/kitchen/clock_fill", False,
                          {"type": "Filled", "fillMethod": "Radial360", "fillAmount": 0, "fillOrigin": 2})]),
    ])

    def element(n, x):
        e = g + "/IngredientList/Ingredient %d" % n
        return ui("Ingredient %d" % n, [
            rect([0, 0.5], [0, 0.5], [x, 0], [96, 96]),
            image("ffffffd9", None),
            comp("IngredientListElement", {"objectImage": e + "/Picture", "cutableImage": e + "/Cut Icon",
                                           "fryableImage": e + "/Fry Icon"}),
        ], [
            ui("Picture", [rect([0.5, 0.5], [0.5, 0.5], [0, 8], [80, 64]), image("ffffff", None, False, {"preserveAspect": True})]),
            ui("Cut Icon", [rect([0, 0], [0, 0], [24, 12], [40, 18]), image("ffffff", "art/kitchen/knife", False, {"preserveAspect": True})]),
            ui("Fry Icon", [rect([1, 0], [1, 0], [-24, 12], [40, 18]), image("ffffff", "art/kitchen/pan", False, {"preserveAspect": True})]),
        ])

    ingredients = ui("IngredientList", [
        rect([0, 1], [0, 1], [24, -160], [324, 104], [0, 1]),
        image("05717d"),
        comp("IngredientList", {"ingredientListElement1": g + "/IngredientList/Ingredient 1",
                                "ingredientListElement2": g + "/IngredientList/Ingredient 2",
                                "ingredientListElement3": g + "/IngredientList/Ingredient 3"}),
    ], [element(1, 56), element(2, 162), element(3, 268)])

    def reminder(n):
        return ui("ReminderBox %d" % n, [
            # A column at the right, left of the options button, so that three boxes at once leave
            # the middle of the kitchen free.
            rect([1, 1], [1, 1], [-112, 100], [300, 88], [1, 1]),
            image("ffffff", None),
            comp("ReminderBox"),
        ], [ui("Border", [rect([0, 0], [0, 0.06], [0, 0], [0, 0], [0, 0]), image("05717d")]),
            ui("Text", [rect([0, 0], [1, 1], [0, 4], [-24, -14]), text("", 20, "0b3d44", min_size=13)])])

    reminders = ui("ReminderManager", [
        rect([0, 0], [1, 1], [0, 0], [0, 0]),
        comp("ReminderManager", {"reminderBoxes": [g + "/ReminderManager/ReminderBox %d" % i for i in (1, 2, 3)]}),
    ], [reminder(1), reminder(2), reminder(3)])

    def end_button(cls, label, icon, extra):
        fields = {"rectTransform": c + "/" + cls, "plate": "CounterTop 7/Plate"}
        fields.update(extra)
        return ui(cls, [
            rect([1, 1], [1, 1], [-190, 150], [300, 96]),
            image("05717d", None, True),
            comp("Button", {"targetGraphic": c + "/" + cls}),
            comp(cls, fields),
        ], [ui("Icon", [rect([0, 0.5], [0, 0.5], [52, 0], [72, 72]), image("ffffff", icon, False, {"preserveAspect": True})]),
            ui("Label", [rect([0, 0], [1, 1], [36, 0], [-84, 0]), text(label, 30, "ffffff")])])

    nav = navigation_strip(c)
    return {"name": c, "layer": "UI", "components": [
        comp("RectTransform"),
        comp("Canvas", {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 1}),
        comp("CanvasScaler", {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
                              "matchWidthOrHeight": 0.5}),
        comp("Localization"),
        comp("MainGUI"),
    ], "children": [
        ui("In-game GUI", [rect([0, 0], [1, 1], [0, 0], [0, 0]), comp("InGameGUI")],
           [clock, ingredients, reminders, nav]),
        end_button("ServeFoodButton", "$id_ServeMeal", "art/kitchen/serve_icon", {"leaveKitchenButton": c + "/LeaveKitchenButton"}),
        end_button("LeaveKitchenButton", "$id_LeaveKitchen", "art/kitchen/leave_icon", {"inGameGui": g}),
    ]}


# The strip shows the kitchen from the left wall to the right one: everything the camera can see
# between its left-most and right-most focus points.
STRIP_LEFT = FOCUS["Fridge"] - 20.0
STRIP_RIGHT = FOCUS["Stove"] + 20.0
STRIP_W, STRIP_H = 500, 80


def navigation_camera():
    width = STRIP_RIGHT - STRIP_LEFT
    return obj("ScreenCapture", ((STRIP_LEFT + STRIP_RIGHT) / 2, FLOOR + 3.8, -10), [
        comp("Camera", {"orthographicSize": round(width / (2 * STRIP_W / STRIP_H), 3), "backgroundColor": "d0fef6"},
             enabled=False),
        comp("ScreenCapture", {"scrollBarImage": "Kitchen Canvas/In-game GUI/NavigationBar/NavigationScrollRect/Scrollbar",
                               "textureWidth": STRIP_W, "textureHeight": STRIP_H}),
    ])


def navigation_strip(c):
    b = c + "/In-game GUI/NavigationBar"
    s = b + "/NavigationScrollRect"
    content_w = round(STRIP_W * (STRIP_RIGHT - STRIP_LEFT) / 40.0)
    return ui("NavigationBar", [
        rect([0, 0], [0, 0], [24, 10], [STRIP_W, STRIP_H], [0, 0]),
        comp("NavigationBar", {"navigationScrollRect": s, "navigationScrollView": s,
                               "focusPointList": ["Fridge/FocusPoint", "CounterTop 3/FocusPoint", "Sink/FocusPoint",
                                                  "Stove/FocusPoint"]}),
    ], [ui("NavigationScrollRect", [
        rect([0, 0], [1, 1], [0, 0], [0, 0]),
        image("05717d", None, True),
        comp("ScrollRect", {"content": s + "/Content", "horizontal": True, "vertical": False,
                            "movementType": "Clamped", "inertia": False, "horizontalScrollbar": s + "/Scrollbar"}),
        comp("NavigationScrollRect"),
    ], [
        ui("Content", [comp("RectTransform", {"anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5],
                                              "sizeDelta": [content_w, 0]})]),
        ui("Scrollbar", [
            rect([0, 0], [1, 1], [0, 0], [0, 0]),
            comp("Image", {"raycastTarget": False}),
            comp("Scrollbar", {"direction": "RightToLeft", "handleRect": s + "/Scrollbar/Sliding Area/Handle"}),
        ], [ui("Sliding Area", [rect([0, 0], [1, 1], [0, 0], [0, 0])],
               [ui("Handle", [comp("RectTransform", {"sizeDelta": [0, 0]}),
                              comp("Image", {"color": "ffffff59", "raycastTarget": False})])])]),
    ])])


def recipe_set_up():
    return obj("RecipeManager", (0, 0, 0), [
        comp("KitchenIngredientFactory", {
            "templates": [{"kind": k, "prefab": "Ingredient Templates/" + n + " Template"} for k, n in (
                ("chicken", "Chicken"), ("lettuce", "Lettuce"), ("tomato", "Tomato"), ("avocado", "Avocado"),
                ("melon", "Melon"), ("broccoli", "Broccoli"), ("bread", "Bread"))],
            "fridge": "Fridge", "breadCounter": "CountertopWithBread", "droppedBreadButton": "DroppedBreadAnchor/DroppedBreadButton"}),
        comp("RecipeManager", {"recipe": {"id": 1, "object1": "chicken", "object2": "lettuce", "object3": "bread",
                                          "timerTime": 0, "dropBread": False},
                               "ingredientFactory": "RecipeManager"}),
    ])


def main(out, options_panel, cat_snippet):
    cat = json.load(open(cat_snippet))
    objects = [camera(), walls(), obj("Floor", (0, FLOOR - 3, 0), [comp("Floor")]), food_templates(), fridge(),
               bread_counter()]
    objects += worktop()
    objects += sink_and_rack()
    objects += stove_and_plate()
    # Offered for a slice that fell on the floor: it rises to local y -10.6 under its anchor, which
    # keeps it above the bottom edge of the view (its x follows the camera).
    objects.append(obj("DroppedBreadAnchor", (0, 2.0, 0), None, [
        obj("DroppedBreadButton", (0, -15, -1), [
            sprite("art/kitchen/button_disc", "Food", 6), box(px(110), px(110)),
            cat["droppedBreadButtonFields"]],
            [obj("Icon", (0, 0, -0.01), [sprite("art/cat/pick_up_bread_button", "Food", 7)], scale=[0.8, 0.8, 1])],
            active=False)]))
    objects += cat["objects"]
    objects.append(navigation_camera())
    kitchen_canvas = canvas()
    kitchen_canvas["children"] += cat["canvasChildren"]
    objects.append(kitchen_canvas)
    objects += json.load(open(options_panel))["objects"]
    # Over everything of the kitchen, on a phone held upright only.
    objects.append(obj("Turn Phone Canvas", layer="UI", comps=[
        comp("RectTransform"),
        comp("Canvas", {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 500}),
        comp("CanvasScaler", {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
                              "matchWidthOrHeight": 0.5, "portraitReferenceResolution": [720, 1280]}),
        comp("TurnPhoneScreen")]))
    objects.append(recipe_set_up())
    # The kitchen's sound; its sources are made as children when it wakes, and it finds the timer.
    audio_page = "Options Canvas/Options Panel/Audio Page"
    objects.append(obj("AudioManager", comps=[comp("AudioManager", {
        "musicOptionsSlider": audio_page + "/Music Slider", "sfxOptionSlider": audio_page + "/SFX Slider"})]))
    json.dump({"objects": objects}, open(out, "w"), indent=1)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3])
