#!/usr/bin/env python3
"""Writes the portrait arrangement of a screen layout into its document: a PortraitLayout component
on each element that stands elsewhere on a screen taller than wide, and the canvas scaler's portrait
reference. Run again after editing the table below; it replaces what it wrote before.

    tools/layout_shapes/add_portrait_layouts.py resources/scenes/StartMenuScene.json
"""
import json
import re
import sys

# The canvas is laid out for 720 units of width on a phone held upright (1280 × 720 sideways).
PORTRAIT_REFERENCE = [720, 1280]

# Per document: element path → (anchorMin, anchorMax, anchoredPosition, sizeDelta, scale).
LAYOUTS = {
    "StartMenuScene.json": {
        "canvas": "Start Menu",
        "safe": ["Start Menu/Main Menu", "Start Menu/Options"],
        "elements": {
            "Start Menu/Background/Sunburst": ([0.5, 0.5], [0.5, 0.5], [0, 260], [10, 10], 1.4),
            "Start Menu/Background/Chicken": ([0.5, 0], [0.5, 0], [-270, 92], [180, 130], 1),
            "Start Menu/Background/Lettuce": ([0.5, 0], [0.5, 0], [-110, 92], [140, 120], 1),
            "Start Menu/Background/Tomato": ([0.5, 0], [0.5, 0], [120, 92], [100, 92], 1),
            "Start Menu/Background/Bread": ([0.5, 0], [0.5, 0], [260, 92], [110, 100], 1),
            "Start Menu/Main Menu/Home/Play Shadow": ([0.5, 0.5], [0.5, 0.5], [0, 42], [380, 104], 1),
            "Start Menu/Main Menu/Home/Play Button": ([0.5, 0.5], [0.5, 0.5], [0, 50], [380, 104], 1),
            "Start Menu/Main Menu/Home/Onboarding Video Button": ([0.5, 0.5], [0.5, 0.5], [0, -60], [440, 76], 1),
            "Start Menu/Main Menu/Home/Info Video Button": ([0.5, 0.5], [0.5, 0.5], [0, -152], [440, 76], 1),
            "Start Menu/Main Menu/Home/Scores Video Button": ([0.5, 0.5], [0.5, 0.5], [0, -244], [440, 76], 1),
            "Start Menu/Main Menu/Home/Survey Invitation": ([0.5, 0], [0.5, 0], [-210, 230], [420, 160], 1),
            "Start Menu/Main Menu/Level Selection/Level Grid": ([0.5, 0.5], [0.5, 0.5], [0, 40], [1000, 300], 0.76),
            "Start Menu/Main Menu/Level Selection/Content Error": ([0.5, 0.5], [0.5, 0.5], [0, 0], [660, 600], 1),
            "Start Menu/Main Menu/Loading/Text": ([0.5, 0.5], [0.5, 0.5], [0, -120], [660, 120], 1),
            "Start Menu/Main Menu/Top Panel/Logo": ([0.5, 1], [0.5, 1], [0, -110], [780, 240], 0.76),
            "Start Menu/Main Menu/Top Panel/Title": ([0.5, 1], [0.5, 1], [0, -120], [660, 80], 1),
            "Start Menu/Help Panel/Card": ([0.5, 0.5], [0.5, 0.5], [0, 0], [680, 960], 1),
        },
    },
    "EndScene.json": {
        "canvas": "EndScene Canvas",
        "safe": [],
        "elements": {
            "EndScene Canvas/PlateScreen/CenterText": ([0.5, 1], [0.5, 1], [0, -124], [620, 120], 1),
            # The results pages keep their landscape inside, scaled to the width.
            "EndScene Canvas/FeedbackScreens/HandlingFoodScreen": ([0.5, 0.5], [0.5, 0.5], [0, 12], [1120, 462], 0.56),
            "EndScene Canvas/FeedbackScreens/AfterHandlingFoodScreen": (
                [0.5, 0.5], [0.5, 0.5], [0, 12], [1120, 462], 0.56),
            "EndScene Canvas/FeedbackScreens/OtherScreen": ([0.5, 0.5], [0.5, 0.5], [0, 12], [1120, 462], 0.56),
            "EndScene Canvas/FeedbackScreens/ContinueScreen": ([0.5, 0.5], [0.5, 0.5], [0, 10], [760, 410], 0.82),
            "EndScene Canvas/CompletionBar": ([0.5, 0], [0.5, 0], [0, 110], [860, 74], 0.72),
        },
    },
}


def find(objects, path):
    parts = path.split("/")
    level = objects
    found = None
    for part in parts:
        found = next((o for o in level if o["name"] == part), None)
        if found is None:
            raise SystemExit(f"no element {path!r} (stops at {part!r})")
        level = found.get("children", [])
    return found


def compact(text):
    # Number lists on one line, as the documents keep them.
    return re.sub(r"\[\s*(-?[\d.]+(?:,\s*-?[\d.]+)*)\s*\]",
                  lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)


def main(path):
    name = path.replace("\\", "/").split("/")[-1]
    table = LAYOUTS[name]
    with open(path, encoding="utf-8") as f:
        document = json.load(f)
    objects = document["objects"]
    canvas = find(objects, table["canvas"])
    for component in canvas["components"]:
        if component["type"] == "CanvasScaler":
            component.setdefault("fields", {})["portraitReferenceResolution"] = PORTRAIT_REFERENCE
    for element_path in table["safe"]:
        element = find(objects, element_path)
        element["components"] = [c for c in element["components"] if c["type"] != "SafeArea"]
        element["components"].append({"type": "SafeArea"})
    for element_path, (amin, amax, pos, size, scale) in table["elements"].items():
        element = find(objects, element_path)
        element["components"] = [c for c in element["components"] if c["type"] != "PortraitLayout"]
        element["components"].append({"type": "PortraitLayout", "fields": {
            "anchorMin": amin, "anchorMax": amax, "anchoredPosition": pos, "sizeDelta": size, "scale": scale}})
    with open(path, "w", encoding="utf-8") as f:
        f.write(compact(json.dumps(document, indent=1, ensure_ascii=False)) + "\n")


if __name__ == "__main__":
    for argument in sys.argv[1:]:
        main(argument)
