/*
 * Draws simulated ads as UI objects under one root kept across scene loads: banners, a full-screen
 * interstitial or video, and the page a tapped banner opens. showFullScreen and openLanding set
 * the state and show the objects; dismissing clears the state and reports through a callback.
 * full_ and landing_ hold that state, and banners stay hidden while either is active. update must
 * run repeatedly, since the countdown, the end of a video, the appearance of the buttons and
 * automatic closing advance only there.
 */
#include "platform/ads/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/ads/ad_platform.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_screen.h"

namespace tr {
namespace {

const Color kPrimaryTint{0.11f, 0.42f, 0.80f, 1};
const Color kSecondaryTint{0.45f, 0.20f, 0.70f, 1};
const Color kTestBadge{1.0f, 0.80f, 0.10f, 1};
const Color kInk{0.08f, 0.08f, 0.10f, 1};
const Color kWhite{1, 1, 1, 1};

struct Anchor {
  Vec2 min, max, pivot;
};
// Both anchors and the pivot coincide, so a banner keeps its own size and sits flush with its edge
// or corner: for TopRight its top right corner lies on the parent's. The return after the switch
// gives bottom centre for a value that matches no case.
Anchor anchorOf(BannerAnchor a) {
  switch (a) {
    case BannerAnchor::Top: return {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}};
    case BannerAnchor::Bottom: return {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}};
    case BannerAnchor::TopLeft: return {{0, 1}, {0, 1}, {0, 1}};
    case BannerAnchor::TopRight: return {{1, 1}, {1, 1}, {1, 1}};
    case BannerAnchor::BottomLeft: return {{0, 0}, {0, 0}, {0, 0}};
    case BannerAnchor::BottomRight: return {{1, 0}, {1, 0}, {1, 0}};
    case BannerAnchor::Center: return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
  }
  return {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}};
}

// Reuses a RectTransform the object already has, so callers need not know whether one came with
// it.
RectTransform* rectOf(GameObject& o) {
  auto* r = o.getComponent<RectTransform>();
  return r ? r : o.addComponent<RectTransform>();
}

// A child with a rectangle: anchors, pivot, position and size in canvas px.
GameObject* makeChild(GameObject& parent, const char* name, Vec2 amin, Vec2 amax, Vec2 pivot, Vec2 pos, Vec2 size) {
  Engine* e = Engine::current();
  GameObject* o = e->createObject(name, parent.ref());
  auto* r = rectOf(*o);
  r->anchorMin = amin;
  r->anchorMax = amax;
  r->pivot = pivot;
  r->anchoredPosition = pos;
  r->sizeDelta = size;
  return o;
}
// With anchors at opposite corners, sizeDelta is added to the parent's size, so the inset is
// doubled and negated: Vec2(70, 60) gives -140 by -120, which leaves 70 clear at left and right
// and 60 at top and bottom.
GameObject* stretch(GameObject& parent, const char* name, Vec2 inset = Vec2(0)) {
  return makeChild(parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, -2.f * inset);
}
Image* addImage(GameObject& o, Color c, bool catchesTaps, float radius = 0) {
  auto* i = o.addComponent<Image>();
  i->color = c;
  i->raycastTarget = catchesTaps;
  i->cornerRadius = radius;
  return i;
}
Text* addText(GameObject& o, std::string s, float size, Color c, bool bold = false,
              TextAnchor align = TextAnchor::MiddleCenter) {
  auto* t = o.addComponent<Text>();
  t->text = std::move(s);
  t->fontSize = size;
  t->color = c;
  t->bold = bold;
  t->alignment = align;
  t->wrap = false;
  return t;
}
GameObject* findIn(GameObject* root, const char* path) { return root ? root->findChild(path) : nullptr; }

// Rounds up, so the countdown reads 1 until the time is really over: 4.2 gives 5. The small
// subtraction keeps a rounding error just above 3 from showing 4, and negative input counts as 0.
std::string seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d", int(std::ceil(std::max(0.0, s) - 1e-6)));
  return buf;
}

}  // namespace

AdOverlay::AdOverlay(AdPlatform& platform) : platform_(platform) {}
AdOverlay::~AdOverlay() = default;

