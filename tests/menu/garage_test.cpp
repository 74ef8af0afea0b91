// The garage: browsing that wraps, locked and owned cars, buying, the
// low-coins notice, "Color", the reward-video unlock and painting.
#include <set>
#include <string>
#include <vector>

#include "menu/Garage.h"
#include "menu_fixture.h"
#include "platform/render/mesh_renderer.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

using namespace menu_paths;
using nlohmann::json;

// Each test starts in the garage, reached by pressing Play as a player would. The helpers press
// the scene's own buttons and read what is on screen, so they check the scene's wiring along with
// MenuHandler. A test that calls openMenu again is back on the home panel and has to press Play
// itself to browse.
class GarageTest : public RealScenes {
 protected:
  void SetUp() override {
    RealScenes::SetUp();
    ASSERT_NO_FATAL_FAILURE(openMenu());
    press(kHome + "/Side/Play");
  }
  // The index of the one car shown; -1 when none or several are.
  int carShown() {
    int found = -1;
    for (size_t i = 0; i < menu->playerCarsData.size(); ++i)
      if (menu->playerCarsData[i].playerCar->activeInHierarchy()) {
        // A second active car ends the search with -1, so a browse step that forgets to hide the
        // old car fails just as one that shows none.
        if (found >= 0) return -1;
        found = int(i);
      }
    return found;
  }
  void next() { press(kGarage + "/NextCar"); }
  void back() { press(kGarage + "/PrevCar"); }
  // This is not the negation of ownedControls: in a mixed state, say Buy hidden but Select still
  // disabled, both return false. Expect the state you want to be true instead of expecting the
  // other to be false.
  bool lockedControls() {
    return shown(kBottom + "/Lock") && shown(kBottom + "/Buy") && shown(kBottom + "/Price") &&
           !buttonAt(kBottom + "/Select")->interactable;
  }
  bool ownedControls() {
    return !shown(kBottom + "/Lock") && !shown(kBottom + "/Buy") && !shown(kBottom + "/Price") &&
           buttonAt(kBottom + "/Select")->interactable;
  }
  int cars() { return int(menu->playerCarsData.size()); }
};

TEST_F(GarageTest, StartsOnCarZeroOwnedWithOwnedControls) {
  EXPECT_TRUE(shown(kGarage));
  EXPECT_FALSE(shown(kHome));
  EXPECT_EQ(carShown(), 0);
  EXPECT_EQ(menu->whichCarIsActive, 0);
  EXPECT_EQ(prefs().getInt("Car0"), 1);
  EXPECT_TRUE(ownedControls());
  EXPECT_EQ(textAt(kCoins), "0");
}

TEST_F(GarageTest, CarsAreInTheLevelOrderWithCarZeroFreeAndPricesRising) {
  ASSERT_GE(cars(), 2);
  EXPECT_EQ(menu->playerCarsData[0].playerCarPrice, 0);
  for (int i = 1; i < cars(); ++i)
    EXPECT_GT(menu->playerCarsData[size_t(i)].playerCarPrice, menu->playerCarsData[size_t(i) - 1].playerCarPrice);
}

TEST_F(GarageTest, NextAfterTheLastShowsTheFirstAndBackBeforeTheFirstShowsTheLast) {
  // Back from car 0 and the next that follows cross the end of the list in both directions; the
  // loop then visits 1 to cars() - 1, and one more next wraps again.
  back();
  EXPECT_EQ(carShown(), cars() - 1);
  EXPECT_EQ(menu->whichCarIsActive, cars() - 1);
  next();
  EXPECT_EQ(carShown(), 0);
  for (int i = 1; i < cars(); ++i) {
    next();
    EXPECT_EQ(carShown(), i);
  }
  next();
  EXPECT_EQ(carShown(), 0);
}

TEST_F(GarageTest, BrowsingStoresColorAndSelectStoresItAgain) {
  next();
  next();
  EXPECT_EQ(prefs().getInt("Color"), 2);
  prefs().setInt("Car2", 1);
  back();
  next();  // refreshes the controls: car 2 is owned now
  // A marker that differs from the shown car's index, so reading 2 afterwards proves that Select
  // wrote it and not the browsing before.
  prefs().setInt("Color", 99);
  press(kBottom + "/Select");
  EXPECT_EQ(prefs().getInt("Color"), 2);
  EXPECT_FALSE(shown(kGarage));
  EXPECT_TRUE(shown(kModes));
}

