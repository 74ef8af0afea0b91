#!/usr/bin/env python3
"""Writes the start-up, home and menu scenes and the menu prefabs.

  assets/scenes/Startup.json    build index 0: the loading screen
  assets/scenes/MainMenu.json   the home screen (play, exit)
  assets/scenes/garage.json     the menu scene: home panel, garage, modes,
                                500 level buttons, skies, settings, tutorial
  assets/prefabs/menu/*.json    the level button

The UI colours come from assets/materials/menu.json ("ui_*"), so every
panel uses one palette. The output is committed; run this again after a
change:  python3 scripts/make_menu_scenes.py
"""
import json
import math
import os
import sys

from scenes import ads_core
from scenes import balance
from scenes import promo
from scenes import rewarded

from scenes import modes
from scenes import play
from scenes import garage
from scenes import sky_previews

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")

with open(os.path.join(ASSETS, "materials", "menu.json")) as f:
    PALETTE = {k: v["color"] for k, v in json.load(f).items()}
with open(os.path.join(ASSETS, "skies.json")) as f:
    SKIES = json.load(f)


def col(name):
    return PALETTE[name]


LEVEL_BUTTONS = max(m["levels"] for m in modes.MODES)
# The garage cars, in the level scene's order; car 0 is free.
CAR_PRICES = [0, 500, 1200, 2500, 4000, 6000]
# Prefab of each garage car: the visual-only car models, in garage order.
CAR_PREFAB = "cars/CarBody{}"

LINKS = {
    "RateUs": "https://example.com/tarmac-run/rate",
    "MoreGames": "https://example.com/tarmac-run/more-games",
    "PrivacyPolicy": "https://example.com/tarmac-run/privacy",
    "BusAd": "https://example.com/games/city-bus-driver",
    "MonsterAd": "https://example.com/games/monster-truck-stunts",
}

MENU = "@MenuHandler#MenuHandler"

# ---------------------------------------------------------------- helpers


def rt(x, y, w, h, anchor=(0.5, 0.5), pivot=None):
    """A fixed-size rectangle placed relative to an anchor point."""
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot if pivot else anchor), "anchoredPosition": [x, y], "sizeDelta": [w, h]}


def stretch(left=0, bottom=0, right=0, top=0):
    """A rectangle filling its parent, inset by the given margins."""
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [(left - right) / 2, (bottom - top) / 2],
            "sizeDelta": [-(left + right), -(bottom + top)]}


def strip(edge, height, inset=0):
    """A full-width strip along the top or bottom edge."""
    y = 1 if edge == "top" else 0
    return {"type": "RectTransform", "anchorMin": [0, y], "anchorMax": [1, y], "pivot": [0.5, y],
            "anchoredPosition": [0, -inset if y else inset], "sizeDelta": [0, height]}


def image(color, radius=0, raycast=True):
    c = {"type": "Image", "color": color}
    if radius:
        c["cornerRadius"] = radius
    if not raycast:
        c["raycastTarget"] = False
    return c


def text(s, size=32, color=None, bold=False, align=4, wrap=True):
    c = {"type": "Text", "text": s, "fontSize": size, "color": color or col("ui_text"), "alignment": align}
    if bold:
        c["bold"] = True
    if not wrap:
        c["wrap"] = False
    return c


def obj(name, components, children=None, active=True, **extra):
    o = {"name": name, "components": components}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    o.update(extra)
    return o


def label(name, s, rect, size=32, color=None, bold=False, align=4):
    return obj(name, [rect, text(s, size, color, bold, align)])


def call(op, arg=None, target=MENU):
    c = {"target": target, "op": op}
    if arg is not None:
        c["arg"] = arg
    return c


def show(path):
    return call("Show", target="@" + path + "#PanelSwitch")


def hide(path):
    return call("Hide", target="@" + path + "#PanelSwitch")


def button(name, caption, rect, calls, color=None, text_color=None, size=32, radius=14, children=None,
           active=True, bold=True):
    kids = []
    if caption is not None:
        kids.append(label("Label", caption, stretch(10, 4, 10, 4), size,
                          text_color or col("ui_text"), bold))
    kids += children or []
    return obj(name, [rect, image(color or col("ui_secondary"), radius),
                      {"type": "Button", "onClick": calls}, {"type": "ClickSound", "sound": "click"}],
               kids, active)


def primary(name, caption, rect, calls, size=34, **kw):
    return button(name, caption, rect, calls, col("ui_primary"), col("ui_primary_text"), size, **kw)


def panel(name, children, active=False, backdrop=None, switch=False):
    comps = [stretch()]
    if backdrop:
        comps.append(image(backdrop))
    if switch:
        comps.append({"type": "PanelSwitch"})
    return obj(name, comps, children, active)


def dialog(name, w, h, children, y=0):
    """A centred card on a dimmed backdrop."""
    return obj(name, [rt(0, y, w, h), image(col("ui_panel_light"), 22)], children)