GameObject* AdOverlay::root() const { return root_.get(); }

// Made on first need and then found through its handle, so callers can ask for it at any point.
GameObject* AdOverlay::ensureRoot() {
  if (GameObject* r = root_.get()) return r;
  Engine& e = platform_.engine();
  GameObject* r = e.createObject(kRootName);
  e.scenes().dontDestroyOnLoad(*r);
  auto* c = r->addComponent<Canvas>();
  c->sortingOrder = kSortingOrder;
  rectOf(*r);
  root_ = r->ref();
  return r;
}

double AdOverlay::fullScreenElapsed() const { return full_.active ? platform_.now() - full_.startedAt : 0; }

// A video can be closed only after update has marked it done; an interstitial once its delay has
// passed. The 1e-9 lets a time that falls a rounding error short of the limit count as reached.
bool AdOverlay::closeAvailable() const {
  if (!full_.active) return false;
  if (full_.show.kind == Kind::Video) return full_.videoDone;
  return fullScreenElapsed() + 1e-9 >= full_.show.closeDelaySeconds;
}

// Skipping ends when the video is done; from then on closeAvailable takes over, so the two are not
// offered together.
bool AdOverlay::skipAvailable() const {
  return full_.active && full_.show.kind == Kind::Video && full_.show.skippable && !full_.videoDone &&
         fullScreenElapsed() + 1e-9 >= full_.show.skipAfterSeconds;
}

// While another full-screen ad is active this returns false and onClosed is not called, so the
// caller has to deal with the refusal itself.
bool AdOverlay::showFullScreen(FullScreenShow show) {
  if (full_.active) return false;
  full_ = Full{};
  full_.active = true;
  full_.show = std::move(show);
  full_.startedAt = platform_.now();
  buildFullScreen();
  // Run at once, so the banners are hidden and the countdown is filled in without waiting for the
  // next update. With videoSeconds of 0, onVideoCompleted is already called here, before
  // showFullScreen returns.
  update();
  return true;
}

