"""Rewarded-video content of the generated scenes.

  add_to_startup(scene)  the persistent rewarded-video manager and controller
                         (build index 0, kept for the whole run)
  add_to_menu(scene)     the garage's watch-video button state and notice,
                         and the 18-step video offer panel with its opener
                         on the home panel

Called from make_menu_scenes.py on the scene it built, so this file holds
everything the rewarded videos add to the menu scenes.
"""
import make_menu_scenes as m
from scenes.scene_tree import find

RELAY = "@RewardedVideo#RewardedVideoRelay"
OFFER = "Canvas/VideoOfferPanel"
STEPS = 18
COLUMNS = 6
# The kind the offer's steps store under "Rewarded" for the controller.
OFFER_KIND = "cash"
# The coins each step of the offer pays when its video is watched to the
# end, stated on its button: every sixth video pays a bonus.
STEP_REWARDS = [200, 200, 200, 200, 200, 1000] * 3
# What the garage's video pays besides the car shown.
GARAGE_VIDEO_COINS = 500
VIDEO_COLOR = "#7b4bc4"


def notice(name, rect, message):
    """A short notice, hidden until a reward button finds no video ready."""
    return m.obj(name, [rect, m.image(m.col("ui_panel_light"), 20, raycast=False)], [
        m.label("Message", message, m.stretch(16, 8, 16, 8), 28, m.col("ui_text"), True),
    ], active=False)


def video_button_state(notice_path, controller=False):
    c = {"type": "RewardedVideoButton", "notice": "@" + notice_path}
    if controller:
        c["throughController"] = True
    return c


def add_to_startup(scene):
    scene["objects"].append(m.obj("RewardedVideo", [
        {"type": "RewardedVideoManager"},
        # The controller loads no new ad by itself; a closed video asks for the next one here.
        {"type": "RewardedVideoController",
         "OnAdClosedEvent": [{"target": "@RewardedVideo#RewardedVideoController", "op": "RequestRewardedVideos"}]},
    ]))
    return scene


def offer_panel():
    top = (0.5, 1)
    steps = []
    for i in range(STEPS):
        row, colm = divmod(i, COLUMNS)
        steps.append(m.button("Step%d" % i, "#%d\n+%d" % (i + 1, STEP_REWARDS[i]),
                              m.rt(-375 + colm * 150, -row * 112, 130, 100, top),
                              [m.call("ShowRewardedVideo", OFFER_KIND, target=RELAY)], VIDEO_COLOR, size=28))
        steps[-1]["components"].append(video_button_state(OFFER + "/Dialog/NoVideo", controller=True))
    # 500 high in the middle: clear of the home panel's banner at the top
    # right and of the adaptive banner along the bottom edge.
    return m.panel("VideoOfferPanel", [m.dialog("Dialog", 940, 500, [
        m.label("Title", "VIDEO OFFER", m.rt(0, -20, 700, 56, top), 44, bold=True),
        m.label("Hint", "Watch them in order: each video you finish opens the next.",
                m.rt(0, -78, 900, 40, top), 28, m.col("ui_text_dim")),
        m.obj("Steps", [m.rt(0, -130, 900, 324, top)], steps),
        m.button("Close", "X", m.rt(-16, -16, 64, 64, (1, 1), (1, 1)), [m.hide(OFFER)], m.col("ui_danger"),
                 size=36, radius=32),
        notice("NoVideo", m.rt(0, 0, 640, 80), "No video is ready yet. Try again soon."),
    ])], backdrop="#000000a0", switch=True)


def add_to_menu(scene):
    # The garage's watch-video button dims while no video is ready and
    # shows a notice when pressed then.
    garage = "Canvas/GaragePanel"
    find(scene["objects"], garage)["children"].append(
        notice("NoVideo", m.rt(0, 170, 560, 90), "No video is ready yet. Try again soon."))
    watch = find(scene["objects"], garage + "/BottomBar/Lock/WatchVideo")
    watch["components"].append(video_button_state(garage + "/NoVideo"))
    # The button says all the video pays.
    find(scene["objects"], garage + "/BottomBar/Lock/WatchVideo/Label")["components"][1]["text"] = (
        "VIDEO: CAR\n+%d COINS" % GARAGE_VIDEO_COINS)

    # The offer: its manager and the relay that asks the persistent
    # controller for videos and passes its events on to this scene.
    scene["objects"].append(m.obj("RewardedVideo", [
        {"type": "RewardedVideoRelay",
         "OnUserEarnedRewardEvent": [{"target": "@RewardedVideo#DozenVideoManager", "op": "DozenReward"}]},
        {"type": "DozenVideoManager",
         "rewardedVideoButtons": ["@%s/Dialog/Steps/Step%d#Button" % (OFFER, i) for i in range(STEPS)],
         "stepRewards": STEP_REWARDS},
    ]))
    find(scene["objects"], "Canvas")["children"].append(offer_panel())
    find(scene["objects"], "Canvas/HomePanel")["children"].append(
        # Above the promoted games, clear of the banner at the top right.
        m.button("VideoOffer", "VIDEO OFFER", m.rt(-30, 350, 300, 80, (1, 0), (1, 0)), [m.show(OFFER)],
                 VIDEO_COLOR, size=30))
    return scene