def coin(name, x, y, size, anchor=(0.5, 0.5)):
    return obj(name, [rt(x, y, size, size, anchor), image(col("ui_coin"), size / 2, raycast=False)],
               [label("Mark", "$", stretch(), max(28, round(size * 0.62)), col("ui_primary_text"), True)])


def canvas(children):
    return obj("Canvas", [{"type": "Canvas", "referenceResolution": [1280, 720]}], children)


def ui_camera():
    return obj("Main Camera", [{"type": "Camera", "clearToSky": False, "backgroundColor": "#0d1220"}],
               tag="MainCamera")


def mix(a, b, t):
    pa = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    pb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join("%02x" % round(pa[i] + (pb[i] - pa[i]) * t) for i in range(3))


def triangle(name, x, base_y, width, height, color, slices=16):
    """A triangle standing on base_y, drawn as a stack of narrowing slices."""
    parts = []
    h = height / slices
    for i in range(slices):
        w = width * (1 - i / slices)
        parts.append(obj("%s_%d" % (name, i), [rt(x, base_y + i * h, w, h + 1, (0.5, 0), (0.5, 0)),
                                               image(color, raycast=False)]))
    return parts


def picture(name="Picture"):
    """The loading picture: a road running to the mountains at dusk, drawn
    with plain rectangles (sky bands, sun, peaks, fields, a road in slices)."""
    parts = []
    top, horizon = "#1d2f6b", "#f49a52"
    bands = 28
    for i in range(bands):  # sky, top to horizon (y from 720 down to 300)
        h = 420 / bands
        parts.append(obj("Sky%d" % i, [rt(0, 720 - (i + 1) * h, 1280, h + 1, (0.5, 0), (0.5, 0)),
                                       image(mix(top, horizon, i / (bands - 1)), raycast=False)]))
    parts.append(obj("Sun", [rt(330, 390, 130, 130, (0.5, 0), (0.5, 0.5)), image("#ffd27a", 65, False)]))
    for i, (x, w, h, c) in enumerate([(-470, 520, 150, "#3b3f6e"), (-160, 460, 190, "#2f3360"),
                                      (180, 420, 120, "#3b3f6e"), (520, 560, 170, "#2a2d55")]):
        parts += triangle("Peak%d" % i, x, 300, w, h, c)
    parts.append(obj("Fields", [rt(0, 0, 1280, 300, (0.5, 0), (0.5, 0)), image("#3f6e3a", raycast=False)]))
    parts.append(obj("FieldsFar", [rt(0, 262, 1280, 38, (0.5, 0), (0.5, 0)), image("#4f7f45", raycast=False)]))
    slices = 40
    for i in range(slices):  # the road narrows towards the horizon
        t = i / slices
        h = 300 / slices
        w = 980 * (1 - t) + 30 * t
        parts.append(obj("Road%d" % i, [rt(0, i * h, w, h + 1, (0.5, 0), (0.5, 0)),
                                        image(mix("#3a3d44", "#62656d", t), raycast=False)]))
    for i, (y, h, w) in enumerate([(0, 56, 24), (92, 40, 18), (160, 28, 12), (210, 20, 8), (246, 14, 5),
                                   (272, 9, 3)]):
        parts.append(obj("Dash%d" % i, [rt(0, y, w, h, (0.5, 0), (0.5, 0)), image("#f4f0e0", raycast=False)]))
    return obj(name, [stretch()], parts)


def progress_bar(name, y_from_top):
    return obj(name, [rt(0, -y_from_top, 720, 28, (0.5, 1)), image(col("ui_track"), 14, False)],
               [obj("Fill", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1],
                              "pivot": [0, 0.5], "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
                             image(col("ui_primary"), 14, False)])])


def loading_screen(name, path, tip, active=True):
    """Picture, title, progress bar over 3 seconds and a tip; `path` is the
    object's path from the file's top level (for the bar's references).
    The words and the bar sit in the sky, on a shade across the top: the
    bottom strip is where the adaptive banner stands once the ad kit has
    started (the menu's loading panel shows it), and the road below stays in
    view."""
    top = (0.5, 1)
    bar = progress_bar("Bar", 202)
    bar["components"].append({"type": "LoadingProgressBar", "fill": "@" + path + "/Bar/Fill",
                              "percent": "@" + path + "/Bar/Percent#Text", "seconds": 3})
    bar["children"].append(label("Percent", "0%", rt(0, 32, 160, 36, (0.5, 0.5)), 28, col("ui_text"), True))
    return obj(name, [stretch(), image(col("ui_backdrop"))], [
        picture(),
        obj("Shade", [strip("top", 292), image("#0b0f1ae0", raycast=False)]),
        label("Title", "TARMAC RUN", rt(0, -20, 900, 84, top), 48, col("ui_text"), True),
        label("Subtitle", "LOADING...", rt(0, -108, 600, 44, top), 34, col("ui_primary"), True),
        bar,
        label("Tip", tip, rt(0, -240, 920, 40, top), 28, col("ui_text_dim")),
    ], active)