void AdOverlay::buildFullScreen() {
  GameObject* r = ensureRoot();
  // dismissFullScreen only hides the previous ad, so its objects are replaced here. The rename
  // comes first, so that a lookup of "FullScreen" finds the new object even if the old one lingers
  // after destroy.
  if (GameObject* old = findIn(r, "FullScreen")) {
    old->setName("FullScreen(old)");
    old->setActive(false);
    platform_.engine().world().destroy(old->ref());
  }
  const FullScreenShow& s = full_.show;
  // Any network name other than "secondary" is drawn as the primary one.
  bool primary = s.network != "secondary";
  Color tint = primary ? kPrimaryTint : kSecondaryTint;

  // The backdrop catches every tap: nothing under the ad can be pressed.
  GameObject* fs = stretch(*r, "FullScreen");
  addImage(*fs, Color{0.02f, 0.02f, 0.04f, 0.96f}, true);

  GameObject* creative = stretch(*fs, "Creative", Vec2(70, 60));
  addImage(*creative, tint, false, 18);
  GameObject* head = makeChild(*creative, "Headline", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {900, 80});
  addText(*head, s.kind == Kind::Video ? "Tarmac Run video ad" : "Tarmac Run interstitial ad", 56, kWhite, true);
  GameObject* sub = makeChild(*creative, "Subline", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -10}, {900, 50});
  addText(*sub, std::string(primary ? "primary network" : "secondary network") + "  \xC2\xB7  " + s.title, 26,
          Color{1, 1, 1, 0.85f});

  if (s.test) {
    GameObject* badge = makeChild(*fs, "TestBadge", {0, 1}, {0, 1}, {0, 1}, {90, -76}, {170, 48});
    addImage(*badge, kTestBadge, false, 10);
    GameObject* bt = stretch(*badge, "Label");
    addText(*bt, "Test ad", 28, kInk, true);
  }

  GameObject* close = makeChild(*fs, "Close", {1, 1}, {1, 1}, {1, 1}, {-86, -72}, {64, 64});
  addImage(*close, Color{1, 1, 1, 0.95f}, true, 32);
  auto* cb = close->addComponent<Button>();
  cb->onClick.addListener([this] { pressClose(); });
  addText(*stretch(*close, "Label"), "X", 34, kInk, true);
  // Stays hidden until update finds closeAvailable true; pressClose checks the same condition
  // again.
  close->setActive(false);

  if (s.kind == Kind::Video) {
    GameObject* cd = makeChild(*fs, "Countdown", {1, 1}, {1, 1}, {1, 1}, {-170, -72}, {360, 64});
    addText(*cd, "", 30, kWhite, true, TextAnchor::MiddleRight);

    GameObject* bar = makeChild(*creative, "Progress", {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-120, 16});
    addImage(*bar, Color{1, 1, 1, 0.25f}, false, 8);
    // Progress sits in the creative; FullScreen/Progress is the test path, so
    // the bar is moved under FullScreen below.
    bar->setParent(fs->ref(), false);
    // The parent is now the whole screen and not the inset creative, so the rectangle is set anew:
    // -260 leaves 130 clear at each side.
    auto* br = rectOf(*bar);
    br->anchorMin = {0, 0};
    br->anchorMax = {1, 0};
    br->pivot = {0.5f, 0};
    br->anchoredPosition = {0, 100};
    br->sizeDelta = {-260, 16};
    // Starts with no width. update moves the right anchor from 0 to 1, so the fill takes that
    // share of the bar without its size being computed.
    GameObject* fill = makeChild(*bar, "Fill", {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    addImage(*fill, kTestBadge, false, 8);

    GameObject* skip = makeChild(*fs, "Skip", {1, 0}, {1, 0}, {1, 0}, {-90, 130}, {200, 64});
    addImage(*skip, Color{0, 0, 0, 0.7f}, true, 12);
    auto* sb = skip->addComponent<Button>();
    sb->onClick.addListener([this] { pressSkip(); });
    addText(*stretch(*skip, "Label"), "Skip  >", 30, kWhite, true);
    skip->setActive(false);
  }
  fs->setActive(true);
}

void AdOverlay::pressClose() {
  if (!closeAvailable()) return;
  // closeAvailable has already required videoDone for a video, so this reports true; the false
  // report comes from pressSkip.
  bool completed = full_.show.kind == Kind::Video ? full_.videoDone : true;
  dismissFullScreen(completed);
}

void AdOverlay::pressSkip() {
  if (!skipAvailable()) return;
  dismissFullScreen(false);
}

// The callback is moved out, the state cleared and the objects hidden before the callback runs, so
// onClosed may itself show the next ad: with full_ still active that would be refused, and hiding
// later would hide the new ad. A second call finds full_ inactive and reports nothing.
void AdOverlay::dismissFullScreen(bool completed) {
  if (!full_.active) return;
  auto onClosed = std::move(full_.show.onClosed);
  full_ = Full{};
  if (GameObject* fs = findIn(root_.get(), "FullScreen")) fs->setActive(false);
  if (onClosed) onClosed(completed);
}

void AdOverlay::openLanding(uint64_t bannerId, std::function<void()> onClosed) {
  // The request is dropped, without calling onClosed, while another page or a full-screen ad is
  // active.
  if (landing_.active || full_.active) return;
  GameObject* r = ensureRoot();
  GameObject* page = findIn(r, "Landing");
  // Built once and reused. Its close button goes through landing_, so nothing in the page is tied
  // to one banner.
  if (!page) {
    page = stretch(*r, "Landing");
    addImage(*page, Color{0.95f, 0.95f, 0.97f, 1}, true);
    addText(*makeChild(*page, "Title", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30}, {1000, 80}),
            "Advertiser page (simulated)", 48, kInk, true);
    addText(*makeChild(*page, "Note", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40}, {1000, 50}),
            "A tapped banner opens this page; close it to go back to the game.", 26, Color{0.3f, 0.3f, 0.35f, 1});
    GameObject* close = makeChild(*page, "Close", {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {64, 64});
    addImage(*close, kInk, true, 32);
    close->addComponent<Button>()->onClick.addListener([this] { closeLanding(); });
    addText(*stretch(*close, "Label"), "X", 34, kWhite, true);
  }
  page->setActive(true);
  landing_ = Landing{true, bannerId, std::move(onClosed), platform_.now()};
}

