#include <gtest/gtest.h>

#include <algorithm>

#include "physics/physics_scene.h"

namespace tr::test {
namespace {

int countEvents(const std::vector<ContactEvent>& events, ContactEvent::Kind kind, BodyId self, BodyId other) {
  return int(std::count_if(events.begin(), events.end(), [&](const ContactEvent& e) {
    return e.kind == kind && e.self == self && e.other == other;
  }));
}

// Runs n steps and gathers every event.
std::vector<ContactEvent> run(PhysicsWorld& w, int n) {
  std::vector<ContactEvent> all;
  for (int i = 0; i < n; ++i) {
    w.step(kDt);
    all.insert(all.end(), w.events().begin(), w.events().end());
  }
  return all;
}

TEST(ContactEvents, CarDrivenIntoAWallBeginsOnce) {
  PhysicsWorld w;
  addRoadTiles(w, 1, 4, 20.0f, 1);
  BodyId wall = addBox(w, glm::vec3(0, 1, -30), glm::vec3(3, 1, 0.5f), 0.0f, 3);
  Car car = addCar(w, glm::vec3(0, kCarRideHeight, 0), glm::quat(1, 0, 0, 0), 2);
  steps(w, 20);
  w.setVehicleControls(car.vehicle, kCarMaxEngineForce, 0.0f, 0.0f);
  std::vector<ContactEvent> all = run(w, 500);  // keeps pushing against the wall
  EXPECT_EQ(countEvents(all, ContactEvent::ContactBegin, car.body, wall), 1);
  EXPECT_EQ(countEvents(all, ContactEvent::ContactBegin, wall, car.body), 1);
  // The chassis rides on its wheels: it never touches the road.
  for (const ContactEvent& e : all) {
    EXPECT_TRUE((e.self == car.body && e.other == wall) || (e.self == wall && e.other == car.body));
  }
  auto begin = std::find_if(all.begin(), all.end(), [&](const ContactEvent& e) { return e.self == car.body; });
  ASSERT_NE(begin, all.end());
  EXPECT_EQ(begin->selfUser, 2u);
  EXPECT_EQ(begin->otherUser, 3u);
  EXPECT_NEAR(begin->point.z, -29.5f, 0.1f);  // on the wall's face
  EXPECT_GT(position(w, car.body).z, -29.5f);
}

TEST(ContactEvents, CarHittingACrateBeginsOnce) {
  PhysicsWorld w;
  addRoadTiles(w, 1, 6, 20.0f, 1);
  BodyId crate = addBox(w, glm::vec3(0, 0.5f, -30), glm::vec3(0.5f), 40.0f, 3);
  Car car = addCar(w, glm::vec3(0, kCarRideHeight, 0), glm::quat(1, 0, 0, 0), 2);
  steps(w, 20);
  w.setVehicleControls(car.vehicle, kCarMaxEngineForce, 0.0f, 0.0f);
  int begins = 0;
  for (int i = 0; i < 400; ++i) {
    w.step(kDt);
    int n = countEvents(w.events(), ContactEvent::ContactBegin, car.body, crate);
    // Brake after the hit so the car does not chase the crate it knocked away.
    if (n > 0) w.setVehicleControls(car.vehicle, 0.0f, kCarMaxBrakeForce, 0.0f);
    begins += n;
  }
  EXPECT_EQ(begins, 1);
  EXPECT_LT(position(w, crate).z, -31.0f);  // it was pushed
}

TEST(ContactEvents, RestingContactBeginsOnceAndAgainAfterSeparating) {
  PhysicsWorld w;
  BodyId ground = addBox(w, glm::vec3(0, -0.5f, 0), glm::vec3(10, 0.5f, 10), 0.0f, 1);
  BodyId s = addSphere(w, glm::vec3(0, 2, 0), 0.5f, 1.0f, 2);
  std::vector<ContactEvent> first = run(w, 300);  // lands, settles, sleeps
  EXPECT_EQ(countEvents(first, ContactEvent::ContactBegin, s, ground), 1);
  EXPECT_EQ(countEvents(first, ContactEvent::ContactBegin, ground, s), 1);
  EXPECT_EQ(first.size(), 2u);
  EXPECT_NEAR(position(w, s).y, 0.5f, 0.02f);

  w.setPose(s, glm::vec3(0, 1.5f, 0), glm::quat(1, 0, 0, 0));
  std::vector<ContactEvent> second = run(w, 200);
  EXPECT_EQ(countEvents(second, ContactEvent::ContactBegin, s, ground), 1);
  EXPECT_EQ(countEvents(second, ContactEvent::ContactBegin, ground, s), 1);
}

TEST(ContactEvents, StaticBodiesNeverTouchEachOther) {
  PhysicsWorld w;
  addBox(w, glm::vec3(0, 0, 0), glm::vec3(1));
  addBox(w, glm::vec3(0.5f, 0, 0), glm::vec3(1));
  BodyDesc k;
  k.shapes.push_back(boxShape(glm::vec3(1)));
  k.kinematic = true;
  w.addBody(k);
  EXPECT_TRUE(run(w, 10).empty());
}

TEST(ContactEvents, DisabledColliderGivesNoEventsAndNoRayHits) {
  PhysicsWorld w;
  addBox(w, glm::vec3(0, -0.5f, 0), glm::vec3(10, 0.5f, 10), 0.0f, 1);
  BodyId shelf = addBox(w, glm::vec3(0, 3, 0), glm::vec3(2, 0.25f, 2), 0.0f, 5);
  w.setEnabled(shelf, false);
  EXPECT_FALSE(w.enabled(shelf));
  BodyId s = addSphere(w, glm::vec3(0, 6, 0), 0.5f, 1.0f, 2);

  std::vector<ContactEvent> all = run(w, 200);
  for (const ContactEvent& e : all) {
    EXPECT_NE(e.self, shelf);
    EXPECT_NE(e.other, shelf);
  }
  EXPECT_NEAR(position(w, s).y, 0.5f, 0.02f);  // fell straight through it
  auto down = w.lineCast(glm::vec3(1, 10, 1), glm::vec3(1, -10, 1));
  ASSERT_TRUE(down);
  EXPECT_NE(down->body, shelf);
  EXPECT_EQ(position(w, shelf), glm::vec3(0, 3, 0));  // kept, pose intact

  w.setEnabled(shelf, true);
  down = w.lineCast(glm::vec3(1, 10, 1), glm::vec3(1, -10, 1));
  ASSERT_TRUE(down);
  EXPECT_EQ(down->body, shelf);
}

TEST(ContactEvents, DisablingABodyDropsItsPairsSilently) {
  PhysicsWorld w;
  BodyId ground = addBox(w, glm::vec3(0, -0.5f, 0), glm::vec3(10, 0.5f, 10));
  BodyId s = addSphere(w, glm::vec3(0, 0.5f, 0), 0.5f);
  run(w, 5);
  w.setEnabled(s, false);
  EXPECT_TRUE(run(w, 5).empty());
  // Back again: a fresh touch.
  w.setEnabled(s, true);
  std::vector<ContactEvent> again = run(w, 5);
  EXPECT_EQ(countEvents(again, ContactEvent::ContactBegin, s, ground), 1);
}

TEST(ContactEvents, RemovingBodiesWhileReadingEventsIsSafe) {
  PhysicsWorld w;
  BodyId ground = addBox(w, glm::vec3(0, -0.5f, 0), glm::vec3(10, 0.5f, 10), 0.0f, 1);
  BodyId sleeper = addSphere(w, glm::vec3(6, 0.5f, 6), 0.5f, 1.0f, 99);
  std::vector<BodyId> balls;
  for (int i = 0; i < 4; ++i) balls.push_back(addSphere(w, glm::vec3(float(i) * 2 - 3, 30, 0), 0.5f, 1.0f, 10 + i));
  auto isBall = [&](BodyId id) { return std::find(balls.begin(), balls.end(), id) != balls.end(); };

  int removed = 0;
  for (int step = 0; step < 300 && removed == 0; ++step) {
    w.step(kDt);
    const std::vector<ContactEvent>& events = w.events();
    const std::vector<ContactEvent> copy = events;
    const bool sleeperAsleep = !w.awake(sleeper);
    for (size_t i = 0; i < events.size(); ++i) {
      const ContactEvent& e = events[i];
      if (e.kind != ContactEvent::ContactBegin || !isBall(e.self)) continue;
      ASSERT_TRUE(sleeperAsleep) << "the sleeper should have dozed off by now";
      // Remove both sides of every landing: the ball and the ground.
      if (w.alive(e.self)) {
        w.removeBody(e.self);
        ++removed;
      }
      if (w.alive(e.other)) w.removeBody(e.other);
    }
    // The list is untouched by the removals; its ids are now detectably stale.
    ASSERT_EQ(events.size(), copy.size());
    for (size_t i = 0; i < copy.size(); ++i) {
      EXPECT_EQ(events[i].self, copy[i].self);
      EXPECT_EQ(events[i].other, copy[i].other);
      if (isBall(events[i].self)) {
        EXPECT_FALSE(w.alive(events[i].self));
        EXPECT_FALSE(w.alive(events[i].other));
      }
    }
  }
  EXPECT_EQ(removed, 4);  // all four balls landed in the same step
  EXPECT_FALSE(w.alive(ground));
  // Nothing stale is reported later, and the sleeper that lay on the removed
  // ground wakes up and falls.
  std::vector<ContactEvent> later = run(w, 50);
  EXPECT_TRUE(later.empty());
  EXPECT_TRUE(w.awake(sleeper));
  EXPECT_LT(position(w, sleeper).y, -1.0f);
}

}  // namespace
}  // namespace tr::test