def dumps(x, indent=0, width=118):
    """JSON with short objects and lists kept on one line."""
    flat = json.dumps(x, ensure_ascii=False, separators=(", ", ": "))
    if len(flat) + indent <= width or not isinstance(x, (dict, list)) or not x:
        return flat
    pad = " " * (indent + 1)
    if isinstance(x, dict):
        items = [pad + json.dumps(k) + ": " + dumps(v, indent + 1, width) for k, v in x.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + dumps(v, indent + 1, width) for v in x]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def write(rel, doc):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(dumps(doc) + "\n")


# ---------------------------------------------------------------- start-up

def startup_scene():
    return {"name": "Startup", "settings": {"sky": "default"}, "objects": [
        obj("Loading", [{"type": "loading"}]),
        # The ad kit's persistent single instances are placed on this object.
        obj("AdKit", []),
        ui_camera(),
        canvas([loading_screen("LoadingScreen", "Canvas/LoadingScreen",
                               "Tip: coins on the road add to your balance.")]),
    ]}


# ---------------------------------------------------------------- home screen

def main_menu_scene():
    home = "@HomeManager#HomeManager"
    return {"name": "MainMenu", "settings": {"sky": "default"}, "objects": [
        obj("HomeManager", [{"type": "HomeManager", "HomePanel": "@Canvas/HomePanel",
                             "ExitPanel": "@Canvas/ExitPanel"}]),
        ui_camera(),
        canvas([
            picture("Background"),
            panel("HomePanel", [
                obj("Card", [rt(0, 40, 640, 480), image(col("ui_panel"), 28, raycast=False)]),
                label("Title", "TARMAC RUN", rt(0, -110, 920, 100, (0.5, 1)), 48, col("ui_text"), True),
                label("Tagline", "Drive from the start to the finish flag.", rt(0, -180, 920, 44, (0.5, 1)),
                      30, col("ui_text_dim")),
                primary("Play", "PLAY", rt(0, 40, 360, 96), [call("Play", target=home)], 44),
                button("Exit", "EXIT", rt(0, -80, 360, 72), [call("Exit", target=home)], col("ui_danger")),
            ], active=True),
            panel("ExitPanel", [
                dialog("Dialog", 620, 300, [
                    label("Question", "Quit Tarmac Run?", rt(0, -70, 560, 60, (0.5, 1)), 40, bold=True),
                    button("Yes", "YES", rt(-130, 60, 220, 76, (0.5, 0), (0.5, 0)), [call("Yes", target=home)],
                           col("ui_danger")),
                    primary("No", "NO", rt(130, 60, 220, 76, (0.5, 0), (0.5, 0)), [call("No", target=home)]),
                ]),
            ], backdrop="#000000a0"),
        ]),
    ]}


# ---------------------------------------------------------------- menu scene

def home_panel():
    p = "Canvas/HomePanel"
    left = obj("Side", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5],
                         "anchoredPosition": [0, 0], "sizeDelta": [470, 0]}, image(col("ui_panel"))], [
        label("Title", "TARMAC RUN", rt(0, -28, 440, 64, (0.5, 1)), 48, col("ui_text"), True),
        label("Subtitle", "MAIN MENU", rt(0, -92, 440, 36, (0.5, 1)), 28, col("ui_primary"), True),
        primary("Play", "PLAY", rt(0, -136, 380, 80, (0.5, 1)), [call("Play")], 44),
        button("Settings", "SETTINGS", rt(0, -228, 380, 52, (0.5, 1)),
               [call("Setting"), show("Canvas/SettingsPanel")], size=30),
        button("Tutorial", "HOW TO PLAY", rt(0, -288, 380, 52, (0.5, 1)),
               [call("ShowTPanel", target="@Tutorial#TutorialManager")], size=30),
        button("RateUs", "RATE US", rt(0, -348, 380, 52, (0.5, 1)), [call("_ShowRateUs")], size=30),
        button("MoreGames", "MORE GAMES", rt(0, -408, 380, 52, (0.5, 1)),
               [call("MoreGames", LINKS["MoreGames"])], size=30),
        button("Privacy", "PRIVACY POLICY", rt(0, -468, 380, 52, (0.5, 1)),
               [call("PrivacyPolicy", LINKS["PrivacyPolicy"])], size=30),
        button("Exit", "EXIT", rt(0, -532, 380, 56, (0.5, 1)), [call("Exit")], col("ui_danger"), size=32),
    ])
    # 440 wide: clear of the side column on the 960-wide canvas of a 4:3 tablet.
    promo = obj("Promoted", [rt(-30, garage.BANNER_STRIP + 12, 440, 200, (1, 0), (1, 0)), image(col("ui_panel"), 20)], [
        label("Heading", "MORE FROM US", rt(0, -34, 400, 40, (0.5, 1)), 28, col("ui_primary"), True),
        button("BusGame", "CITY BUS\nDRIVER", rt(-108, 20, 200, 110, (0.5, 0), (0.5, 0)),
               [call("BusAd", LINKS["BusAd"])], "#2e7d5b", size=28),
        button("MonsterGame", "MONSTER\nTRUCK", rt(108, 20, 200, 110, (0.5, 0), (0.5, 0)),
               [call("MonsterAd", LINKS["MonsterAd"])], "#8e3b9c", size=28),
    ])
    return panel("HomePanel", [left, promo], active=True, switch=True)


