// Click sounds of buttons, the progress bar of loading screens and the
// coin helper.
#include <gtest/gtest.h>

#include "menu/ClickSound.h"
#include "menu/LoadingProgressBar.h"
#include "menu/UtilityHelper.h"
#include "menu/playClickSound.h"
#include "platform/audio/audio_source.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

using nlohmann::json;

TEST(ClickSoundTest, AddsItsSourceOnFirstRunAndPlaysOncePerClickOverEarlierPlays) {
  TestEngine t;
  t.writeScene("S", {{"objects",
                      {{{"name", "B"}, {"components", {{{"type", "Button"}}, {{"type", "ClickSound"}, {"sound", "coin"}}}}},
                       {{"name", "Src"}, {"components", {{{"type", "AudioSource"}, {"clip", "click"}}}}},
                       {{"name", "P"},
                        {"components", {{{"type", "playClickSound"}, {"sound", "@Src#AudioSource"}}}}}}}});
  t.setScenes({"S"});
  ASSERT_TRUE(t.engine->scenes().loadNow(0));
  GameObject* b = UiSystem::findPath("B");
  EXPECT_EQ(b->getComponent<AudioSource>(), nullptr) << "added when it first runs";
  t.frames(1);
  auto* click = b->getComponent<ClickSound>();
  AudioSource* s = click->source();
  ASSERT_NE(s, nullptr);
  // The source that the component reports has to be the one on its own object, not a separate one.
  EXPECT_EQ(s, b->getComponent<AudioSource>());
  EXPECT_EQ(s->clip, "coin");
  EXPECT_FALSE(s->playOnAwake);
  EXPECT_EQ(click->button(), b->getComponent<Button>());
  // No frame runs between the two clicks, so the second has to start a play of its own while the
  // first has had no time to end.
  b->getComponent<Button>()->click();
  b->getComponent<Button>()->click();
  EXPECT_EQ(s->playCount(), 2);

  auto* src = UiSystem::findPath("Src")->getComponent<AudioSource>();
  // Here "sound" is a reference to an AudioSource on another object, whereas for ClickSound above
  // it is the name of a clip.
  UiSystem::findPath("P")->getComponent<playClickSound>()->PlayClickSound();
  EXPECT_EQ(src->playCount(), 1);
}

// Amounts are added as they come: 0 + 300 - 500 = -200. A caller that must not go below zero has
// to compare with the balance first.
TEST(UtilityHelperTest, AddDeductCashHasNoFloor) {
  TestEngine t;
  UtilityHelper::AddDeductCash(300);
  UtilityHelper::AddDeductCash(-500);
  EXPECT_EQ(t.engine->prefs().getInt("Coins"), -200);
}

TEST(LoadingProgressBarTest, FillsOverItsSecondsOfGameTimeFromEachShowing) {
  TestEngine t;
  // Fill is anchored and pivoted on the bar's left edge with no width of its own, so the width it
  // is given grows to the right.
  json bar = {{"name", "Bar"},
              {"components",
               {{{"type", "RectTransform"}, {"sizeDelta", {400, 20}}},
                {{"type", "LoadingProgressBar"}, {"fill", "@C/Bar/Fill"}, {"percent", "@C/Bar/Pct#Text"}, {"seconds", 2}}}},
              {"children",
               {{{"name", "Fill"},
                 {"components", {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {0, 1}},
                                  {"pivot", {0, 0.5}}, {"sizeDelta", {0, 0}}}}}},
                {{"name", "Pct"}, {"components", {{{"type", "Text"}}}}}}}};
  t.writeScene("S", {{"objects", {{{"name", "C"}, {"components", {{{"type", "Canvas"}}}}, {"children", {bar}}}}}});
  t.setScenes({"S"});
  ASSERT_TRUE(t.engine->scenes().loadNow(0));
  GameObject* o = UiSystem::findPath("C/Bar");
  auto* p = o->getComponent<LoadingProgressBar>();
  auto* fill = UiSystem::findPath("C/Bar/Fill")->getComponent<RectTransform>();
  // A frame is 1/50 s, so the fill should be 0.5 * 400 = 200 units wide. The tolerances, 0.02 and
  // 8 units, are the same share of the bar: two frames' worth.
  t.frames(50);  // 1 s of 2
  EXPECT_NEAR(p->fraction(), 0.5f, 0.02f);
  EXPECT_NEAR(fill->size().x, 200.f, 8.f);
  EXPECT_EQ(UiSystem::findPath("C/Bar/Pct")->getComponent<Text>()->text, "50%");
  // That makes 150 frames, 3 s in all: the fraction has to stop at 1 and not run on to 1.5.
  t.frames(100);
  EXPECT_EQ(p->fraction(), 1.f);
  EXPECT_EQ(UiSystem::findPath("C/Bar/Pct")->getComponent<Text>()->text, "100%");
  o->setActive(false);
  o->setActive(true);
  // No frame has run since the bar was shown again, so the reset has to come with the activation
  // itself.
  EXPECT_EQ(p->fraction(), 0.f) << "each showing starts empty";
}

}  // namespace
}  // namespace tr::test