TEST_F(GarageTest, LockedCarShowsLockBuyAndPriceInPlainDigitsAndCannotBeSelected) {
  // Four digits, so that a thousands separator in the label would show up.
  menu->playerCarsData[1].playerCarPrice = 1500;
  next();
  EXPECT_TRUE(lockedControls());
  EXPECT_EQ(textAt(kBottom + "/Price/Amount"), "1500") << "the tag's first text is its amount";
  // pressPath answers with a non-empty string when the press is refused, so anything but "" is the
  // wanted result here.
  EXPECT_NE(UiSystem::pressPath(kBottom + "/Select"), "") << "a locked car cannot be taken on";
  back();
  EXPECT_TRUE(ownedControls());
}

TEST_F(GarageTest, BuyingWithExactlyThePriceLeavesZeroAndOwnsTheCar) {
  int price = menu->playerCarsData[1].playerCarPrice;
  prefs().setInt("Coins", price);
  next();
  press(kBottom + "/Buy");
  EXPECT_EQ(prefs().getInt("Coins"), 0);
  EXPECT_EQ(prefs().getInt("Car1"), 1);
  EXPECT_TRUE(ownedControls());
  EXPECT_EQ(textAt(kCoins), "0") << "the label follows the balance after a purchase";
  // Browsing away and back sets the controls afresh, so this checks the stored purchase and not
  // just what the buy left on screen.
  back();
  next();
  EXPECT_TRUE(ownedControls()) << "a bought car stays owned";
}

TEST_F(GarageTest, OneCoinShortDeductsNothingAndShowsTheNoticeLaterForOneAndAHalfSeconds) {
  int price = menu->playerCarsData[1].playerCarPrice;
  prefs().setInt("Coins", price - 1);
  next();
  engine->time().setTimeScale(0);  // the notice runs on real time
  press(kBottom + "/Buy");
  EXPECT_EQ(prefs().getInt("Coins"), price - 1);
  EXPECT_EQ(prefs().getInt("Car1"), 0);
  EXPECT_TRUE(lockedControls());
  const std::string notice = kGarage + "/NotEnoughCoins";
  struct Check {
    double at;  // real seconds after the press
    bool shown;
  };
  // Check::at counts from the press while seconds() takes a span, so now keeps the time already
  // spent: the waits are 0.1, 0.2, 1.3 and 0.2 s. The notice has to appear between 0.1 and 0.3 s
  // and go between 1.6 and 1.8 s.
  double now = 0;
  for (Check c : {Check{0.1, false}, Check{0.3, true}, Check{1.6, true}, Check{1.8, false}}) {
    seconds(c.at - now);
    now = c.at;
    EXPECT_EQ(shown(notice), c.shown) << "at " << c.at << " s";
  }
}

TEST_F(GarageTest, WatchingAVideoStoresTheRewardKindAndTheGrantUnlocksTheCarShownThen) {
  next();
  press(kBottom + "/Lock/WatchVideo");
  EXPECT_EQ(prefs().getString("Reward"), "Car");
  EXPECT_TRUE(lockedControls()) << "no video manager: nothing is shown or granted";
  next();  // the player browses on before the grant
  prefs().setInt("Coins", prefs().getInt("Coins") + 500);  // what the grant adds first
  // The stored reward says "Car" but not which one, so the grant goes to the car on screen at this
  // moment: car 2, although the video was asked for on car 1.
  MenuHandler::Instance->UnlockCar();
  EXPECT_EQ(prefs().getInt("Car2"), 1);
  EXPECT_EQ(prefs().getInt("Car1"), 0);
  EXPECT_TRUE(ownedControls());
  EXPECT_EQ(textAt(kCoins), "500") << "the label follows the balance after a reward";
}