def garage_panel():
    p = "Canvas/GaragePanel"
    swatches = []
    for i, (n, c) in enumerate(garage.SWATCHES):
        swatches += garage.swatch(n, c, 150 + i * 64, [call("PlayerBodyColorChnage", "@" + p + "/Paint/" + n)])
    top = obj("TopBar", [strip("top", 92), image(col("ui_bar"))], [
        button("Back", "BACK", rt(24, 0, 170, 64, (0, 0.5), (0, 0.5)), [call("GarageBack")], size=30),
        label("Title", "GARAGE", rt(0, 0, 500, 60), 44, col("ui_text"), True),
        obj("Coins", [rt(-24, 0, 250, 64, (1, 0.5), (1, 0.5)), image(col("ui_panel_light"), 32)], [
            coin("Icon", 36, 0, 46, (0, 0.5)),
            label("Amount", "0", rt(-22, 0, 170, 56, (1, 0.5), (1, 0.5)), 36, col("ui_coin"), True, 5),
        ]),
    ])
    left = ((0, 0.5), (0, 0.5))
    # The bar reaches the bottom edge, its controls sit above the ad banner strip.
    lift = garage.BANNER_STRIP / 2
    bottom = obj("BottomBar", [strip("bottom", 124 + garage.BANNER_STRIP), image(col("ui_bar"))], [
        obj("Lock", [rt(30, lift, 390, 112, *left)], [
            obj("Padlock", [rt(22, 14, 56, 44, *left), image(col("ui_lock"), 8, False)],
                [obj("Shackle", [rt(0, 30, 36, 36, (0.5, 0.5)), image(col("ui_lock"), 18, False)],
                     [obj("Hole", [rt(0, -4, 18, 22), image(col("ui_bar"), 9, False)])])]),
            label("Locked", "LOCKED", rt(0, -38, 100, 36, *left), 28, col("ui_lock"), True),
            button("WatchVideo", "WATCH VIDEO\nTO UNLOCK", rt(120, 0, 270, 96, *left),
                   [call("WatchVideo_ToUnlockCar")], "#7b4bc4", size=28),
        ], active=False),
        # The amount is the tag's first text: the price is written there.
        obj("Price", [rt(440, lift, 220, 72, *left), image(col("ui_panel_light"), 36)], [
            label("Amount", "0", rt(-20, 0, 150, 60, (1, 0.5), (1, 0.5)), 38, col("ui_coin"), True, 5),
            coin("Icon", 16, 0, 44, (0, 0.5)),
        ], active=False),
        button("Buy", "BUY", rt(680, lift, 200, 80, *left), [call("Purchase")], col("ui_ok"), size=36, active=False),
        primary("Select", "SELECT", rt(-40, lift, 300, 88, (1, 0.5), (1, 0.5)), [call("GarageSelect")], 40),
    ])
    arrows = [
        button("PrevCar", "<", rt(40, 40, 96, 120, (0, 0.5), (0, 0.5)), [call("ChangeCar_Back")],
               col("ui_panel_light"), size=48, radius=20),
        button("NextCar", ">", rt(-40, 40, 96, 120, (1, 0.5), (1, 0.5)), [call("ChangeCar_Next")],
               col("ui_panel_light"), size=48, radius=20),
    ]
    paint = obj("Paint", [rt(0, 132 + garage.BANNER_STRIP, 540, 72, (0.5, 0), (0.5, 0)), image(col("ui_panel"), 36)],
                [label("Heading", "PAINT", rt(24, 0, 100, 40, (0, 0.5), (0, 0.5)), 28, col("ui_text_dim"), True, 3)]
                + swatches)
    # Under the car name (which ends 158 px from the top), not over it.
    notice = obj("NotEnoughCoins", [rt(0, 110, 560, 110), image(col("ui_danger"), 24, raycast=False)], [
        label("Message", "Not enough coins!", rt(0, 18, 520, 50), 40, bold=True),
        label("Hint", "Collect coins in the levels.", rt(0, -28, 520, 36), 28, "#ffe0dc"),
    ], active=False)
    g = panel("GaragePanel", [top, bottom] + arrows + [paint, notice, garage.car_name()])
    return garage.add_look(g, p, CAR_PRICES)