// Follows the order of dismissFullScreen: state cleared and page hidden first, so the callback may
// open another page.
void AdOverlay::closeLanding() {
  if (!landing_.active) return;
  auto cb = std::move(landing_.onClosed);
  landing_ = Landing{};
  if (GameObject* p = findIn(root_.get(), "Landing")) p->setActive(false);
  if (cb) cb();
}

void AdOverlay::layoutBanners() {
  PrimaryAdNetwork& net = platform_.primary();
  auto banners = net.banners();
  GameObject* r = root_.get();
  // Without banners no root is made, but once there is one the pass goes on even for an empty
  // list, to remove the objects of banners that are gone.
  if (!r && banners.empty()) return;
  r = ensureRoot();
  // Canvas px per dp, with the screen height scaled to 720: at 2 pixels per dp on a 1440 px high
  // screen this is 2 * 720 / 1440 = 1, so a 320x50 banner takes 320 by 50. The max keeps a height
  // of 0 from being divided by.
  float perDp = net.pixelsPerDp() * 720.f / std::max(1.f, UiScreen::size().y);
  // Objects of banners that are gone.
  for (size_t i = 0; i < r->childCount(); ++i) {
    GameObject* c = r->child(i);
    if (!c || c->name().rfind("Banner", 0) != 0) continue;
    bool live = false;
    for (auto& b : banners)
      if (c->name() == "Banner" + std::to_string(b->id())) live = true;
    if (!live) {
      c->setName("Banner(gone)");
      c->setActive(false);
      platform_.engine().world().destroy(c->ref());
    }
  }
  for (auto& ref : banners) {
    PrimaryBanner* b = ref.get();
    // The id in the name ties an object to its banner from one pass to the next, so it is built
    // once and afterwards only adjusted.
    std::string name = "Banner" + std::to_string(b->id());
    GameObject* o = r->findChild(name);
    if (!o) {
      o = makeChild(*r, name.c_str(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, {100, 20});
      addImage(*o, kPrimaryTint, true, 4);
      uint64_t id = b->id();
      // The banner is looked up by id at the tap, so a tap for one no longer listed does nothing.
      // Its opening and closing events go through the platform's main-thread post and are not
      // raised directly from the click.
      o->addComponent<Button>()->onClick.addListener([this, id] {
        for (auto& bb : platform_.primary().banners())
          if (bb->id() == id) {
            AdRef<PrimaryBanner> keep = bb;
            platform_.mainThread().post([keep] {
              if (keep) keep->onOpening.raise();
            });
            openLanding(id, [this, keep] {
              platform_.mainThread().post([keep] {
                if (keep) keep->onClosed.raise();
              });
            });
          }
      });
      GameObject* label = stretch(*o, "Label");
      addText(*label, "", 20, kWhite, true);
      GameObject* badge = makeChild(*o, "TestBadge", {0, 1}, {0, 1}, {0, 1}, {4, -4}, {78, 22});
      addImage(*badge, kTestBadge, false, 4);
      addText(*stretch(*badge, "Label"), "Test ad", 15, kInk, true);
    }
    // Placement is written on every pass, so a changed anchor, banner size or screen height is
    // followed without rebuilding the object.
    Anchor a = anchorOf(b->anchor());
    auto* rt = rectOf(*o);
    rt->anchorMin = a.min;
    rt->anchorMax = a.max;
    rt->pivot = a.pivot;
    rt->anchoredPosition = {0, 0};
    rt->sizeDelta = {b->size().width * perDp, b->size().height * perDp};
    if (auto* t = o->findChild("Label")->getComponent<Text>()) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "Tarmac Run banner  %dx%d", b->size().width, b->size().height);
      t->text = buf;
      // About a third of the banner's height, held within 12 to 30: with perDp 1, a height of 50
      // gives 17, while 250 would give 85 and is cut to 30.
      t->fontSize = std::clamp(b->size().height * perDp * 0.34f, 12.f, 30.f);
    }
    if (GameObject* badge = o->findChild("TestBadge")) badge->setActive(b->isTest());
    // Only the object is hidden; the banner's own visibility is left alone, so it comes back once
    // the ad or page is closed.
    bool visible = b->isVisible() && !full_.active && !landing_.active;
    if (o->activeSelf() != visible) o->setActive(visible);
  }
}