TEST_F(GarageTest, PaintGoesOnTheSharedBodyMaterialAndStoresNothing) {
  MeshRenderer* body = at(car(0) + "/body")->getComponent<MeshRenderer>();
  // Holding the pointer from before the press lets the test tell a colour written into the shared
  // material from a new material put in its place.
  std::shared_ptr<Material> shared = body->sharedMaterial();
  press(kGarage + "/Paint/Blue");
  Color blue = at(kGarage + "/Paint/Blue")->getComponent<Image>()->color;
  EXPECT_EQ(shared->color, blue);
  EXPECT_EQ(body->sharedMaterial(), shared) << "no copy of its own: the level's car uses the same material";
  // "Color" holds the index of the car last browsed to, not a paint, so it stays 0 for car 0
  // whatever the swatch.
  EXPECT_EQ(prefs().getInt("Color"), 0) << "painting stores nothing";
}

// The player's path: paint car 0 green, SELECT, a mode, level 1, a sky; the
// level's car 0 is green, and back in the garage it is still green.
TEST_F(GarageTest, PaintLastsFromTheGarageIntoTheLevelAndBackForTheRun) {
  press(kGarage + "/Paint/Green");
  Color green = at(kGarage + "/Paint/Green")->getComponent<Image>()->color;
  press(kBottom + "/Select");
  menu->SelectMode(0);
  frames(1);
  press(level(1));
  press(kSkies + "/Skies/City");
  // Read while the menu is still the active scene; the level is expected at the next build index.
  int menuIndex = engine->scenes().activeBuildIndex();
  seconds(3.2);
  ASSERT_EQ(engine->scenes().activeBuildIndex(), menuIndex + 1) << "the level is loaded";
  frames(1);
  GameObject* levelBody = at("Car0/CarBody/body");
  ASSERT_NE(levelBody, nullptr);
  ASSERT_TRUE(levelBody->activeInHierarchy()) << "car 0 is the one driven";
  MeshRenderer* r = levelBody->getComponent<MeshRenderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->materials.at(0)->color, green) << "the level draws car 0 in the garage's paint";

  ASSERT_NO_FATAL_FAILURE(openMenu());
  MeshRenderer* garageBody = at(car(0) + "/body")->getComponent<MeshRenderer>();
  EXPECT_EQ(garageBody->materials.at(0)->color, green) << "back in the garage the paint is still on";
}

// The paint belongs to the engine's materials, not to the process: another
// engine (another run) starts with the car's own colour.
TEST_F(GarageTest, APaintDoesNotOutliveItsEngine) {
  Color original = at(car(0) + "/body")->getComponent<MeshRenderer>()->sharedMaterial()->color;
  press(kGarage + "/Paint/Green");
  ASSERT_NE(at(car(0) + "/body")->getComponent<MeshRenderer>()->sharedMaterial()->color, original);
  // The framework calls TearDown once more after the test, so SetUp has to follow here. Pointers
  // found earlier belong to the engine that is gone: the test carries over just the Color, by
  // value, and looks the body up again.
  TearDown();
  SetUp();
  EXPECT_EQ(at(car(0) + "/body")->getComponent<MeshRenderer>()->sharedMaterial()->color, original);
}

TEST_F(GarageTest, PaintingCarThreeChangesItsBodycolorMaterial) {
  for (int i = 0; i < 3; ++i) next();
  ASSERT_EQ(carShown(), 3);
  press(kGarage + "/Paint/Green");
  Color green = at(kGarage + "/Paint/Green")->getComponent<Image>()->color;
  MeshRenderer* body = nullptr;
  for (MeshRenderer* r : at(car(3))->getComponentsInChildren<MeshRenderer>())
    if (r->gameObject().name().find("body") != std::string::npos) {
      body = r;
      break;
    }
  ASSERT_NE(body, nullptr);
  // The comparison in the loop would also pass on a body with no "bodycolor" material and nothing
  // painted; the count makes sure that exactly one material took the colour.
  int painted = 0;
  for (Material* m : body->materialInstances()) {
    bool isPaint = m->name.find("bodycolor") != std::string::npos;
    EXPECT_EQ(m->color == green, isPaint) << m->name;
    painted += m->color == green;
  }
  EXPECT_EQ(painted, 1);
}

