/*
 * Checks the id rules of SlotMap and the sharing in ShapeCache. An id combines a slot index with a
 * generation, so a slot can be used again while ids from its earlier use stop matching. The tests
 * insert, erase and look up again to show that stale ids find nothing, and ask the cache twice for
 * equal sizes to compare the pointers.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/physics/shape_cache.h"
#include "platform/physics/slot_map.h"

namespace tr {
namespace {

TEST(SlotMap, IdsAreNonZeroAndGoStaleWhenErased) {
  SlotMap<std::string> m;
  uint32_t a = m.insert("a");
  uint32_t b = m.insert("b");
  EXPECT_NE(a, 0u);
  EXPECT_NE(b, 0u);
  EXPECT_NE(a, b);
  EXPECT_EQ(*m.get(a), "a");
  EXPECT_TRUE(m.erase(a));
  EXPECT_FALSE(m.erase(a));
  EXPECT_EQ(m.get(a), nullptr);
  uint32_t c = m.insert("c");  // reuses a's slot with a new generation
  EXPECT_EQ(c & SlotMap<std::string>::kIndexMask, a & SlotMap<std::string>::kIndexMask);
  EXPECT_NE(c, a);
  EXPECT_EQ(m.get(a), nullptr);
  EXPECT_EQ(*m.get(c), "c");
  EXPECT_EQ(m.size(), 2u);
  EXPECT_EQ(m.get(0), nullptr);
  EXPECT_EQ(m.get(0xFFFFFFFFu), nullptr);
}

TEST(SlotMap, ExhaustedSlotIsRetiredNotRecycled) {
  SlotMap<int> m;
  uint32_t first = m.insert(0);
  uint32_t last = first;
  // Together with the first insert this fills slot 0 kMaxGeneration times, so the erase after the
  // loop ends its last use.
  for (uint32_t i = 1; i < SlotMap<int>::kMaxGeneration; ++i) {
    m.erase(last);
    last = m.insert(int(i));
    ASSERT_EQ(last & SlotMap<int>::kIndexMask, 0u);
  }
  m.erase(last);
  uint32_t fresh = m.insert(7);
  EXPECT_NE(fresh & SlotMap<int>::kIndexMask, 0u) << "slot 0 is used up for good";
  EXPECT_EQ(m.get(first), nullptr);
  EXPECT_EQ(m.get(last), nullptr);
}

TEST(SlotMap, IdsListIsSafeToEraseWhileWalking) {
  SlotMap<int> m;
  for (int i = 0; i < 5; ++i) m.insert(i);
  for (uint32_t id : m.ids()) m.erase(id);
  EXPECT_EQ(m.size(), 0u);
}

TEST(ShapeCache, SameSizeSharesOneShape) {
  ShapeCache cache;
  auto* a = cache.box(glm::vec3(0.5f));
  auto* b = cache.box(glm::vec3(0.5f));
  auto* c = cache.box(glm::vec3(0.5f, 1.0f, 0.5f));
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(cache.sphere(1.0f), cache.sphere(1.0f));
  EXPECT_NE(cache.capsule(0.5f, 2.0f), cache.capsule(0.5f, 3.0f));
  // Two boxes, one sphere and two capsules; repeated requests add nothing.
  EXPECT_EQ(cache.size(), 5u);
}

}  // namespace
}  // namespace tr