def scheme_button(name, caption, x, calls, scheme):
    """A control-scheme button that lights up (and shows a tick) while its scheme is the chosen one."""
    path = "Canvas/SettingsPanel/Dialog/" + name
    b = button(name, caption, rt(x, -160, 230, 100, (0.5, 1)), calls, size=28, children=[
        obj("Chosen", [rt(-6, -6, 40, 40, (1, 1), (0.5, 0.5)), image(col("ui_ok"), 20, False)],
            [label("Tick", "\u2713", stretch(), 30, col("ui_text"), True)], active=False)])
    b["components"].append({"type": "ControlSchemeButton", "scheme": scheme, "normalColor": col("ui_secondary"),
                            "chosenColor": col("ui_primary"), "mark": "@" + path + "/Chosen"})
    return b


def ghost_button(rect):
    """The switch for the ghost car of the best run; its look follows the stored setting."""
    path = "Canvas/SettingsPanel/Dialog/GhostToggle"
    b = button("GhostToggle", "GHOST: ON", rect, [call("Toggle", target="@" + path + "#GhostToggle")],
               col("ui_ok"), size=30)
    b["components"].append({"type": "GhostToggle", "onColor": col("ui_ok"), "offColor": col("ui_danger")})
    return b


def settings_panel():
    p = "Canvas/SettingsPanel"
    close = [hide(p)]
    top = (0.5, 1)  # rectangles below are placed by their top edge
    return panel("SettingsPanel", [dialog("Dialog", 820, 680, [
        label("Title", "SETTINGS", rt(0, -36, 700, 60, top), 44, bold=True),
        label("Controls", "CONTROLS", rt(0, -108, 700, 40, top), 30, col("ui_primary"), True),
        # A scheme tapped, like NEXT SCHEME, stays on Settings: the tick and the
        # line under the buttons show the choice; BACK closes.
        scheme_button("SteeringWheel", "STEERING\nWHEEL", -250, [call("Steering")], 0),
        scheme_button("Buttons", "BUTTONS", 0, [call("Tilt")], 1),
        scheme_button("TiltControl", "TILT", 250, [call("Arrow")], 2),
        obj("Scheme", [rt(-140, -282, 460, 60, top), text("Controls: Steering wheel", 28, col("ui_text_dim")),
                       {"type": "ControlSchemeLabel"}]),
        button("NextScheme", "NEXT SCHEME", rt(240, -282, 260, 60, top), [call("ControlChecker")], size=28),
        label("Sound", "SOUND", rt(-170, -376, 240, 72, top), 32, col("ui_primary"), True),
        button("SoundOn", "SOUND: ON", rt(90, -376, 280, 72, top), [call("soundon")], col("ui_ok"), size=30),
        button("SoundOff", "SOUND: OFF", rt(90, -376, 280, 72, top), [call("soundoff")], col("ui_danger"),
               size=30, active=False),
        label("Ghost", "GHOST CAR", rt(-170, -464, 240, 72, top), 32, col("ui_primary"), True),
        ghost_button(rt(90, -464, 280, 72, top)),
        primary("Back", "BACK", rt(0, 36, 260, 72, (0.5, 0), (0.5, 0)), close + [show("Canvas/HomePanel")]),
    ])], backdrop="#000000a0", switch=True)


def rate_panel():
    return panel("RateUsPanel", [dialog("Dialog", 680, 420, [
        label("Title", "Enjoying Tarmac Run?", rt(0, -56, 620, 60, (0.5, 1)), 40, bold=True),
        label("Stars", "\u2605\u2605\u2605\u2605\u2605", rt(0, -130, 620, 70, (0.5, 1)), 48, col("ui_coin")),
        label("Ask", "A rating helps other drivers find the game.", rt(0, -200, 620, 44, (0.5, 1)), 28,
              col("ui_text_dim")),
        primary("RateNow", "RATE NOW", rt(-140, 50, 250, 80, (0.5, 0), (0.5, 0)),
                [call("RateUs", LINKS["RateUs"]), call("_HideRateUs")]),
        button("Later", "LATER", rt(140, 50, 250, 80, (0.5, 0), (0.5, 0)), [call("_HideRateUs")]),
    ])], backdrop="#000000a0")


MODES = [(m["name"], "%d levels" % m["levels"], m["about"]) for m in modes.MODES]


