"""Garage look: car names, the chosen-paint ring, swatch edges, BUY dimmed while coins are short."""

SWATCHES = [("Red", "#d83a2e"), ("Blue", "#2f6fd8"), ("Yellow", "#f2c230"),
            ("Green", "#2fa85a"), ("White", "#f2f2f2"), ("Black", "#24262c")]
# In garage order, as the level's car list.
CAR_NAMES = ["HATCH", "CRUISER", "RANGER", "SPRINTER", "BLAZER", "STORM GT"]

# The bottom strip the ad kit's adaptive banner takes as soon as it loads: 15%
# of the screen height at most (54 dp on a 360 dp tall screen), 108 of the
# canvas's 720 units. Menu buttons stay above it.
BANNER_STRIP = 112

EDGE = "#8a93a8"     # a thin light edge, so a dark swatch shows on the dark strip
CHOSEN = "#ffffff"   # the ring round the paint the car wears


def _rt(x, y, w, h, anchor=(0, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": [0.5, 0.5],
            "anchoredPosition": [x, y], "sizeDelta": [w, h]}


def _img(color, radius):
    return {"type": "Image", "color": color, "cornerRadius": radius, "raycastTarget": False}


def swatch(name, color, x, calls):
    """The chosen ring and the edge (drawn first, behind), then the swatch itself."""
    return [
        {"name": name + "Chosen", "active": False, "components": [_rt(x, 0, 64, 64), _img(CHOSEN, 32)],
         "children": [{"name": "Gap", "components": [_rt(0, 0, 58, 58, (0.5, 0.5)), _img("#1b2238", 29)]}]},
        {"name": name + "Edge", "components": [_rt(x, 0, 54, 54), _img(EDGE, 27)]},
        {"name": name, "components": [_rt(x, 0, 50, 50), {"type": "Image", "color": color, "cornerRadius": 25},
                                      {"type": "Button", "onClick": calls}, {"type": "ClickSound"}]},
    ]


def car_name():
    """The name of the car shown, under the top bar."""
    return {"name": "CarName", "components": [
        _rt(0, -128, 640, 60, (0.5, 1)),
        {"type": "Text", "text": CAR_NAMES[0], "fontSize": 44, "color": "#ffffff", "bold": True}]}


def add_look(panel, path, prices):
    assert len(CAR_NAMES) == len(prices)
    panel["components"].append({
        "type": "GarageLook", "carNames": CAR_NAMES, "carName": "@" + path + "/CarName#Text",
        "swatches": ["@%s/Paint/%s" % (path, n) for n, _ in SWATCHES],
        "chosenMarks": ["@%s/Paint/%sChosen" % (path, n) for n, _ in SWATCHES],
        "buy": "@" + path + "/BottomBar/Buy#Button"})
    return panel