TEST_F(GarageTest, TheCarShownIsNamedAndEachCarHasItsOwnName) {
  frames(1);
  const std::string first = textAt(kGarage + "/CarName");
  std::set<std::string> names;
  // The loop steps on cars() times and so ends at car 0 again. A name used twice goes into the set
  // once, which leaves the set smaller than the number of cars.
  for (int i = 0; i < cars(); ++i) {
    std::string name = textAt(kGarage + "/CarName");
    EXPECT_FALSE(name.empty()) << "car " << i;
    names.insert(name);
    next();
    frames(1);
  }
  EXPECT_EQ(int(names.size()), cars());
  EXPECT_EQ(textAt(kGarage + "/CarName"), first) << "back at car 0";
}

TEST_F(GarageTest, TheRingMarksTheSwatchTheCarWearsAndFollowsThePaint) {
  const char* swatches[] = {"Red", "Blue", "Yellow", "Green", "White", "Black"};
  frames(1);
  for (const char* s : swatches) {
    press(kGarage + "/Paint/" + s);
    frames(1);
    // Every swatch is looked at after each paint, so a ring left behind on the previous one fails
    // too.
    for (const char* o : swatches)
      EXPECT_EQ(shown(kGarage + "/Paint/" + o + "Chosen"), std::string(o) == s) << "painted " << s << ", ring on " << o;
  }
  // Every other car wears its own colour: the ring stays on one swatch, the
  // one nearest that colour, for each car in turn.
  for (int c = 1; c < cars(); ++c) {
    next();
    frames(1);
    int rings = 0;
    for (const char* o : swatches) rings += shown(kGarage + "/Paint/" + o + "Chosen");
    EXPECT_EQ(rings, 1) << "car " << c;
  }
  // The loop ended on the last car, so this step wraps to car 0, which was painted last with the
  // final swatch in the list, Black.
  next();  // car 0 still wears the last paint
  frames(1);
  EXPECT_TRUE(shown(kGarage + "/Paint/BlackChosen"));
}

// Back from a level the home showroom shows the car the player drives, in
// its paint; a stored car the player does not own leaves the first car.
TEST_F(GarageTest, TheHomeShowroomShowsTheChosenOwnedCarInItsPaint) {
  struct Case {
    bool owned;
    int shown;
  } cases[] = {{true, 2}, {false, 0}};
  for (const Case& c : cases) {
    prefs().setInt("Car2", c.owned ? 1 : 0);
    // The menu opens twice per case: here to pick and paint car 2, and below as on a return from a
    // level. "Color" is 2 both times, so Car2 alone decides between showing car 2 and falling back
    // to car 0.
    ASSERT_NO_FATAL_FAILURE(openMenu());
    press(kHome + "/Side/Play");
    next();
    next();
    press(kGarage + "/Paint/Green");
    Color green = at(kGarage + "/Paint/Green")->getComponent<Image>()->color;
    ASSERT_EQ(prefs().getInt("Color"), 2);
    ASSERT_NO_FATAL_FAILURE(openMenu());
    frames(1);
    EXPECT_TRUE(shown(kHome)) << "owned " << c.owned;
    EXPECT_EQ(carShown(), c.shown) << "owned " << c.owned;
    EXPECT_EQ(menu->whichCarIsActive, c.shown) << "owned " << c.owned;
    if (c.owned) {
      EXPECT_EQ(menu->paintOfCarShown()->color, green);
    }
  }
}

