// Builds the menu's level grid when the scene starts: `count` copies of one
// button prefab under its own object, named "Level1".."LevelN" in level
// order, so the scene file carries one button instead of hundreds. Every
// text of a copy whose text is "#" gets the copy's level number (the label
// and the locked view's number). The menu builds it (build) just before it
// reads its level list from the copies (MenuHandler::WithForLoop); the
// grid's panel is usually hidden then, so this cannot wait for awake.
#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/prefab_ref.h"
#include "platform/core/reflect.h"

namespace tr {

class LevelGrid : public Component {
 public:
  TR_COMPONENT(LevelGrid)
  PrefabRef button;  // the level button template
  int count = 500;   // buttons built; the largest level count of a mode

  // Builds the buttons once; later calls do nothing.
  void build();
  // The copies built, in level order.
  const std::vector<ObjectRef>& built() const { return copies_; }
  // True when the template holds one level button identifier, on its root:
  // then each copy is one button and nothing below it is.
  bool oneButtonPerCopy() const { return oneButtonPerCopy_; }
  static void reflect(TypeBuilder<LevelGrid>& t) {
    t.field("button", &LevelGrid::button).field("count", &LevelGrid::count);
  }

 private:
  bool built_ = false;
  bool oneButtonPerCopy_ = false;
  std::vector<ObjectRef> copies_;
};

}  // namespace tr
