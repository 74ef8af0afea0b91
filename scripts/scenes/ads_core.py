"""The ad kit's scene content, added to the start-up and menu scenes that
make_menu_scenes.py writes (add_to wraps its startup_scene and garage_scene):

  Startup  the "AdKit" object: the ad configuration with the product's
           values, the network bootstrap, the interstitial placements and
           the remote settings mapping (persistent single instances)
  garage   the consent gate in place of the plain start panel, the consent
           panel, the withdraw and privacy controls in the settings dialog,
           and the interstitial and banner components of the menu's panels

The identifiers are those of our simulated ad networks: primary app ids
"tra-app:<name>", ad units "tra-unit:<name>"; the secondary network's game
id is all digits, its placements are plain names.
"""
from scenes.scene_tree import find

PRODUCT = "Tarmac Run"
PRIVACY_POLICY = "https://example.com/tarmac-run/privacy"

# Ad positions (the primary network's numbering).
TOP, BOTTOM, TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT, CENTER = range(7)
# PanelType, ShowStatus, ShowHide and the banner targets.
EXIT, FAIL, PAUSE, COMPLETE, LEVEL_LOADING, SPLASH_LOADING = range(6)
SHOWN, HIDDEN = 0, 1
SHOW, HIDE = 0, 1
SMALL, MEDIUM, LARGE, NO_BANNER = range(4)

# The product's ad configuration (AdsDataManager's scene values).
AD_CONFIG = {
    "admobAppID": "tra-app:tarmac-run",
    "zorvoAppID": "5102734",
    "adMobTestMode_TestAdUnits": False,
    "adMobTestMode_RealAdUnits": False,
    "zorvoTestMode": False,
    "gameTestMode": False,
    "testDeviceIDs": ["tra-device:studio-phone-1", "tra-device:studio-tablet-1"],
    "SmallBannerAdsOnOff": True,
    "smallBannerID": "tra-unit:tarmac-run-small-banner",
    "MediumBannerAdsOnOff": True,
    "mediumBannerID": "tra-unit:tarmac-run-medium-banner",
    "LargeBannerAdsOnOff": True,
    "largeBannerID": "tra-unit:tarmac-run-large-banner",
    "AdaptiveBannerAdsOnOff": True,
    "adaptiveBannerID": "tra-unit:tarmac-run-adaptive-banner",
    "interstitialID": "tra-unit:tarmac-run-interstitial",
    "SplashLoadingAdsOnOff": True,
    "LevelLoadingAdsOnOff": True,
    "FailAdsOnOff": True,
    "CompleteAdsOnOff": True,
    "PauseAdsOnOff": True,
    "ExitAdsOnOff": True,
    "zorvoImageID": "tarmac_image",
    "zorvoVideoID": "tarmac_video",
    "AdmobRewardedID": "tra-unit:tarmac-run-rewarded",
    "zorvoRewardedID": "tarmac_rewarded",
    "SplashLoadingAds": "A",
    "LevelLoadingAds": "AZ",
    "FailAds": "ZA",
    "CompleteAds": "AZ",
    "PauseAds": "Z",
    "ExitAds": "ZA",
    "RewardedAds": "AZ",
    "RewardedAdsOnOff": True,
    "largeBannerPosition": CENTER,
    # No interstitial within 45 s of the last full-screen ad closing.
    "InterstitialCooldownSeconds": 45,
    "AutoAnalyticsForProgression": True,
    "MorethanOneMode": True,
    "LevelString": "Level",
    "ModeString": "Mode",
}


def ad_kit_components():
    return [dict({"type": "AdsDataManager"}, **AD_CONFIG),
            {"type": "AdsStarter"},
            {"type": "AdsController"},
            {"type": "AdPace"},
            {"type": "ZorvoRemote"}]


# ---------------------------------------------------------------- helpers

def ad_child(panel, name, components):
    """An invisible child of a panel, carrying ad components: it is switched
    on and off with its panel."""
    panel.setdefault("children", []).append({"name": name, "components": components})


def panel_ads(kind, status=SHOWN):
    return {"type": "PanelAdsController", "panelType": kind, "showStatus": status}


def banner_list(entries, status=SHOWN):
    return {"type": "BannerTransformer", "showStatus": status,
            "bannerData": [{"targetBanner": b, "adPosition": p} for b, p in entries]}


def one_banner(target):
    return {"type": "Vesk_BannerTransformer", "targetBanner": target}


def adaptive(show_hide, status=SHOWN):
    return {"type": "AdaptiveBannerController", "showStatus": status, "showHide": show_hide}


# ---------------------------------------------------------------- scenes

def startup(doc):
    kit = find(doc["objects"], "AdKit")
    kit["components"] = ad_kit_components()
    return doc