TEST_F(GarageTest, BuyIsDimmedWhileTheCoinsFallShortAndStillExplainsWhy) {
  next();
  frames(1);
  const int price = menu->playerCarsData[1].playerCarPrice;
  Button* buy = buttonAt(kBottom + "/Buy");
  ASSERT_NE(buy, nullptr);
  struct Case {
    int coins;
    bool dimmed;
  };
  // The cases lie on both sides of the limit: having exactly the price is enough to buy, so BUY is
  // dimmed at price - 1 and not at price.
  for (Case c : {Case{0, true}, Case{price - 1, true}, Case{price, false}, Case{price * 3, false}}) {
    prefs().setInt("Coins", c.coins);
    frames(1);
    // White is the undimmed tint. Dimming changes just the colour; the button has to stay
    // interactable, or the tap further down could not bring up the notice.
    EXPECT_EQ(buy->normalColor != Color(1, 1, 1, 1), c.dimmed) << c.coins << " coins";
    EXPECT_TRUE(buy->interactable);
  }
  prefs().setInt("Coins", price - 1);
  frames(1);
  press(kBottom + "/Buy");
  seconds(0.3);
  EXPECT_TRUE(shown(kGarage + "/NotEnoughCoins")) << "a tap on the dimmed BUY tells the player why";
  EXPECT_EQ(prefs().getInt("Car1"), 0);
}

// Painting by position, on cars built for the purpose: cars 0 to 2 paint the
// first material named with "body", cars from 3 on the one with "bodycolor".
class PaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    json cars = json::array(), data = json::array();
    // Each car carries decoys. Wheel comes first and its material name contains "body", but its
    // own name does not, so picking the renderer by material name would paint the wheel. On
    // Car_body both material names contain "body": the first match is index 0, while "bodycolor"
    // is index 1.
    for (int i = 0; i < 5; ++i) {
      cars.push_back({{"name", "Car" + std::to_string(i)},
                      {"active", i == 0},
                      {"children",
                       {{{"name", "Wheel"},
                         {"components", {{{"type", "MeshRenderer"}, {"mesh", "box"},
                                          {"materials", {{{"name", "body_wheel"}, {"color", "#000000"}}}}}}}},
                        {{"name", "Car_body"},
                         {"components",
                          {{{"type", "MeshRenderer"},
                            {"mesh", "box"},
                            {"materials",
                             {{{"name", "body_trim"}, {"color", "#101010"}}, {{"name", "bodycolor"}, {"color", "#202020"}}}}}}}}}}});
      data.push_back({{"playerCar", "@Cars/Car" + std::to_string(i)}, {"playerCarPrice", 100 * i}});
    }
    json scene = {{"objects",
                   {{{"name", "Cars"}, {"children", cars}},
                    {{"name", "Swatch"}, {"components", {{{"type", "Image"}, {"color", "#ff0000"}}}}},
                    {{"name", "Menu"}, {"components", {{{"type", "MenuHandler"}, {"playerCarsData", data}}}}}}}};
    t.writeScene("S", scene);
    t.setScenes({"S"});
    ASSERT_TRUE(t.engine->scenes().loadNow(0));
    t.frames(1);
    menu = MenuHandler::Instance.get();
    ASSERT_NE(menu, nullptr);
  }
  // Colours come back in material order, 0 for body_trim and 1 for bodycolor, the same numbering
  // as paintedMaterial in the cases below.
  std::vector<Color> colors(int car) {
    auto* r = UiSystem::findPath("Cars/Car" + std::to_string(car) + "/Car_body")->getComponent<MeshRenderer>();
    std::vector<Color> out;
    for (Material* m : r->materialInstances()) out.push_back(m->color);
    return out;
  }
  TestEngine t;
  MenuHandler* menu = nullptr;
};

TEST_F(PaintTest, CarsZeroToTwoPaintTheFirstBodyMaterialAndLaterCarsTheBodycolorOne) {
  const Color red{1, 0, 0, 1};
  struct Case {
    int car;
    int paintedMaterial;
  };
  for (Case c : {Case{0, 0}, Case{2, 0}, Case{3, 1}, Case{4, 1}}) {
    // The cars are switched directly and the menu is not told, so painting has to go by which car
    // is active and not by whichCarIsActive. Cars 2 and 3 are the two sides of the change of rule.
    for (int i = 0; i < 5; ++i) UiSystem::findPath("Cars/Car" + std::to_string(i))->setActive(i == c.car);
    menu->PlayerBodyColorChnage(UiSystem::findPath("Swatch"));
    std::vector<Color> after = colors(c.car);
    // With two materials, 1 - paintedMaterial is the other one: 1 for car 0 and 0 for car 3. Any
    // other size would break the indexing below, hence the ASSERT.
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[size_t(c.paintedMaterial)], red) << "car " << c.car;
    EXPECT_NE(after[size_t(1 - c.paintedMaterial)], red) << "car " << c.car;
    auto* wheel = UiSystem::findPath("Cars/Car" + std::to_string(c.car) + "/Wheel")->getComponent<MeshRenderer>();
    EXPECT_NE(wheel->material()->color, red) << "only the first renderer named with \"body\"";
  }
}

