// Best times, stars and the ghost of the best run, on the real level with
// physics and the autopilot: a finish keeps its time, stars and ghost; a
// slower finish keeps the faster one; the next try replays the kept run;
// a damaged ghost file is set aside and the level plays on without it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/app.h"
#include "level/BestRun.h"
#include "level/GameManager.h"
#include "state/game_session.h"
#include "level/GhostCar.h"
#include "level/GhostShelf.h"
#include "level/LevelPar.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"
#include "level/generator/level_generator.h"
#include "state/pref_keys.h"
#include "state/game_session.h"
#include "support/read_file.h"

namespace tr::test {
namespace {

namespace fs = std::filesystem;

// Degrees of the turn from a to b (precise for small turns, unlike acos).
float angleBetween(Quat a, Quat b) {
  Quat r = glm::conjugate(glm::normalize(a)) * glm::normalize(b);
  return glm::degrees(2.f * std::atan2(glm::length(Vec3(r.x, r.y, r.z)), std::fabs(r.w)));
}

class BestRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tarmac-bestrun-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    EngineOptions o;
    o.assetDir = TR_ASSET_DIR;
    o.dataDir = dir_.string();
    engine_ = std::make_unique<Engine>(o);
    ASSERT_TRUE(engine_->scenes().loadBuildList(nullptr));
    installPhysics(*engine_);
  }
  void TearDown() override {
    engine_.reset();
    GameSession::current().steerByWheel = true;
    GameSession::current().steerByAccelerometer = false;
    fs::remove_all(dir_);
  }

  // Plays mode 0 level 1 to its finish on the autopilot, the car held on
  // its spawn for `holdSeconds` first. `eachFrame` sees every frame.
  void play(double holdSeconds = 0, const std::function<void()>& eachFrame = {}) {
    Prefs::setInt(keys::Mode, 0);
    Prefs::setInt(keys::Level, 1);
    ASSERT_TRUE(engine_->scenes().loadNow(engine_->scenes().buildIndexOf("Level")));
    GameSession::current().levelComplete = false;  // the level's start clears it in its first frame
    for (int f = 0; f < 60 * 50 && !GameSession::current().levelComplete; ++f) {
      bool drive = f * 0.02 >= holdSeconds;
      for (auto* v : engine_->world().findObjectsOfType<VehicleController>()) v->autopilot = drive;
      engine_->frame(0.02);
      if (eachFrame) eachFrame();
    }
    ASSERT_TRUE(GameSession::current().levelComplete) << "the autopilot finishes level 1";
  }
  BestRun& best() { return *engine_->world().findObjectOfType<BestRun>(); }
  GhostCar& ghostCar() { return *engine_->world().findObjectOfType<GhostCar>(); }
  fs::path ghostFile() const { return dir_ / "ghosts" / "0-1.ghost"; }

  fs::path dir_;
  std::unique_ptr<Engine> engine_;
  static inline int counter_ = 0;
};

TEST_F(BestRunTest, TwoFinishesKeepTheFasterTimeAndItsGhostWhichTheSecondTryReplays) {
  play();
  const int firstMs = best().timeMs();
  EXPECT_TRUE(best().newBest());
  EXPECT_EQ(Prefs::getInt("BestTime0_1"), firstMs);
  EXPECT_NEAR(firstMs, best().seconds() * 1000, 1);
  int par = par::parSeconds(0, 1);
  ASSERT_GT(par, 0);
  EXPECT_LE(best().seconds(), par) << "the autopilot's clean run is within par";
  EXPECT_EQ(Prefs::getInt("Stars0_1"), 3);
  ASSERT_TRUE(fs::exists(ghostFile()));
  const std::string firstGhost = readFile(ghostFile());
  const GhostRun recorded = best().recording();
  EXPECT_FALSE(ghostCar().showing()) << "no ghost on the first try";

  // The second try starts two seconds late: slower. The ghost drives the
  // first run meanwhile, pose for pose.
  int compared = 0;
  play(2.0, [&] {
    if (best().finished()) return;
    double t = best().seconds();
    if (t > recorded.durationSeconds() + ghostCar().lingerSeconds) {
      ASSERT_FALSE(ghostCar().showing()) << "the ghost leaves once its run is over, " << t;
      return;
    }
    ASSERT_TRUE(ghostCar().showing()) << t;
    GhostPose want = recorded.poseAt(t);
    const Transform& g = ghostCar().transform();
    for (int i = 0; i < 3; ++i) ASSERT_NEAR(g.position()[i], want.position[i], GhostRun::kPositionStep * 0.5f + 1e-3f) << t;
    ASSERT_LT(angleBetween(g.rotation(), want.rotation), 0.05f) << t;
    ++compared;
  });
  EXPECT_GT(compared, 100);
  EXPECT_GT(best().timeMs(), firstMs);
  EXPECT_FALSE(best().newBest());
  EXPECT_EQ(best().bestBeforeMs(), firstMs);
  EXPECT_EQ(Prefs::getInt("BestTime0_1"), firstMs) << "the faster time stays";
  EXPECT_EQ(readFile(ghostFile()), firstGhost) << "and so does its ghost";

  // A faster finish than the stored best replaces both.
  Prefs::setInt("BestTime0_1", firstMs + 5000);
  play();
  EXPECT_TRUE(best().newBest());
  EXPECT_EQ(Prefs::getInt("BestTime0_1"), best().timeMs());
  GhostRun kept;
  ASSERT_TRUE(decodeGhost(readFile(ghostFile()), kept, nullptr));
  EXPECT_EQ(int(kept.timeMs), best().timeMs());
}

