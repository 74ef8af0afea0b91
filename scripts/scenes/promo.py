"""Cross-promotion content of the generated scenes.

Called by make_menu_scenes.py after it wrote its scenes; adds, in blocks of
their own:

  Startup.json    the "CrossPromotion" object: the creative cache
                  (OfflineAdDealer), the interstitial manager
                  (OfflineAdsShowManager, with the built-in images and
                  addresses) and OfflineAdsStarter, which calls GetAds once
                  the ad configuration holds this run's values; and the
                  cross-promotion values of the ad configuration, where the
                  scene carries one
  MainMenu.json   four icon slots beside the home card; the exit
                  interstitial on the exit dialog
  garage.json     four small slots (garage, mode and sky panels); the
                  loading interstitial on the loading panel, the exit
                  interstitial on the exit dialog
  prefabs/promo/  the slot button templates and the interstitial template

The large slots and the fail, pause and complete interstitials of the level
scene are blocks of assets/scenes/Level.json (hand-edited).
"""
import json
import os

from scenes.scene_tree import find

# The store's product-page address for a package identifier.
STORE_PAGE = "https://play.google.com/store/apps/details?id="

# Our sister games: store package and built-in picture number. The pictures
# are drawn by scripts/make_promo_images.py (assets/textures/promo/).
GAMES = {
    "dune": "com.example.dunebuggyrally",
    "harbor": "com.example.harbortugboss",
    "snow": "com.example.snowplowhero",
    "sky": "com.example.skycargopilot",
    "tractor": "com.example.tractorvalley",
}
SLOT_GAMES = ["dune", "harbor", "snow", "sky"]  # slot number 1..4
INTER_GAMES = {"Loading": "sky", "Fail": "dune", "Pause": "harbor", "Complete": "tractor", "Exit": "snow"}

ICON, SMALL, LARGE = 0, 4, 8  # first AdType value of each family
TEMPLATES = {ICON: ("promo/IconAd", [150, 150]), SMALL: ("promo/SmallAd", [384, 60]),
             LARGE: ("promo/LargeAd", [300, 250])}
# The large slots beside the level's fail and pause cards (Level.json): a
# smaller picture, so a 4:3 tablet's 960-wide canvas leaves the card's
# buttons clear.
SIDE_LARGE = ("promo/LargeAdSide", [170, 142])
KIND = {ICON: "icon", SMALL: "small", LARGE: "large"}

# The ad configuration's cross-promotion values in the shipped scene: the
# built-in slots are on; the downloaded creatives and the interstitials
# wait for the remote settings (addresses and switches).
CONFIG = {
    "OfflineIconBannerAdsOnOff": False, "OfflineSmallBannerAdsOnOff": False, "OfflineLargeBannerAdsOnOff": False,
    "OfflineIconBannerAdsOnOff_1": True, "OfflineSmallBannerAdsOnOff_1": True, "OfflineLargeBannerAdsOnOff_1": True,
    "OfflineIconBannerAds": "OnOff", "OfflineSmallBannerAds": "OnOff", "OfflineLargeBannerAds": "OnOff",
    "OfflineExitInterstitialAdsOnOff": False, "OfflineLoadingInterstitialAdsOnOff": False,
    "OfflineFailInterstitialAdsOnOff": False, "OfflinePausegInterstitialAdsOnOff": False,
    "OfflineCompleteInterstitialAdsOnOff": False,
    "OfflineExitAds": "OnOff", "OfflinePauseAds": "OnOff", "OfflineCompleteAds": "OnOff", "OfflineFailAds": "OnOff",
    "OfflineLoadingAds": "OnOff",
}
for n, game in enumerate(SLOT_GAMES, start=1):
    for kind in ("icon", "small", "large"):
        CONFIG["%sAdTargetLink%d" % (kind, n)] = GAMES[game]
for moment, game in INTER_GAMES.items():
    CONFIG[moment.lower() + "InterAdTargetLink"] = STORE_PAGE + GAMES[game]


def slot(m, name, path, ad_type, x, y, anchor=(0.5, 0.5)):
    """A slot at `path` (its parent's path + name): a marker where the
    button stands and the controller that builds it."""
    family = ad_type - ad_type % 4
    number = ad_type % 4 + 1
    game = SLOT_GAMES[number - 1]
    template, size = TEMPLATES[family]
    marker = m.rt(x, y, size[0], size[1], anchor)
    return m.obj(name, [m.stretch(), {
        "type": "OfflineAdOnOffController", "whichAd": ad_type, "adTemplate": template, "adPos": "@" + path + "/AdPos",
        "packageName": GAMES[game], "adTexture": "promo/%s_%d" % (KIND[family], number)}],
        [m.obj("AdPos", [marker])])


def moment(m, show):
    """Shows a cross-promotion interstitial each time its panel opens."""
    return m.obj("PromoInterstitial", [{"type": "OfflineInterAdMoment", "showAd": show}])