// Lays the banners out first, so the rectangles match the current list and screen size and not
// those of the last update. The object's active state is not consulted, so a banner hidden behind
// a full-screen ad can still be listed.
std::vector<AdOverlay::BannerArea> AdOverlay::bannerAreas() {
  std::vector<BannerArea> out;
  layoutBanners();
  GameObject* r = root_.get();
  if (!r) return out;
  for (auto& ref : platform_.primary().banners()) {
    const PrimaryBanner* b = ref.get();
    if (!b || !b->isShown()) continue;
    GameObject* o = r->findChild("Banner" + std::to_string(b->id()));
    if (!o) continue;
    char what[96];
    std::snprintf(what, sizeof what, "the %dx%d banner at the %s", b->size().width, b->size().height,
                  bannerAnchorName(b->anchor()));
    out.push_back({what, rectOf(*o)->rect()});
  }
  return out;
}

void AdOverlay::update() {
  layoutBanners();
  double now = platform_.now();
  // Holding the ads suspends automatic closing only; videos and countdowns keep running.
  bool autoClose = platform_.autoClose() && !platform_.adsHeld();
  if (landing_.active && autoClose && now - landing_.openedAt + 1e-9 >= platform_.sim().primary.headlessCloseSeconds)
    closeLanding();
  if (!full_.active) return;
  GameObject* fs = findIn(root_.get(), "FullScreen");
  double t = now - full_.startedAt;
  const FullScreenShow& s = full_.show;
  double linger = s.network == "secondary" ? platform_.sim().secondary.headlessCloseSeconds
                                           : platform_.sim().primary.headlessCloseSeconds;
  if (s.kind == Kind::Video) {
    if (!full_.videoDone && t + 1e-9 >= s.videoSeconds) {
      // Set before the callback, so completion is reported once per show even if the callback
      // leads back into update.
      full_.videoDone = true;
      if (s.onVideoCompleted) s.onVideoCompleted();
    }
    if (fs) {
      // A video without length counts as fully played, which also avoids dividing by zero. At 3 s
      // of 12 the fill reaches 0.25 of the bar.
      double p = s.videoSeconds > 0 ? std::clamp(t / s.videoSeconds, 0.0, 1.0) : 1.0;
      if (GameObject* fill = fs->findChild("Progress/Fill")) rectOf(*fill)->anchorMax = {float(p), 1};
      if (GameObject* cd = fs->findChild("Countdown")) {
        if (auto* tx = cd->getComponent<Text>()) {
          // Reward wording is left out for the secondary network. Otherwise, 3.5 s into a 12 s
          // video the 8.5 s left read "Reward in 9 s".
          if (full_.videoDone) tx->text = s.network == "secondary" ? "" : "Reward earned";
          else tx->text = (s.network == "secondary" ? "" : "Reward in ") + seconds(s.videoSeconds - t) + " s";
        }
      }
      if (GameObject* skip = fs->findChild("Skip")) skip->setActive(skipAvailable());
    }
    // Goes through pressClose like a tap, so the outcome is the same: a 12 s video with a linger
    // of 2 closes at 14 s. The return is needed because dismissing resets full_, which s refers
    // to.
    if (full_.videoDone && autoClose && t + 1e-9 >= s.videoSeconds + linger) {
      pressClose();
      return;
    }
  } else if (autoClose && t + 1e-9 >= s.closeDelaySeconds + linger) {
    // The linger is counted from the moment closing becomes possible, so a delay of 5 and a linger
    // of 2 close the ad at 7 s.
    pressClose();
    return;
  }
  if (fs)
    if (GameObject* c = fs->findChild("Close")) c->setActive(closeAvailable());
}

}  // namespace tr