def consent_panel(m):
    """The consent question: heading, the product name and the consent text,
    decline and accept with equal weight (same size, same look), and the
    privacy policy between them. No ad is requested before the answer, so
    no banner can stand over the card; it still leaves the bottom strip
    free, where the adaptive banner appears once the answer is in."""
    gate = "@MenuHandler#GDPRCompliance"
    text = (PRODUCT + " collects and uses data about you to enable core gameplay, fulfil your purchases, tailor "
            "your game experience, improve your games, and provide you with customer service.\n\n"
            "To help support our games, we ask you for consent for the collection and sharing of data about your "
            "ad personalization and measurements by our partners.")
    top = (0.5, 1)
    card = m.obj("Card", [m.rt(0, 40, 940, 500), m.image(m.col("ui_panel_light"), 24)], [
        m.label("Heading", "Privacy Concerns & Data Usage", m.rt(0, -34, 880, 56, top), 40, bold=True),
        m.label("Text", text, m.rt(0, -104, 860, 270, top), 28, m.col("ui_text")),
        m.primary("Decline", "DECLINE", m.rt(-300, 36, 260, 80, (0.5, 0), (0.5, 0)),
                  [m.call("ConsentDeclined", target=gate)], 36),
        m.button("Privacy", "PRIVACY\nPOLICY", m.rt(0, 36, 220, 80, (0.5, 0), (0.5, 0)),
                 [m.call("OpenURL", PRIVACY_POLICY, target=gate)], size=28),
        # The gate adds its ConsentGiven listener to this button when it runs.
        m.primary("Accept", "ACCEPT", m.rt(300, 36, 260, 80, (0.5, 0), (0.5, 0)),
                  [m.hide("Canvas/ConsentPanel")], 36),
    ])
    # No fixed-size banner over the question (the home panel under it may
    # have shown one as the scene woke).
    ads = {"name": "Ads", "components": [one_banner(NO_BANNER), adaptive(HIDE)]}
    return m.panel("ConsentPanel", [card, ads], backdrop=m.col("ui_backdrop"), switch=True)


def withdraw_confirm(m):
    """Asks before consent is withdrawn: the game restarts and asks again."""
    gate = "@MenuHandler#GDPRCompliance"
    bottom = (0.5, 0)
    return m.panel("WithdrawConfirm", [m.dialog("Dialog", 720, 320, [
        m.label("Question", "Withdraw your consent?", m.rt(0, -60, 660, 56, (0.5, 1)), 40, bold=True),
        m.label("Detail", "The game restarts and asks you again.", m.rt(0, -120, 660, 44, (0.5, 1)), 28,
                m.col("ui_text_dim")),
        m.button("Withdraw", "WITHDRAW", m.rt(-150, 40, 260, 80, bottom, bottom),
                 [m.hide("Canvas/WithdrawConfirm"), m.call("ConsentWithDrawn", target=gate)], m.col("ui_danger")),
        m.primary("Keep", "KEEP", m.rt(150, 40, 260, 80, bottom, bottom), [m.hide("Canvas/WithdrawConfirm")]),
    ])], backdrop=m.col("ui_backdrop"), switch=True)


def garage(m, doc):
    objects = doc["objects"]
    handler = find(objects, "MenuHandler")
    handler["components"] = [c for c in handler["components"] if c["type"] != "MenuStartPanel"]
    handler["components"].append({"type": "GDPRCompliance", "gdprPanel": "@Canvas/ConsentPanel",
                                  "mainPanel": "@Canvas/HomePanel",
                                  "consentOkay": "@Canvas/ConsentPanel/Card/Accept#Button",
                                  "TotalCoins": "@Canvas/GaragePanel/TopBar/Coins"})
    canvas = find(objects, "Canvas")
    # Last, so it is drawn over every panel; the mode panel stays the fifth
    # child of the canvas.
    canvas["children"].append(consent_panel(m))
    canvas["children"].append(withdraw_confirm(m))

    gate = "@MenuHandler#GDPRCompliance"
    # The settings dialog: withdraw consent, which asks first (it restarts
    # the game), and the policy.
    dialog = find(objects, "Canvas/SettingsPanel/Dialog")
    dialog["children"].append(m.button("WithdrawConsent", "WITHDRAW\nCONSENT",
                                       m.rt(275, 30, 230, 84, (0.5, 0), (0.5, 0)),
                                       [m.show("Canvas/WithdrawConfirm")], m.col("ui_danger"), size=28))
    dialog["children"].append(m.button("PrivacyPolicy", "PRIVACY\nPOLICY",
                                       m.rt(-275, 30, 230, 84, (0.5, 0), (0.5, 0)),
                                       [m.call("OpenURL", PRIVACY_POLICY, target=gate)], size=28))

    # The splash-loading interstitial, as the player leaves the home panel
    # for the garage.
    play = find(objects, "Canvas/HomePanel/Side/Play")
    next(c for c in play["components"] if c["type"] == "Button")["onClick"].append(
        m.call("ShowLoadingAds", target=gate))

    # Banners: a small one at the bottom centre of the home panel, whose
    # side column holds the title at the top and leaves the bottom strip
    # free (at the top it covered the title), none over the garage, the
    # mode, level and sky choices or the settings; the adaptive banner
    # (bottom) only where no control sits at the bottom.
    ad_child(find(objects, "Canvas/HomePanel"), "Ads", [banner_list([(SMALL, BOTTOM)]), adaptive(HIDE)])
    for p in ["GaragePanel", "ModePanel", "LevelPanel", "SkyPanel", "SettingsPanel", "TutorialOverlay"]:
        ad_child(find(objects, "Canvas/" + p), "Ads", [one_banner(NO_BANNER), adaptive(HIDE)])
    ad_child(find(objects, "Canvas/LoadingPanel"), "Ads",
             [panel_ads(LEVEL_LOADING), one_banner(NO_BANNER), adaptive(SHOW)])
    ad_child(find(objects, "Canvas/ExitPanel"), "Ads", [panel_ads(EXIT), one_banner(NO_BANNER), adaptive(SHOW)])
    return doc


def add_to(m):
    """Wraps the start-up and menu scene builders of make_menu_scenes (`m`)."""
    base_startup, base_garage = m.startup_scene, m.garage_scene
    m.startup_scene = lambda: startup(base_startup())
    m.garage_scene = lambda: garage(m, base_garage())
