"""Small pictures of each sky for the sky cards: a graded sky, its sun or moon, and the land it
sits over (city blocks, snowy peaks, dunes, green hills with a tree, a starry night). The land
strip and the tree take the sky's ground look ("ground" in skies.json), as the level will show."""

DRAWN_W = 192            # the width the pictures below are drawn in
W, H = 168, 170          # the picture, placed by its top edge 12 below the card's top
K = W / DRAWN_W          # across: the drawing is narrowed to W, so five cards fit a 4:3 screen
GROUND = 34              # the land strip at the bottom


def _hex(c):
    return [int(c[i:i + 2], 16) for i in (1, 3, 5)]


def _mix(a, b, t):
    pa, pb = _hex(a), _hex(b)
    return "#" + "".join("%02x" % round(pa[i] + (pb[i] - pa[i]) * t) for i in range(3))


def _o(name, x, y, w, h, color, radius=0):
    """A rectangle by its bottom-left corner inside the picture (x and w in the drawing's width)."""
    return {"name": name, "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
         "anchoredPosition": [round(x * K, 2), y], "sizeDelta": [round(w * K, 2), h]},
        {"type": "Image", "color": color, "cornerRadius": radius, "raycastTarget": False}]}


def _peak(name, cx, base, width, height, color, cap=None, slices=10):
    parts = []
    h = height / slices
    for i in range(slices):
        w = width * (1 - i / slices)
        c = cap if cap and i >= slices * 0.65 else color
        parts.append(_o("%s_%d" % (name, i), cx - w / 2, base + i * h, w, h + 0.5, c))
    return parts


SUN = 0.75                # about what the level's sun adds to the sky's ambient on open ground


def _look(s, material, fallback):
    """The colour the sky gives a ground or foliage material as the level lights it (the sky's
    ambient and the sun), or the fallback."""
    c = s.get("ground", {}).get(material)
    if c is None:
        return fallback
    tint, ambient = _hex(c), _hex(s.get("ambient", "#7a7f8a"))
    return "#" + "".join("%02x" % min(255, round(tint[i] * (ambient[i] / 255 + SUN))) for i in range(3))


def _land(kind, s):
    g = s["bottom"]                     # blocks and rock
    land = _look(s, "ground", g)        # dunes, hills: the ground the level shows
    far = _mix(s["horizon"], land, 0.55)
    parts = []
    if kind == "City":
        for i, (x, w, h) in enumerate([(4, 26, 62), (32, 20, 88), (54, 30, 50), (86, 22, 104), (110, 28, 70),
                                       (140, 18, 92), (160, 28, 58)]):
            parts.append(_o("Block%d" % i, x, GROUND, w, h, _mix(g, "#2b2d33", 0.35)))
            for k in range(int(h // 18)):
                parts.append(_o("Window%d_%d" % (i, k), x + w / 2 - 3, GROUND + 8 + k * 18, 6, 7, "#f4d27a"))
    elif kind == "Mountains":
        parts += _peak("PeakA", 60, GROUND, 120, 92, _mix(g, "#3a4656", 0.3), "#f4f7fb")
        parts += _peak("PeakB", 128, GROUND, 128, 112, g, "#ffffff")
    elif kind == "Desert":
        parts.append(_o("DuneFar", 0, GROUND - 14, 124, 40, far, 20))
        parts.append(_o("DuneNear", 66, GROUND - 18, 126, 46, _mix(land, s["horizon"], 0.25), 23))
        parts.append(_o("Cactus", 38, GROUND, 8, 34, "#5c7a3a", 4))
        parts.append(_o("CactusArm", 30, GROUND + 14, 22, 7, "#5c7a3a", 3))
    elif kind == "Meadows":
        parts.append(_o("HillFar", 0, GROUND - 20, 140, 54, _mix(land, s["horizon"], 0.35), 27))
        parts.append(_o("HillNear", 74, GROUND - 24, 118, 58, _mix(land, "#2f6a2a", 0.2), 29))
        parts.append(_o("Trunk", 150, GROUND + 18, 6, 22, "#6b4a2e"))
        parts.append(_o("Crown", 138, GROUND + 34, 30, 30, _look(s, "tree_leaf", "#2f7a34"), 15))
    elif kind == "Night":
        for i, (x, y) in enumerate([(18, 150), (44, 128), (70, 158), (96, 136), (120, 160), (150, 140),
                                    (176, 156), (30, 104), (132, 116), (84, 110)]):
            parts.append(_o("Star%d" % i, x, y, 3, 3, "#e8ecff"))
        parts.append(_o("Hill", 0, GROUND - 18, DRAWN_W, 40, _mix(land, "#121a33", 0.5), 20))
    return parts


def preview(kind, s):
    """The picture as one object, filling the card's top like the old colour bands did."""
    bands = 14
    sky_h = H - GROUND
    parts = []
    for i in range(bands):  # from the top colour down to the horizon
        y = H - (i + 1) * sky_h / bands
        parts.append(_o("Band%d" % i, 0, y, DRAWN_W, sky_h / bands + 0.5, _mix(s["top"], s["horizon"], i / (bands - 1))))
    light = {"Night": ("Moon", 140, 120, 26, "#f2f0dc"), "Desert": ("Sun", 120, 92, 36, "#fff1b8"),
             "City": ("Sun", 34, 110, 24, "#eef0f2")}.get(kind, ("Sun", 150, 118, 30, "#fff4c2"))
    name, x, y, d, c = light
    parts.append(_o(name, x, y, d, round(d * K, 2), c, round(d * K / 2, 2)))  # round: as tall as it is wide
    parts.append(_o("Ground", 0, 0, DRAWN_W, GROUND, _look(s, "ground", s["bottom"])))
    parts += _land(kind, s)
    return {"name": "Preview", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
         "anchoredPosition": [0, -12], "sizeDelta": [W, H]},
        {"type": "Image", "color": "#00000000", "raycastTarget": False}],
        "children": parts}
