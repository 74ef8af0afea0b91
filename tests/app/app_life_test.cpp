// The app's life on a phone, driven by the SDL events a phone (or a desktop
// window) sends, pushed onto SDL's own queue and read by the window's input
// pump: each way to the background pauses a running level behind its pause
// panel, pauses audio and the ad kit's clock and saves the preferences; each
// way back leaves the level paused and the ads running. Low memory drops the
// pictures nothing holds.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "app/app_life.h"
#include "level/level_fixture.h"
#include "platform/ads/ad_platform.h"
#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/os/app_moments.h"
#include "platform/render/texture.h"
#include "platform/window/render_system.h"
#include "support/offscreen_renderer.h"

namespace tr::test {
namespace {

// Plays trips to the background and back against a loaded scene with an offscreen window, the
// app-life system and the ad platform installed in one engine. A table pairs each way out with a
// way back, and one parameterised test runs the same trip for every row. Pushing an event only
// queues it; the next step reads it, so checks on its effect come after a step.
enum class Sign { AppEvent, WindowEvent };
struct Way {
  const char* name;
  Sign sign;
  uint32_t away, back;  // SDL event types, or window event ids
};
// googletest finds this by its name and signature and prints the row's name in failures instead of
// its raw bytes.
void PrintTo(const Way& w, std::ostream* os) { *os << w.name; }

// The app events are paired crosswise, "will" with "did", so each of the four is tried as the only
// sign of its direction. Window event ids are numbered apart from event types, which is why a row
// carries its Sign.
const Way kWays[] = {
    {"WillEnterBackground", Sign::AppEvent, SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERFOREGROUND},
    {"DidEnterBackground", Sign::AppEvent, SDL_APP_DIDENTERBACKGROUND, SDL_APP_WILLENTERFOREGROUND},
    {"Minimised", Sign::WindowEvent, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
    {"FocusLost", Sign::WindowEvent, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
};

class AppLifeTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    std::string why;
    auto renderer = openOffscreenRenderer(160, 90, &why);
    ASSERT_TRUE(renderer) << why;
    // Taken before the move below empties the local pointer. The engine then owns the renderer, so
    // window_ is valid only as long as the engine keeps it.
    window_ = &renderer->window();
    t.engine->addSystem(std::move(renderer));
    t.engine->addSystem(std::make_unique<AppLife>(*t.engine));
    ads_ = &installAdPlatform(*t.engine);
    // SDL's queue is shared by the whole process, and opening a window can queue events of its
    // own. Leftovers would be read as signs in the first step.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    // The pause flag is static and outlives the engine, so a test that ends while paused would
    // otherwise hand silence to the next one.
    AudioSystem::setPaused(false);
    LevelFixture::TearDown();
  }
  void push(Sign sign, uint32_t what) {
    SDL_Event e{};
    if (sign == Sign::AppEvent) {
      e.type = what;
    } else {
      // All window events share one type; the id of what happened goes in window.event, an 8-bit
      // field, and windowID says which window it concerns.
      e.type = SDL_WINDOWEVENT;
      e.window.windowID = window_->id();
      e.window.event = uint8_t(what);
    }
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // value on error.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  bool pausePanelShown() const { return active("Canvas/PausePanel"); }

  Window* window_ = nullptr;
  AdPlatform* ads_ = nullptr;
};

class AwayAndBack : public AppLifeTest, public ::testing::WithParamInterface<Way> {};

TEST_P(AwayAndBack, PausesARunningLevelAndLeavesItPausedOnReturn) {
  load(2);
  ASSERT_FALSE(pausePanelShown());
  step(2);
  push(GetParam().sign, GetParam().away);
  step(1);
  EXPECT_TRUE(AppMoments::inBackground());
  EXPECT_TRUE(pausePanelShown()) << "the pause panel is what the player sees on return";
  EXPECT_TRUE(AudioSystem::paused());
  EXPECT_TRUE(ads_->paused());
  EXPECT_EQ(Prefs::getInt(keys::Pause), 1);

  // Read after the step that handled the event, when the clock has already stopped, so 25 more
  // steps must leave exactly the same value.
  const double adClock = ads_->now();
  step(25);
  EXPECT_DOUBLE_EQ(ads_->now(), adClock) << "ad timers stand still in the background";

  push(GetParam().sign, GetParam().back);
  step(1);
  EXPECT_FALSE(AppMoments::inBackground());
  EXPECT_TRUE(pausePanelShown()) << "the level waits for the player to resume";
  // Audio and ads part here: the ads run again on return, but the sound stays off with the paused
  // level until Resume below.
  EXPECT_TRUE(AudioSystem::paused());
  EXPECT_FALSE(ads_->paused());
  step(5);
  EXPECT_GT(ads_->now(), adClock);

  gm().Resume();
  step(1);
  EXPECT_FALSE(pausePanelShown());
  EXPECT_FALSE(AudioSystem::paused());
}

// The row names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Ways, AwayAndBack, ::testing::ValuesIn(kWays),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppLifeTest, SeveralSignsOfOneTripGiveOneBackgroundAndOneReturn) {
  load(2);
  // All four signs are queued before a single step, so they are read together as one departure.
  push(Sign::WindowEvent, SDL_WINDOWEVENT_FOCUS_LOST);
  push(Sign::WindowEvent, SDL_WINDOWEVENT_MINIMIZED);
  push(Sign::AppEvent, SDL_APP_WILLENTERBACKGROUND);
  push(Sign::AppEvent, SDL_APP_DIDENTERBACKGROUND);
  step(1);
  EXPECT_TRUE(log.contains("to the background: level paused")) << "the level was running";
  push(Sign::AppEvent, SDL_APP_WILLENTERFOREGROUND);
  push(Sign::AppEvent, SDL_APP_DIDENTERFOREGROUND);
  push(Sign::WindowEvent, SDL_WINDOWEVENT_RESTORED);
  step(1);
  // Nothing may be left waiting, or a later step would act on a trip that is already over.
  EXPECT_EQ(AppMoments::pending(), 0u);
  EXPECT_TRUE(pausePanelShown());
}

TEST_F(AppLifeTest, OutsideALevelTheSoundComesBackAsThePlayerLeftIt) {
  // No level controller: the menu, say.
  t.writeScene("Menu", {{"name", "Menu"}, {"objects", nlohmann::json::array()}});
  t.setScenes({"Menu"});
  ASSERT_TRUE(t.engine->scenes().loadNow(0));
  step(1);
  push(Sign::AppEvent, SDL_APP_WILLENTERBACKGROUND);
  step(1);
  EXPECT_TRUE(AudioSystem::paused());
  push(Sign::AppEvent, SDL_APP_DIDENTERFOREGROUND);
  step(1);
  // Unlike in a level, no pause panel holds the sound back, so the return alone restores it.
  EXPECT_FALSE(AudioSystem::paused());
  EXPECT_FALSE(ads_->paused());
}

TEST_F(AppLifeTest, LowMemoryDropsPicturesNothingHolds) {
  load(1);
  std::vector<uint8_t> png;
  ASSERT_TRUE(Texture(2, 2).encodePng(png));
  t.writeRaw("textures/spare.png", std::string(png.begin(), png.end()));
  // The shared pointer returned by named() dies at the end of this statement, so the weak one
  // stays alive only through the cache. The strong pointer to "white" below is the opposite case.
  std::weak_ptr<Texture> spare = Texture::named("spare");
  ASSERT_FALSE(spare.expired()) << "the cache holds it";
  std::shared_ptr<Texture> shown = Texture::named("white");
  push(Sign::AppEvent, SDL_APP_LOWMEMORY);
  step(1);
  EXPECT_TRUE(spare.expired());
  // Compares addresses: a picture that had been dropped and decoded again would be a different
  // object.
  EXPECT_EQ(Texture::named("white"), shown) << "a picture in use stays";
  EXPECT_NE(Texture::named("spare"), nullptr) << "and a dropped one decodes again when asked for";
  EXPECT_TRUE(log.contains("low memory: dropped "));
}

}  // namespace
}  // namespace tr::test