TEST_F(BestRunTest, TheHudAndTheCompletePanelShowTheTimesAndStars) {
  auto text = [&](const char* path) { return UiSystem::findPath(path)->getComponent<Text>()->text; };
  play(0, [&] {
    if (!best().finished()) {
      ASSERT_EQ(text("Canvas/HUD/TimeBox/Best"), "BEST -:--.--") << "no best before the first finish";
    }
  });
  EXPECT_EQ(text("Canvas/HUD/TimeBox/Time"), BestRun::formatTime(best().timeMs() / 100 * 100, true));
  EXPECT_EQ(text("Canvas/HUD/TimeBox/Best"), "BEST " + BestRun::formatTime(best().timeMs())) << "the new best shows at the finish";
  engine_->runFrames(110);  // the complete panel opens 2 s after the finish
  ASSERT_TRUE(UiSystem::findPath("Canvas/LevelCompletePanel")->activeSelf());
  EXPECT_EQ(text("Canvas/LevelCompletePanel/Card/Result/Time"), "TIME " + BestRun::formatTime(best().timeMs()) + "   NEW BEST");
  EXPECT_EQ(text("Canvas/LevelCompletePanel/Card/Result/Stars"), "\u2605\u2605\u2605");

  Prefs::setInt("BestTime0_1", 1000);
  play();
  engine_->runFrames(110);
  EXPECT_EQ(text("Canvas/LevelCompletePanel/Card/Result/Time"),
            "TIME " + BestRun::formatTime(best().timeMs()) + "   BEST 0:01.00");
}

// Files that are no ghost of this level: each is set aside with one
// warning, and the level plays (and finishes) without a ghost.
TEST_F(BestRunTest, AGhostFileThatIsNoGhostOfTheLevelIsSetAsideAndTheLevelPlays) {
  GhostRun other;
  other.mode = 0;
  other.level = 2;
  other.generatorVersion = kLevelGeneratorVersion;
  other.poses = {{}, {}};
  GhostRun older = other;
  older.level = 1;
  older.generatorVersion = kLevelGeneratorVersion - 1;
  GhostRun good = older;
  good.generatorVersion = kLevelGeneratorVersion;
  std::string whole = encodeGhost(good);
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"truncated", whole.substr(0, whole.size() - 3), "checksum"},
      {"not a ghost", "{\"objects\": []}", "not a ghost file"},
      {"another level", encodeGhost(other), "mode 0 level 2"},
      {"an older generator", encodeGhost(older), "level generator"},
  };
  for (const Case& c : cases) {
    fs::create_directories(ghostFile().parent_path());
    std::ofstream(ghostFile(), std::ios::binary | std::ios::trunc) << c.bytes;
    Prefs::setInt("BestTime0_1", 1);  // a best stands, so the finish keeps no new ghost
    LogCapture log;
    play();
    int warnings = 0;
    for (const LogLine& l : log.lines())
      if (l.level == LogLevel::Warning && l.message.find("ghost") != std::string::npos) {
        ++warnings;
        EXPECT_NE(l.message.find(c.reason), std::string::npos) << c.what << ": " << l.message;
      }
    EXPECT_EQ(warnings, 1) << c.what;
    EXPECT_FALSE(ghostCar().ghost()) << c.what;
    EXPECT_FALSE(fs::exists(ghostFile())) << c.what;
    EXPECT_EQ(readFile(ghostFile().string() + ".bad"), c.bytes) << c.what << ": the bytes are kept aside";
  }
}

TEST_F(BestRunTest, TheSettingSwitchesTheGhostOff) {
  play();
  Prefs::setInt(keys::HideGhost, 1);
  play(0, [&] { ASSERT_FALSE(ghostCar().showing()); });
  EXPECT_TRUE(fs::exists(ghostFile())) << "the ghost is kept for when it is switched on again";
  Prefs::setInt(keys::HideGhost, 0);
  int shown = 0;
  play(0, [&] { shown += ghostCar().showing(); });
  EXPECT_GT(shown, 0);
}

TEST(LevelPar, StarsAgainstPar) {
  struct Row {
    double seconds;
    int par, stars;
  } rows[] = {{10, 20, 3}, {20, 20, 3}, {20.01, 20, 2}, {30, 20, 2}, {30.01, 20, 1}, {500, 20, 1}, {5, 0, 1}};
  for (const Row& r : rows) EXPECT_EQ(par::stars(r.seconds, r.par), r.stars) << r.seconds << " against " << r.par;
}

TEST(LevelPar, ParComesFromTheRouteAtTheModesPace) {
  for (int mode = 0; mode < 4; ++mode) {
    for (int level : {1, 7, 12}) {
      float metres = par::routeMetres(mode, level);
      ASSERT_GT(metres, 50) << mode << " " << level;
      EXPECT_EQ(par::parSeconds(mode, level), int(std::ceil(metres / par::referencePace(mode)))) << mode << " " << level;
    }
  }
  EXPECT_GT(par::routeMetres(1, 3), par::routeMetres(0, 3)) << "mode 1 drives the longer approach";
  EXPECT_EQ(par::parSeconds(2, 13), 0) << "no such level";
  EXPECT_EQ(par::parSeconds(7, 1), 0) << "no such mode";
}

}  // namespace
}  // namespace tr::test
