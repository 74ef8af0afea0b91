"""Menu-scene content for playing comfortably: the back key."""

from scenes import modes

# Most specific first: an open dialog closes before its panel goes back.
BACK_BUTTONS = [
    "Canvas/TutorialOverlay/Close",
    "Canvas/ExitPanel/Dialog/No",
    "Canvas/RateUsPanel/Dialog/Later",
    "Canvas/SettingsPanel/Dialog/Back",
    "Canvas/SkyPanel/Back",
    "Canvas/LevelPanel/Back",
    "Canvas/ModePanel/Back",
    "Canvas/GaragePanel/TopBar/Back",
    "Canvas/HomePanel/Side/Exit",
]


def back_key():
    """Esc / Android back: goes back one panel, and on the home panel asks to quit."""
    return {"name": "BackKey", "components": [
        {"type": "BackKey", "buttons": ["@%s#Button" % p for p in BACK_BUTTONS],
         "whileShown": ["@Canvas/LoadingPanel"]}]}


UI_LOCK = "#8a93a8"
UI_TILE_LOCKED = "#2a3350"


def _rt(x, y, w, h, anchor=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": [0.5, 0.5],
            "anchoredPosition": [x, y], "sizeDelta": [w, h]}


def _img(color, radius=0):
    return {"type": "Image", "color": color, "cornerRadius": radius, "raycastTarget": False}


def padlock(name, x, y, scale=1.0, color=UI_LOCK, hole="#1b2238"):
    """A padlock from rounded rectangles: the shackle (a ring) above the body."""
    s = scale
    return {"name": name, "components": [_rt(x, y, 40 * s, 44 * s)], "children": [
        {"name": "Shackle", "components": [_rt(0, 9 * s, 24 * s, 26 * s), _img(color, 12 * s)]},
        {"name": "Hole", "components": [_rt(0, 7 * s, 12 * s, 18 * s), _img(hole, 6 * s)]},
        {"name": "Body", "components": [_rt(0, -8 * s, 34 * s, 24 * s), _img(color, 5 * s)]}]}


def level_tile_look(path):
    return [{"type": "LockedLook", "lockedView": "@" + path + "/Locked", "passedView": "@" + path + "/Passed"}]


def level_tile_views(n):
    """A locked tile shows its number small with a padlock; a passed one a tick in its corner."""
    locked = {"name": "Locked", "active": False, "components": [_rt(0, 0, 96, 96), _img(UI_TILE_LOCKED, 16)],
              # 28 px bold takes 33 px a line: a 36 px box holds it, above the padlock.
              "children": [{"name": "Number", "components": [_rt(0, 24, 80, 36),
                                                             {"type": "Text", "text": str(n), "fontSize": 28,
                                                              "color": UI_LOCK, "bold": True}]},
                           padlock("Padlock", 0, -14, 0.8, hole=UI_TILE_LOCKED)]}
    passed = {"name": "Passed", "active": False, "components": [_rt(30, 30, 34, 34), _img("#34a853", 17)],
              "children": [{"name": "Tick", "components": [_rt(0, 0, 34, 34),
                                                           {"type": "Text", "text": "\u2713", "fontSize": 28,
                                                            "bold": True}]}]}
    return [locked, passed]


MODE_NAMES = [m["name"] for m in modes.MODES]
# Each mode opens once the one before it is finished up to its threshold.
MODE_RULES = [""] + ["Finish level %d of %s" % (m["threshold"], m["name"]) for m in modes.MODES[:-1]]


def mode_lock_view(i):
    """A locked mode card: dimmed, with a padlock and the rule that opens it."""
    if i == 0:
        return []
    # The card's own size: a wider view would reach under the next card,
    # which is drawn after it and cuts its words. "CHECKPOINTS" in 28 px
    # bold needs 222 px: names and rules get 224, 2 px to each edge.
    return [{"name": "Locked", "active": False, "components": [_rt(0, 0, 228, 340), _img("#161d31ff", 24)],
             "children": [{"name": "Number", "components": [_rt(0, 144, 224, 36),
                                                            {"type": "Text", "text": "MODE %d" % (i + 1),
                                                             "fontSize": 28, "color": "#8a93ab", "bold": True}]},
                          {"name": "Title", "components": [_rt(0, 110, 224, 44),
                                                           {"type": "Text", "text": MODE_NAMES[i],
                                                            "fontSize": 28, "color": "#8a93ab", "bold": True}]},
                          padlock("Padlock", 0, 50, 1.6),
                          {"name": "Rule", "components": [_rt(0, -70, 224, 136),
                                                          {"type": "Text", "text": MODE_RULES[i] + " to open",
                                                           "fontSize": 28, "color": "#ffffff", "bold": True}]}]}]
