// The player car's contact rules and the small trigger components: hits,
// finishes, pickups, the boost zone, the repaint point, award objects,
// checkpoints, rival cars and the car's own finish marker.
#include "level/AwardTrigger.h"
#include "state/game_session.h"
#include "level/EnemyCar.h"
#include "level/GameManager.h"
#include "level/ItemManager.h"
#include "level/Player.h"
#include "level/PointsActive.h"
#include "level/Player_Colliders.h"
#include "level/level_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/render/animation.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/graphic.h"

namespace tr::test {
namespace {

// Tests here hand contacts straight to the component's callbacks instead of driving the car into
// things, so each outcome depends on the tag, the contact kind and the steps taken between calls.
// Call loadWithCar() first: rules is null until then.
class ContactsTest : public LevelFixture {
 protected:
  // The mode is stored before load(), so the level starts with it in place. ASSERT_TRUE needs a
  // function that returns void, so the component is handed back through the field and not as a
  // result.
  void loadWithCar(int mode = 0) {
    Prefs::setInt(keys::Mode, mode);
    load();
    rules = car(0)->getComponent<Player_Colliders>();
    ASSERT_TRUE(rules);
  }
  std::string hitLabel() { return obj("Canvas/Hits")->getComponent<Text>()->text; }
  Color colourOf(GameObject* o) { return o->getComponent<MeshRenderer>()->material()->color; }
  // Belongs to car 0 of the loaded scene; the fixture only borrows it.
  Player_Colliders* rules = nullptr;
};

// The HUD counts hits taken of the two the rule allows.
TEST_F(ContactsTest, TheHudCountsHitsOfTwoTheSecondPaintsRedAndFailsTheThirdChangesNothing) {
  loadWithCar();
  step(1);  // the car's first frame writes the counter
  EXPECT_EQ(hitLabel(), "0 of 2") << "before any hit";
  GameObject* a = makeThing("BarrierA", "Barrier", false);
  GameObject* b = makeThing("BarrierB", "obsticle", false);
  GameObject* c = makeThing("BarrierC", "GameOver", false);
  // Read before any contact, so the check after the first hit can show that b was not painted
  // early.
  Color before = colourOf(b);

  rules->onCollisionEnter(contactWith(*a));
  EXPECT_EQ(hitLabel(), "1 of 2");
  EXPECT_TRUE(active("Canvas/HitFlash"));
  EXPECT_FALSE(active("Canvas/FailPanel"));
  EXPECT_FALSE(GameSession::current().levelFail);
  EXPECT_EQ(colourOf(b), before);

  rules->onCollisionEnter(contactWith(*b));
  EXPECT_EQ(hitLabel(), "2 of 2");
  EXPECT_EQ(colourOf(b), Color(1, 0, 0, 1));
  EXPECT_NE(colourOf(a), Color(1, 0, 0, 1)) << "only the object of the failing hit is painted";
  EXPECT_TRUE(GameSession::current().levelFail);
  EXPECT_TRUE(active("Canvas/FailPanel"));

  // The panel is hidden by hand so that a second failure would show itself by bringing it back.
  obj("Canvas/FailPanel")->setActive(false);
  rules->onTriggerEnter(contactWith(*c));  // a hit by trigger counts the same
  EXPECT_EQ(hitLabel(), "2 of 2") << "the count stops at the failing hit";
  EXPECT_FALSE(active("Canvas/FailPanel")) << "the third hit does not fail again";
  EXPECT_NE(colourOf(c), Color(1, 0, 0, 1));
  EXPECT_EQ(rules->countedHits(), 2);
  // The sound follows contacts, not counted hits: three contacts give three plays although the
  // count stops at 2.
  EXPECT_EQ(obj("Audio/Hit")->getComponent<AudioSource>()->playCount(), 3);
  // Of the three contacts, a and b came through onCollisionEnter and c through onTriggerEnter,
  // which leaves two lines in the log.
  EXPECT_EQ(log.count("Fail"), 2) << "written at every solid contact";
}

// One crash is one hit: the car bouncing back onto what it hit, or
// scraping along it, within a second and a half; hitting it again later,
// or something else at once, is another.
TEST_F(ContactsTest, ABounceBackOntoWhatTheCarHitIsTheSameHit) {
  loadWithCar();
  step(1);
  GameObject* a = makeThing("CratesA", "obsticle", false);
  rules->onCollisionEnter(contactWith(*a));
  step(20);  // 0.4 s later, the car touches it again
  rules->onCollisionEnter(contactWith(*a));
  EXPECT_EQ(hitLabel(), "1 of 2");
  EXPECT_FALSE(GameSession::current().levelFail);
  // These 100 steps of 0.02 s put the third contact 2 s after the second and 2.4 s after the
  // first, so it is outside the 1.5 s window whichever of the two the window is measured from.
  step(100);  // 2 s on, it drives into it again
  rules->onCollisionEnter(contactWith(*a));
  EXPECT_EQ(hitLabel(), "2 of 2") << "a new crash into the same object";
  EXPECT_TRUE(GameSession::current().levelFail);
}

// No step runs between the two contacts, so they are zero seconds apart. Both still count, which
// shows that the repeat window is kept for the object hit and not for the car as a whole.
TEST_F(ContactsTest, SomethingElseHitAtOnceIsAnotherHit) {
  loadWithCar();
  step(1);
  GameObject* a = makeThing("CratesA", "obsticle", false);
  GameObject* b = makeThing("BarrierB", "Barrier", false);
  rules->onCollisionEnter(contactWith(*a));
  rules->onCollisionEnter(contactWith(*b));
  EXPECT_EQ(hitLabel(), "2 of 2");
}

// The object without a renderer has to be the second one hit, because only the failing hit paints.
// The missing renderer is logged as an error, and the level must still fail.
TEST_F(ContactsTest, AHitObjectWithoutARendererIsAnErrorNotACrash) {
  loadWithCar();
  GameObject* a = makeThing("A", "Barrier", false);
  GameObject* bare = makeThing("Bare", "Barrier", false, /*renderer=*/false);
  rules->onCollisionEnter(contactWith(*a));
  rules->onCollisionEnter(contactWith(*bare));
  EXPECT_TRUE(log.contains("has no mesh renderer", LogLevel::Error));
  EXPECT_TRUE(active("Canvas/FailPanel"));
}

// One row of the tag rule: the other object's tag, whether it is met as a trigger or as a solid
// body, and what that single contact must lead to.
struct TagCase {
  const char* tag;
  bool trigger;
  enum Outcome { Hit, Finish, Nothing } outcome;
};

class TagRuleTest : public ContactsTest, public ::testing::WithParamInterface<TagCase> {};

// Each check compares two booleans, so a row also proves what must not happen: a Finish row fails
// if the contact counts as a hit, and a Nothing row fails on either effect.
TEST_P(TagRuleTest, TheOtherObjectsTagDecides) {
  const TagCase& c = GetParam();
  loadWithCar();
  GameObject* o = makeThing("Other", c.tag, c.trigger);
  if (c.trigger)
    rules->onTriggerEnter(contactWith(*o));
  else
    rules->onCollisionEnter(contactWith(*o));
  // One contact with a hit tag leaves this field at 2, while the HUD reads "1 of 2" after one hit.
  // The field is therefore not the HUD's count; use countedHits() for that.
  EXPECT_EQ(rules->hit == 2, c.outcome == TagCase::Hit);
  EXPECT_EQ(GameSession::current().levelComplete, c.outcome == TagCase::Finish);
  // Only a finish freezes the body. After a single hit the car stays under physics.
  EXPECT_EQ(car(0)->getComponent<RigidBody>()->isKinematic, c.outcome == TagCase::Finish);
}

// Tags match by exact spelling, and the contact kind matters too. A solid "Finish" is a hit but a
// "Finish" trigger completes the level; "Crash" counts only as a trigger; "obsticle" is a hit
// where "Obstacle" does nothing. Correcting a spelling on one side alone would change the rule.
INSTANTIATE_TEST_SUITE_P(
    Tags, TagRuleTest,
    ::testing::Values(TagCase{"finish", false, TagCase::Hit}, TagCase{"Barrier", false, TagCase::Hit},
                      TagCase{"Finish", false, TagCase::Hit}, TagCase{"GameOver", false, TagCase::Hit},
                      TagCase{"obsticle", false, TagCase::Hit}, TagCase{"Finish_Point", false, TagCase::Finish},
                      TagCase{"Complete", false, TagCase::Finish}, TagCase{"Crash", false, TagCase::Nothing},
                      TagCase{"Finish", true, TagCase::Finish}, TagCase{"Finish_Point", true, TagCase::Finish},
                      TagCase{"Complete", true, TagCase::Finish}, TagCase{"Crash", true, TagCase::Hit},
                      TagCase{"Flame", true, TagCase::Hit}, TagCase{"Barrier", true, TagCase::Hit},
                      TagCase{"GameOver", true, TagCase::Hit}, TagCase{"obsticle", true, TagCase::Hit},
                      TagCase{"Obstacle", true, TagCase::Nothing}, TagCase{"Untagged", false, TagCase::Nothing}));

TEST_F(ContactsTest, TwoFinishTriggersCompleteOnceAndFreezeAtTheFirst) {
  loadWithCar();
  GameObject* f1 = makeThing("F1", "Finish", true);
  GameObject* f2 = makeThing("F2", "Finish_Point", true);
  rules->onTriggerEnter(contactWith(*f1));
  EXPECT_TRUE(car(0)->getComponent<RigidBody>()->isKinematic);
  rules->onTriggerEnter(contactWith(*f2));
  // Gives the completion 2.02 s of game time before the reward is read. If the second finish had
  // paid as well, Currency would hold twice ThisReward.
  step(101);
  EXPECT_EQ(Prefs::getInt(keys::Currency), Prefs::getInt(keys::ThisReward)) << "one reward";
  // Outside mode 2 a reached finish stays in the scene; the next test covers the mode where it is
  // hidden.
  EXPECT_TRUE(f1->activeSelf());
  EXPECT_TRUE(f2->activeSelf());
}

TEST_F(ContactsTest, InMode2TheReachedFinishDisappears) {
  loadWithCar(2);
  GameObject* f = makeThing("F", "Finish", true);
  rules->onTriggerEnter(contactWith(*f));
  EXPECT_FALSE(f->activeSelf());
  EXPECT_TRUE(GameSession::current().levelComplete);
}

TEST_F(ContactsTest, ACoinIsPickedUpOnceAndGoesAFifthOfASecondLater) {
  Prefs::setInt(keys::Coins, 250);
  loadWithCar();
  GameObject* coin = makeThing("Coin", "Coins", true);
  // The reference turns false once the object is destroyed, so it can still be tested when the
  // plain coin pointer must no longer be used.
  ObjectRef ref = coin->ref();
  rules->onTriggerEnter(contactWith(*coin));
  // One coin is worth 100: 250 + 100 = 350.
  EXPECT_EQ(Prefs::getInt(keys::Coins), 350);
  EXPECT_FALSE(coin->getComponent<Collider>()->enabled());
  EXPECT_EQ(obj("ScoreAnim")->getComponent<Animation>()->playCount(), 1);
  EXPECT_EQ(obj("Audio/Coin")->getComponent<AudioSource>()->playCount(), 1);
  // The coin still exists at this moment, so only its disabled collider tells the rule that it was
  // already taken.
  rules->onTriggerEnter(contactWith(*coin));
  EXPECT_EQ(Prefs::getInt(keys::Coins), 350) << "its collider is off: no second pickup";
  // Nine steps are 0.18 s and the two after them make 0.22 s, which brackets the 0.2 s delay
  // without depending on the exact frame.
  step(9);
  EXPECT_TRUE(ref);
  step(2);
  EXPECT_FALSE(ref) << "destroyed 0.2 s after the pickup";
  EXPECT_EQ(obj("Canvas/Coins")->getComponent<Text>()->text, "350");
}

// The object has the same "Coins" tag as in the pickup test. The game manager's itemType decides
// whether coins are paid, while the animation and sound play either way.
TEST_F(ContactsTest, AFuelAwardAnimatesAndSoundsButAddsNothing) {
  loadWithCar();
  gm().itemType = AwardItem::FualAward;
  GameObject* coin = makeThing("Coin", "Coins", true);
  rules->onTriggerEnter(contactWith(*coin));
  EXPECT_EQ(Prefs::getInt(keys::Coins), 0);
  EXPECT_EQ(obj("ScoreAnim")->getComponent<Animation>()->playCount(), 1);
  EXPECT_EQ(obj("Audio/Coin")->getComponent<AudioSource>()->playCount(), 1);
}

TEST_F(ContactsTest, TwoSecondsInABoostZoneAddBoosterPerSecond) {
  loadWithCar();
  gm().booster = 5;
  GameObject* zone = makeThing("Zone", "lerpcamtrue", true);
  auto* v = car(0)->getComponent<VehicleController>();
  float before = v->speed;
  // Each call adds booster times the step, 5 * 0.02 = 0.1, so 100 calls add 10. The engine is not
  // stepped in between, so nothing else changes the speed; the tolerance covers float rounding
  // over the additions.
  for (int i = 0; i < 100; ++i) rules->onTriggerStay(contactWith(*zone));  // 100 physics steps of 0.02 s
  EXPECT_NEAR(v->speed - before, 10, 1e-3f);
  GameObject* other = makeThing("Other", "Coins", true);
  rules->onTriggerStay(contactWith(*other));
  EXPECT_NEAR(v->speed - before, 10, 1e-3f) << "only boost zones push";
}

TEST_F(ContactsTest, ASavepointRepaintsTheCar) {
  loadWithCar();
  // The same material pointer is read before and after the contact, so the repaint has to change
  // this material in place; putting another one on the renderer would not satisfy the check.
  Material* m = car(0)->findChild("body_main")->getComponent<MeshRenderer>()->material();
  Color before = m->color;
  rules->onTriggerEnter(contactWith(*makeThing("Pad", "Savepoint", true)));
  EXPECT_NE(m->color, before);
}

TEST_F(ContactsTest, AnAwardObjectAnimatesSoundsAndGoesForThePlayerOnly) {
  loadWithCar();
  GameObject* award = makeThing("Award", "Untagged", true);
  auto* a = award->addComponent<AwardTrigger>();
  a->scoreAnim = obj("ScoreAnim")->getComponent<Animation>();
  a->playAudio = true;
  a->awardAudioSource = obj("Audio/Coin")->getComponent<AudioSource>();
  ObjectRef ref = award->ref();
  // A contact that is not the player comes first, and a step follows so that a wrongly requested
  // destruction would have taken effect before ref is checked.
  a->onTriggerEnter(contactWith(*makeThing("Rock", "Untagged", false)));
  step(1);
  EXPECT_TRUE(ref);
  // The contact is built by hand because it has to carry the tag "Player" together with the car's
  // own collider and object.
  a->onTriggerEnter(Contact{car(0)->getComponent<Collider>(), car(0)->ref(), "Player", {}});
  EXPECT_EQ(obj("ScoreAnim")->getComponent<Animation>()->playCount(), 1);
  EXPECT_EQ(obj("Audio/Coin")->getComponent<AudioSource>()->playCount(), 1);
  EXPECT_EQ(Prefs::getInt(keys::Coins), 0) << "award objects add no coins";
  // One step is enough here, unlike the coin with its 0.2 s delay.
  step(1);
  EXPECT_FALSE(ref);
}

TEST_F(ContactsTest, ACheckpointRevealsItsFinishAtEveryEntry) {
  loadWithCar();
  GameObject* cp = makeThing("Checkpoint", "Untagged", true);
  GameObject* marker = makeThing("Marker", "Untagged", false);
  GameObject* finish = makeThing("Finish", "Finish", true);
  finish->setActive(false);
  auto* p = cp->addComponent<PointsActive>();
  p->Point1 = marker;
  p->FinishPoint = finish;
  Contact player{car(0)->getComponent<Collider>(), car(0)->ref(), "Player", {}};
  // This contact has no collider and an "Untagged" tag, so it must leave the finish hidden.
  p->onTriggerEnter(Contact{{}, marker->ref(), "Untagged", {}});
  EXPECT_FALSE(finish->activeSelf()) << "only the player's car counts";
  p->onTriggerEnter(player);
  EXPECT_FALSE(marker->activeSelf());
  EXPECT_TRUE(finish->activeSelf());
  EXPECT_TRUE(active("Canvas/Notification"));
  // Both objects are put back by hand. If the checkpoint remembered its first entry and ignored
  // later ones, the second entry would leave them this way.
  finish->setActive(false);
  marker->setActive(true);
  p->onTriggerEnter(player);
  EXPECT_TRUE(finish->activeSelf());
  EXPECT_FALSE(marker->activeSelf());
}

TEST_F(ContactsTest, ARivalAtTheFinishFailsTheLevelEvenAfterThePlayerFinished) {
  loadWithCar(3);
  GameObject* rival = makeThing("Rival", "Untagged", false);
  auto* e = rival->addComponent<EnemyCar>();
  // A trigger with another tag must not count as the rival's finish.
  e->onTriggerEnter(contactWith(*makeThing("Coin", "Coins", true)));
  EXPECT_FALSE(active("Canvas/FailPanel"));
  // The player completes first, so the panel checked below can only come from the rival's arrival.
  gm().LevelComplete();
  e->onTriggerEnter(contactWith(*makeThing("Line", "Finish_Point", true)));
  EXPECT_TRUE(active("Canvas/FailPanel"));
  EXPECT_FALSE(GameSession::current().levelFail) << "a rival does not set the flag";
}

// How a level is lost before the car rolls on behind the fail panel.
enum class LostBy { RivalFirst, SecondHit };

class LostLevelTest : public ContactsTest, public ::testing::WithParamInterface<LostBy> {};

// The two ways of losing leave different state: the second hit sets levelFail, while a rival's
// finish shows the panel without setting it. Blocking coins, completion and reward therefore
// cannot rest on levelFail alone.
TEST_P(LostLevelTest, ACoinAndTheFinishAfterTheLossPayAndStoreNothing) {
  Prefs::setInt(keys::Coins, 250);
  loadWithCar(3);
  if (GetParam() == LostBy::RivalFirst) {
    GameObject* rival = makeThing("Rival", "Untagged", false);
    rival->addComponent<EnemyCar>()->onTriggerEnter(contactWith(*makeThing("Line", "Finish_Point", true)));
  } else {
    rules->onCollisionEnter(contactWith(*makeThing("BarrierA", "Barrier", false)));
    rules->onCollisionEnter(contactWith(*makeThing("BarrierB", "Barrier", false)));
  }
  ASSERT_TRUE(active("Canvas/FailPanel"));
  rules->onTriggerEnter(contactWith(*makeThing("Coin", "Coins", true)));
  EXPECT_EQ(Prefs::getInt(keys::Coins), 250) << "a coin behind the fail panel";
  rules->onTriggerEnter(contactWith(*makeThing("F", "Finish", true)));
  // Three seconds of game time, longer than the 2.02 s after which the finish test above finds its
  // reward paid, so a late payment would be seen.
  step(150);
  EXPECT_FALSE(GameSession::current().levelComplete);
  EXPECT_FALSE(active("Canvas/CompletePanel"));
  EXPECT_EQ(Prefs::getInt("LevelPassed3"), 0) << "no progress for a lost level";
  EXPECT_EQ(Prefs::getInt(keys::Coins), 250) << "no reward";
}

INSTANTIATE_TEST_SUITE_P(Losses, LostLevelTest, ::testing::Values(LostBy::RivalFirst, LostBy::SecondHit));

// Pairs a stored colour number with the body variant that must be the only one left active.
struct VariantCase {
  int color;
  int shown;  // 1..5, 0 = as the scene set them
};

class PlayerVariantTest : public ContactsTest, public ::testing::WithParamInterface<VariantCase> {};

TEST_P(PlayerVariantTest, ColorPicksTheBodyVariant) {
  const VariantCase& c = GetParam();
  Prefs::setInt(keys::Color, c.color);
  load(0);
  GameObject* host = t.engine->createObject("Host");
  auto* p = host->addComponent<Player>();
  std::vector<GameObject*> variants;
  // Pointers to the five separate fields, so one loop can create the variants and assign them in
  // order.
  ObjectRef* slots[] = {&p->Player1, &p->Player2, &p->Player3, &p->Player4, &p->Player5};
  for (int i = 0; i < 5; ++i) {
    GameObject* v = t.engine->createObject("Variant" + std::to_string(i + 1), host->ref());
    // Variants 1, 3 and 5 start active and 2 and 4 inactive. A mixed start shows whether a colour
    // out of range really left everything alone, which all-on or all-off could hide.
    v->setActive(i % 2 == 0);  // the scene's own mix
    *slots[i] = v;
    variants.push_back(v);
  }
  // The choice is made once the engine runs a frame, so the slots must be filled before this step.
  step(1);
  // With colour 2 only index 1 may be active. With colour 0 or 6 shown is 0, and indexes 0, 2 and
  // 4 must still be active as set above.
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(variants[size_t(i)]->activeSelf(), c.shown ? i == c.shown - 1 : i % 2 == 0) << "variant " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Colors, PlayerVariantTest,
                         ::testing::Values(VariantCase{0, 0}, VariantCase{1, 1}, VariantCase{2, 2}, VariantCase{3, 3},
                                           VariantCase{4, 4}, VariantCase{5, 5}, VariantCase{6, 0}));

TEST_F(ContactsTest, ThePlayersFinishMarksTheNextLevelAndSilencesUntilTheSceneGoes) {
  // The marker is stored for the level after the current one, so level 5 writes the key ending in
  // 6.
  Prefs::setInt(keys::Level, 5);
  loadWithCar();
  // A volume other than full lets the last checks tell a restored value from a plain reset to 1.
  AudioListener::setVolume(0.8f);
  auto* p = car(0)->addComponent<Player>();
  p->LevelComplete = obj("Canvas/CompletePanel");
  // Player is stricter than Player_Colliders, which takes this tag as a finish too.
  p->onTriggerEnter(contactWith(*makeThing("Gate", "Finish_Point", true)));
  EXPECT_EQ(Prefs::getString("levelsss6"), "") << "only \"Finish\" counts for the marker";
  p->onTriggerEnter(contactWith(*makeThing("Line", "Finish", true)));
  EXPECT_EQ(Prefs::getString("levelsss6"), "unlocked");
  // After 149 steps 2.98 s have passed and nothing is muted yet; two more steps reach 3.02 s, just
  // past the delay.
  step(149);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.8f);
  step(2);
  EXPECT_TRUE(active("Canvas/CompletePanel"));
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
  EXPECT_FLOAT_EQ(Time::current()->timeScale(), 0);
  // Sound and time are still stopped here. The restart takes effect in the following step, and
  // both must be back after it.
  gm().RestartLevel();
  step(1);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.8f) << "the next level is not left silent";
  EXPECT_FLOAT_EQ(Time::current()->timeScale(), 1);
}

}  // namespace
}  // namespace tr::test