TEST_F(PaintTest, NothingIsPaintedWithoutAShownCarOrASwatchImage) {
  menu->PlayerBodyColorChnage(UiSystem::findPath("Cars"));  // no image on it
  // Material 0 is the one a swatch would paint on car 0, which is still shown here.
  EXPECT_NE(colors(0)[0], Color(1, 0, 0, 1));
  UiSystem::findPath("Cars/Car0")->setActive(false);
  menu->PlayerBodyColorChnage(UiSystem::findPath("Swatch"));
  // No car is active now, so each one is checked in case the menu falls back to a stored index.
  for (int i = 0; i < 5; ++i)
    for (Color c : colors(i)) EXPECT_NE(c, Color(1, 0, 0, 1));
}

TEST(GarageSingleCar, NextAndBackBothShowTheOnlyCarAgain) {
  TestEngine t;
  t.writeScene("S", {{"objects",
                      {{{"name", "Car"}},
                       {{"name", "Menu"},
                        {"components", {{{"type", "MenuHandler"},
                                         {"playerCarsData", {{{"playerCar", "@Car"}, {"playerCarPrice", 0}}}}}}}}}}});
  t.setScenes({"S"});
  ASSERT_TRUE(t.engine->scenes().loadNow(0));
  t.frames(1);
  MenuHandler* m = MenuHandler::Instance.get();
  ASSERT_NE(m, nullptr);
  GameObject* car = UiSystem::findPath("Car");
  // With a single car the next one is the same car, so a step that hid the old car after showing
  // the new one would leave the garage empty.
  m->ChangeCar_Next();
  EXPECT_TRUE(car->activeInHierarchy());
  m->ChangeCar_Back();
  EXPECT_TRUE(car->activeInHierarchy());
  EXPECT_EQ(m->whichCarIsActive, 0);
  EXPECT_EQ(t.engine->prefs().getInt("Color"), 0);
}

TEST(GarageView, OrbitsHalfADegreePerFrameAroundTheCarTaggedPlayer) {
  TestEngine t;
  t.writeScene("S", {{"objects",
                      {{{"name", "Car"}, {"tag", "Player"}, {"position", {2, 0, 3}}},
                       {{"name", "Cam"}, {"position", {2, 1, -2}}, {"components", {{{"type", "Garage"}}}}}}}});
  t.setScenes({"S"});
  ASSERT_TRUE(t.engine->scenes().loadNow(0));
  t.frames(1);
  GameObject* cam = UiSystem::findPath("Cam");
  Vec3 car{2, 0, 3};
  // Read after the first frame, so whatever the camera turned in that frame is not counted in the
  // 180 * 0.5 = 90 degrees.
  Vec3 start = cam->transform().position();
  t.frames(180);  // 90 degrees
  Vec3 end = cam->transform().position();
  // Drops the height and the distance, leaving the horizontal direction from the car. The dot
  // product of two such directions is 0 at a quarter turn, clockwise or not, so the test does not
  // fix which way the camera goes.
  auto flat = [&](Vec3 p) { return glm::normalize(Vec3(p.x - car.x, 0, p.z - car.z)); };
  // The camera starts at z -2 and the car stands at z 3 with the same x, which makes the radius 5.
  EXPECT_NEAR(glm::length(Vec3(end.x - car.x, 0, end.z - car.z)), 5.f, 1e-3f) << "keeps its distance";
  EXPECT_NEAR(end.y, 1.f, 1e-4f);
  EXPECT_NEAR(glm::dot(flat(start), flat(end)), 0.f, 1e-3f) << "a quarter turn after 180 more frames";
}

}  // namespace
}  // namespace tr::test