def mode_panel():
    cards = []
    for i, (name, count, about) in enumerate(MODES):
        # 234 apart: the four cards fit the 960-wide canvas of a 4:3 tablet.
        cards.append(button("Mode%d" % i, None, rt(-348 + i * 232, -20, 228, 340),
                            [call("SelectMode", i), hide("Canvas/LevelPanel/Next")],
                            col("ui_panel_light"), radius=24, children=[
                                label("Number", "MODE %d" % (i + 1), rt(0, -40, 220, 36, (0.5, 1)), 28,
                                      col("ui_primary"), True),
                                label("Name", name, rt(0, -92, 224, 50, (0.5, 1)), 28, bold=True),
                                label("Count", count, rt(0, -146, 220, 36, (0.5, 1)), 28, col("ui_text_dim")),
                                label("About", about, rt(0, 50, 220, 120, (0.5, 0), (0.5, 0)), 28,
                                      col("ui_text_dim"))] + play.mode_lock_view(i)))
        if i:
            cards[-1]["components"].append({"type": "LockedLook",
                                            "lockedView": "@Canvas/ModePanel/Modes/Mode%d/Locked" % i})
    return panel("ModePanel", [
        label("Title", "SELECT MODE", rt(0, -70, 800, 70, (0.5, 1)), 48, bold=True),
        label("Hint", "Finish levels to open the next mode.", rt(0, -128, 800, 40, (0.5, 1)), 28,
              col("ui_text_dim")),
        obj("Modes", [stretch()], cards),
        button("Back", "BACK", rt(40, -40, 200, 70, (0, 1), (0, 1)), [call("ModeBack")]),
    ], backdrop=col("ui_backdrop"))


def skies_button():
    """The level grid's way back to the sky panel (Select_btn): shown by the sky panel's back, hidden again
    whenever the grid is built for a mode or left, so it never carries a level of another mode."""
    b = primary("Next", "SKIES >", rt(-60, -20, 220, 60, (1, 1), (1, 1)), [call("_EnableSkySelection")],
                active=False)
    b["components"].append({"type": "PanelSwitch"})
    return b


def level_panel():
    p = "Canvas/LevelPanel"
    view = obj("View", [rt(0, -10, 1160, 480), image(col("ui_panel"), 18),
                        {"type": "ScrollRect", "content": "@" + p + "/View/Content", "vertical": True,
                         "wheelStep": 112, "overflowHint": "@" + p + "/Hint"}], [
        obj("Content", [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                         "anchoredPosition": [0, 0], "sizeDelta": [0, 100]},
                        {"type": "GridLayout", "cellSize": [96, 96], "spacing": [16, 16], "columns": 10,
                         "padding": [28, 16]},
                        {"type": "LevelGrid", "button": "menu/LevelButton", "count": LEVEL_BUTTONS}]),
    ])
    return panel("LevelPanel", [
        label("Title", "SELECT LEVEL", rt(0, -50, 800, 60, (0.5, 1)), 44, bold=True),
        # Shown by the view's ScrollRect only while the mode's levels do not fit.
        obj("Hint", [rt(0, -96, 800, 34, (0.5, 1)), text("Drag or use the wheel to scroll", 28, col("ui_text_dim"))],
            active=False),
        view,
        button("Back", "BACK", rt(60, -20, 200, 60, (0, 1), (0, 1)), [call("LevelBack"), hide("Canvas/LevelPanel/Next")]),
        skies_button(),
    ], backdrop=col("ui_backdrop"))


SKY_BUTTONS = [("City", "_City_Sky", "sky_City"), ("Mountains", "_Mountains_Sky", "sky_Mountains"),
               ("Desert", "_Desert_Sky", "sky_Desert"), ("Meadows", "_Meadows_Sky", "sky_Meadows"),
               ("Night", "_Night_Sky", "sky_Night")]


def sky_panel():
    cards = []
    for i, (name, op, sky) in enumerate(SKY_BUTTONS):
        s = SKIES[sky]
        # 190 apart: the five cards fit the 960-wide canvas of a 4:3 tablet.
        cards.append(button(name, None, rt(-380 + i * 190, -10, 186, 300), [call(op)], col("ui_panel_light"),
                            radius=20, children=[
                                sky_previews.preview(name, s),
                                # 28 px regular (not bold): the longest name, MOUNTAINS, fits the narrower card
                                label("Name", name.upper(), rt(0, 34, 182, 44, (0.5, 0), (0.5, 0)), 28)]))
    return panel("SkyPanel", [
        label("Title", "CHOOSE A SKY", rt(0, -70, 800, 70, (0.5, 1)), 48, bold=True),
        label("Hint", "The level starts under the sky you pick.", rt(0, -128, 800, 40, (0.5, 1)), 28,
              col("ui_text_dim")),
        obj("Skies", [stretch()], cards),
        button("Back", "BACK", rt(40, -40, 200, 70, (0, 1), (0, 1)), [call("_DisableSkySelection"),
                                                                      call("ShowSelectbtn")]),
    ], backdrop=col("ui_backdrop"))


def exit_panel():
    return panel("ExitPanel", [dialog("Dialog", 620, 300, [
        label("Question", "Quit Tarmac Run?", rt(0, -70, 560, 60, (0.5, 1)), 40, bold=True),
        button("Yes", "YES", rt(-130, 60, 220, 76, (0.5, 0), (0.5, 0)), [call("Yes")], col("ui_danger")),
        primary("No", "NO", rt(130, 60, 220, 76, (0.5, 0), (0.5, 0)), [call("No")]),
    ])], backdrop="#000000a0")


