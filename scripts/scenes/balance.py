"""The coin balance on every menu screen, from one look.

  add_to_home(scene)   the home screen ("MainMenu"): a counter at the top
  add_to_menu(scene)   the menu scene: a counter on the home panel, and the
                       garage's top-bar counter made to follow every change

Each counter carries a CoinBalanceLabel: it shows the stored "Coins" and
shows "+N" beside itself when the balance rises (a video's grant, say), so
every screen shows the figure the store holds as it changes.
"""
import make_menu_scenes as m
from scenes.scene_tree import find

GAIN_COLOR = "#1b5e20f0"
GAIN_TEXT = "#b9f6ca"


def gain_badge():
    """The "+N" beside a counter, left of it, hidden until the balance rises."""
    return m.obj("Gain", [m.rt(-10, 0, 170, 60, (0, 0.5), (1, 0.5)), m.image(GAIN_COLOR, 14, raycast=False)], [
        m.label("Amount", "+0", m.stretch(), 34, GAIN_TEXT, True)], active=False)


def follow(box, path):
    """Makes the counter `box` (at `path`, with an "Amount" text) follow "Coins"."""
    box["components"].append({"type": "CoinBalanceLabel", "amount": "@%s/Amount#Text" % path,
                              "gain": "@%s/Gain" % path})
    box.setdefault("children", []).append(gain_badge())
    return box


def counter(path, rect):
    """A coin pill: the coin, the balance in digits, "+N" beside it."""
    name = path.split("/")[-1]
    box = m.obj(name, [rect, m.image(m.col("ui_panel_light"), 32, raycast=False)], [
        m.coin("Icon", 36, 0, 46, (0, 0.5)),
        m.label("Amount", "0", m.rt(-22, 0, 170, 56, (1, 0.5), (1, 0.5)), 36, m.col("ui_coin"), True, 5),
    ])
    return follow(box, path)


def add_to_home(scene):
    # Top right, clear of the title card; this screen shows no ads.
    find(scene["objects"], "Canvas/HomePanel")["children"].append(
        counter("Canvas/HomePanel/Coins", m.rt(-24, -24, 250, 64, (1, 1), (1, 1))))
    return scene


def add_to_menu(scene):
    garage = "Canvas/GaragePanel/TopBar/Coins"
    follow(find(scene["objects"], garage), garage)
    # The home panel: at the right, under the banner slot along the top
    # right (50 dp, 100 units of a 360 dp tall screen) and above the offer.
    find(scene["objects"], "Canvas/HomePanel")["children"].append(
        counter("Canvas/HomePanel/Coins", m.rt(-30, -118, 250, 64, (1, 1), (1, 1))))
    return scene