def button_template(m, name, size):
    """The picture is the button; a small "AD" tag in its corner says what it is."""
    tag = m.obj("Tag", [m.rt(0, 0, 52, 32, (0, 1), (0, 1)), m.image("#000000a0", raycast=False)],
                [m.label("Label", "AD", m.stretch(), 28, m.col("ui_text"), True)])
    return {"object": m.obj(name, [m.rt(0, 0, size[0], size[1]), {"type": "Image", "color": "#ffffff"},
                                   {"type": "Button"}], [tag])}


def interstitial_template(m):
    """Full screen: a dark backdrop that takes every tap off the screen
    below, the 16:9 picture as one button, a close button on its corner."""
    root = "OfflineInterAd"
    return {"object": m.obj(root, [m.stretch(), m.image("#000000d8")], [
        m.obj("Creative", [m.rt(0, 0, 1120, 630), {"type": "Image", "color": "#ffffff"}, {"type": "Button"}]),
        m.obj("Close", [m.rt(-20, -20, 76, 76, (1, 1), (1, 1)), m.image(m.col("ui_danger"), 38),
                        {"type": "Button", "onClick": [{"target": "@" + root + "/Close#OfflineInterAdClose",
                                                        "op": "Close"}]},
                        {"type": "OfflineInterAdClose", "target": "@" + root}],
              [m.label("Label", "X", m.stretch(), 38, m.col("ui_text"), True)]),
        m.label("Tag", "AD", m.rt(24, -24, 80, 40, (0, 1), (0, 1)), 28, m.col("ui_text_dim"), True),
    ])}


def crosspromotion_object():
    manager = {"type": "OfflineAdsShowManager", "OfflineInterAd": "promo/OfflineInterAd"}
    for moment_name, game in INTER_GAMES.items():
        manager["APK_%sInterTexture" % moment_name] = "promo/inter_%s" % moment_name.lower()
        manager["APK_%sInterLink" % moment_name] = STORE_PAGE + GAMES[game]
    return {"name": "CrossPromotion", "components": [{"type": "OfflineAdDealer"}, manager,
                                                     {"type": "OfflineAdsStarter"}]}


def add_children(objects, path, children):
    find(objects, path).setdefault("children", []).extend(children)


def configure(objects):
    """The cross-promotion values of the ad configuration, wherever the
    scene carries one (values already there are kept)."""
    def visit(o):
        for c in o.get("components", []):
            if c.get("type") == "AdsDataManager":
                for k, v in CONFIG.items():
                    c.setdefault(k, v)
        for ch in o.get("children", []):
            visit(ch)
    for o in objects:
        visit(o)


def startup(m, doc):
    doc["objects"].append(crosspromotion_object())
    configure(doc["objects"])


def main_menu(m, doc):
    o = doc["objects"]
    p = "Canvas/HomePanel"
    # Beside the home card (640 wide in the middle): two icons a side, held
    # to the screen's edges so they stay clear of the card on a 4:3 tablet.
    add_children(o, p, [slot(m, "PromoIcon_%d" % (i + 1), p + "/PromoIcon_%d" % (i + 1), ICON + i,
                             x, y, anchor) for i, (x, y, anchor) in
                        enumerate([(10, 110, (0, 0.5)), (10, -90, (0, 0.5)), (-10, 110, (1, 0.5)), (-10, -90, (1, 0.5))])])
    add_children(o, "Canvas/ExitPanel", [moment(m, "ShowExitAd")])


def garage(m, doc):
    o = doc["objects"]
    g = "Canvas/GaragePanel"
    # Below the top bar, in the corners, clear of the car and the arrows.
    add_children(o, g, [slot(m, "PromoSmall_1", g + "/PromoSmall_1", SMALL + 0, 24, -110, (0, 1)),
                        slot(m, "PromoSmall_2", g + "/PromoSmall_2", SMALL + 1, -24, -110, (1, 1))])
    # Beside the back buttons of the mode and sky panels.
    add_children(o, "Canvas/ModePanel", [slot(m, "PromoSmall_3", "Canvas/ModePanel/PromoSmall_3", SMALL + 2,
                                              -40, 45, (1, 0))])
    add_children(o, "Canvas/SkyPanel", [slot(m, "PromoSmall_4", "Canvas/SkyPanel/PromoSmall_4", SMALL + 3,
                                             -40, 45, (1, 0))])
    add_children(o, "Canvas/LoadingPanel", [moment(m, "ShowLoadingAd")])
    add_children(o, "Canvas/ExitPanel", [moment(m, "ShowExitAd")])


def add_cross_promotion(m):
    """`m` is make_menu_scenes (its helpers and writer)."""
    for family, (name, size) in TEMPLATES.items():
        m.write("prefabs/%s.json" % name, button_template(m, name.split("/")[1], size))
    m.write("prefabs/%s.json" % SIDE_LARGE[0], button_template(m, SIDE_LARGE[0].split("/")[1], SIDE_LARGE[1]))
    m.write("prefabs/promo/OfflineInterAd.json", interstitial_template(m))
    for scene, patch in (("Startup", startup), ("MainMenu", main_menu), ("garage", garage)):
        path = os.path.join(m.ASSETS, "scenes", scene + ".json")
        with open(path) as f:
            doc = json.load(f)
        patch(m, doc)
        m.write("scenes/%s.json" % scene, doc)