TUTORIAL = [
    ("WELCOME", "Welcome to Tarmac Run! In every level you drive from the start to the finish flag."),
    ("THE GARAGE", "Press PLAY to enter the garage. Use < and > to look at each car; the first one is yours."),
    ("NEW CARS", "A locked car shows its price. Press BUY to pay with coins, or watch a video to unlock it."),
    ("PAINT", "Tap a colour on the PAINT strip to paint the car you are looking at."),
    ("MODES", "Press SELECT to take the car on, then pick a mode. Finish levels to open the next mode."),
    ("LEVELS", "Pick a level from the grid; drag or scroll to see more. Each finish opens the next level."),
    ("SKIES", "Choose a sky: city, mountains, desert, meadows or night. The level loads under it."),
    # The ninth card is the last one the tutorial steps through: every key is named here.
    ("DRIVING", "Arrow keys or W A S D drive; hold down to brake, then reverse. Space is the handbrake, "
                "R puts the car back on the road, Esc pauses."),
    ("COINS AND HITS", "Collect coins on the road. The HUD counts hits of 2: the second hit on a barrier, "
                       "cone, barrel or crate fails the level."),
]


def tutorial_card():
    """The card colour without its see-through alpha: nothing of the scene shows through the text."""
    return col("ui_panel_light")[:7]


def tutorial_overlay():
    t = "@Tutorial#TutorialManager"
    panels = []
    for k, (title, body) in enumerate(TUTORIAL, start=1):
        last = k == len(TUTORIAL)
        panels.append(obj("Panel_%d" % k, [rt(0, 0, 820, 440), image(tutorial_card(), 24)], [
            label("Step", "HOW TO PLAY  %d / 9" % k, rt(0, -40, 760, 36, (0.5, 1)), 28, col("ui_primary"), True),
            label("Title", title, rt(0, -92, 760, 56, (0.5, 1)), 42, bold=True),
            label("Body", body, rt(0, -10, 720, 150), 30, col("ui_text")),
            primary("Next", "GOT IT" if last else "NEXT", rt(0, 40, 240, 76, (0.5, 0), (0.5, 0)),
                    [call("ShowPanel_%d" % k, target=t)]),
        ], active=False))
    # On the card's top-right corner (the cards are 820 x 440, centred).
    close = button("Close", "X", rt(410 - 40, 220 - 40, 64, 64), [call("HideTPanel", target=t)],
                   col("ui_danger"), size=36, radius=36)
    return panel("TutorialOverlay", panels + [close], backdrop="#000000b8")


def menu_loading_panel():
    return loading_screen("LoadingPanel", "Canvas/LoadingPanel",
                          "Tip: the second hit on a barrier fails the level.", active=False)


def box(name, mesh, material, position, rotation=None, scale=None, children=None, **extra):
    o = {"name": name, "position": position,
         "components": [{"type": "MeshRenderer", "mesh": mesh, "materials": [material]}]}
    if rotation:
        o["rotation"] = rotation
    if scale:
        o["scale"] = scale
    if children:
        o["children"] = children
    o.update(extra)
    return o


def showroom():
    """The garage room: floor, turntable, pillars with lamps around it."""
    parts = [
        box("Floor", {"shape": "plane", "size": [60, 60]}, "menu_floor", [0, 0, 0]),
        box("FloorRing", {"shape": "cylinder", "radius": 6, "height": 0.02, "segments": 48}, "menu_floor_tile",
            [0, 0.01, 0]),
        box("TurntableRim", {"shape": "cylinder", "radius": 3.3, "height": 0.22, "segments": 48},
            "menu_turntable_rim", [0, 0.11, 0]),
        box("Turntable", {"shape": "cylinder", "radius": 3.1, "height": 0.26, "segments": 48}, "menu_turntable",
            [0, 0.13, 0]),
    ]
    for i in range(8):
        a = i * math.pi / 4
        x, z = round(9 * math.cos(a), 3), round(9 * math.sin(a), 3)
        parts.append(box("Pillar%d" % i, {"shape": "box", "size": [0.6, 5, 0.6]}, "menu_pillar", [x, 2.5, z],
                         children=[box("Lamp", {"shape": "box", "size": [0.7, 0.25, 0.7]}, "menu_lamp",
                                       [0, 2.4, 0])]))
    walls = 20
    for i in range(walls):  # a round room, so the orbiting view always meets a wall
        a = 2 * math.pi * i / walls
        x, z = round(16 * math.sin(a), 3), round(16 * math.cos(a), 3)
        parts.append(box("Wall%d" % i, {"shape": "box", "size": [5.2, 9, 0.5]}, "menu_wall", [x, 4.5, z],
                         rotation=[0, round(math.degrees(a), 3), 0]))
    return obj("Showroom", [], parts)


def level_button_prefab():
    # One button copied for every level when the menu starts (LevelGrid):
    # each text "#" becomes the copy's level number. The label stays the
    # first text: the grid hides it on locked levels, whose own view shows
    # the number with a padlock; a passed level shows a tick in its corner
    # and its stars along the foot.
    root = "LevelButton"
    return {"object": {"name": root, "components": [
        {"type": "RectTransform", "sizeDelta": [96, 96]},
        image(col("ui_level"), 16),
        {"type": "Button"},
        {"type": "LevelButtonIdentifier"},
        {"type": "ClickSound"},
    ] + play.level_tile_look(root), "children": [
        {"name": "Label", "components": [{"type": "RectTransform", "sizeDelta": [80, 40]},
                                         {"type": "Text", "text": "#", "fontSize": 34, "bold": True}]},
    ] + play.level_tile_views("#") + [
        # The stars the level's best finish earned (LevelStars), along the tile's foot.
        {"name": "Stars", "components": [rt(0, -32, 92, 30), text("", 28, col("ui_coin"), True, wrap=False),
                                         {"type": "LevelStars"}]},
    ]}}


def garage_scene():
    p = "Canvas"
    cars = []
    for i in range(len(CAR_PRICES)):
        c = {"prefab": CAR_PREFAB.format(i), "name": "Car%d" % i}
        if i:
            c["active"] = False
        cars.append(c)
    menu = {"type": "MenuHandler",
            "HomePanel": "@Canvas/HomePanel",
            "LevelPanel": "@Canvas/LevelPanel",
            "ExitPanel": "@Canvas/ExitPanel",
            "ModePanel": "@Canvas/ModePanel",
            "GaragePanel": "@Canvas/GaragePanel",
            "Loading": "@Canvas/LoadingPanel",
            "rate_Us": "@Canvas/RateUsPanel",
            "sky_Selection": "@Canvas/SkyPanel",
            "ButtnSoundOn": "@Canvas/SettingsPanel/Dialog/SoundOn",
            "ButtnSoundoff": "@Canvas/SettingsPanel/Dialog/SoundOff",
            "Select_btn": "@Canvas/LevelPanel/Next",
            "modeSelection": ["@Canvas/ModePanel/Modes/Mode%d#Button" % i for i in range(len(MODES))],
            "levelHandler": "@Canvas/LevelPanel/View/Content",
            "lowCashPanel": "@Canvas/GaragePanel/NotEnoughCoins",
            "cashText": "@Canvas/GaragePanel/TopBar/Coins/Amount#Text",
            "playerCarsData": [{"playerCar": "@CarSpot/Car%d" % i, "playerCarPrice": price}
                               for i, price in enumerate(CAR_PRICES)],
            "Lock": "@Canvas/GaragePanel/BottomBar/Lock",
            "PurchaseButton": "@Canvas/GaragePanel/BottomBar/Buy",
            "PriceObj": "@Canvas/GaragePanel/BottomBar/Price",
            "nextPanelButton": "@Canvas/GaragePanel/BottomBar/Select"}
    tutorial = {"type": "TutorialManager", "Tutorial_Panel": "@Canvas/TutorialOverlay"}
    for k in range(1, 10):
        tutorial["Panel_%d" % k] = "@Canvas/TutorialOverlay/Panel_%d" % k
    return {"name": "garage", "settings": {"sky": "default"}, "objects": [
        obj("MenuHandler", [menu, {"type": "MenuStartPanel", "mainPanel": "@Canvas/HomePanel",
                                   "modePanel": "@Canvas/ModePanel"}]),
        obj("Tutorial", [tutorial]),
        # Turned a little left of the car, so the car stands right of the
        # home panel's button column and near the middle of the garage.
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2.4, -8], "rotation": [17, -7, 0],
         "components": [{"type": "Camera", "fieldOfView": 50}, {"type": "Garage", "playerCar": "@CarSpot"}]},
        {"name": "Sun", "rotation": [50, -35, 0], "components": [{"type": "Light", "intensity": 1.1}]},
        showroom(),
        {"name": "CarSpot", "tag": "Player", "position": [0, 0.26, 0], "rotation": [0, 35, 0], "children": cars},
        # Panels in this order: the mode panel is the fifth child (index 4),
        # where the consent gate looks for the panel the level asked for.
        canvas([home_panel(), garage_panel(), settings_panel(), rate_panel(), mode_panel(), level_panel(),
                sky_panel(), menu_loading_panel(), exit_panel(), tutorial_overlay()]),
        play.back_key(),
    ]}


def main():
    ads_core.add_to(sys.modules[__name__])
    write("prefabs/menu/LevelButton.json", level_button_prefab())
    write("scenes/Startup.json", rewarded.add_to_startup(startup_scene()))
    write("scenes/MainMenu.json", balance.add_to_home(main_menu_scene()))
    write("scenes/garage.json", balance.add_to_menu(rewarded.add_to_menu(garage_scene())))
    promo.add_cross_promotion(sys.modules[__name__])


if __name__ == "__main__":
    main()
