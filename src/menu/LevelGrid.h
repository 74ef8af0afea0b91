// The menu's level grid as a recycled list: it builds only as many copies of
// one button prefab as the scroll view can show (plus `spareRows` rows above
// and below, so a drag or wheel turn never uncovers an unbuilt row) and, as
// the view scrolls, binds each copy to the level whose cell it now covers.
// A copy bound to level N is named "LevelN", its "#" texts (the label and
// the locked view's number) read N, it is open when N is, its stars are
// level N's, and it sits at level N's cell of the content's GridLayout
// geometry (that layout is switched off: the grid places its copies and
// sizes the content for every level of the mode, so the scroll extent and
// the overflow hint are what all the levels would take). Without a scroll
// view above it the grid builds one copy per level.
// The menu builds the pool (build) just before it reads its level list from
// the copies (MenuHandler::WithForLoop); the grid's panel is usually hidden
// then, so this cannot wait for awake. The menu then says per mode what to
// show (show) and asks the grid which level a tapped copy stands for.
#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/prefab_ref.h"
#include "platform/core/reflect.h"

namespace tr {

class Button;
class Text;

class LevelGrid : public Component {
 public:
  TR_COMPONENT(LevelGrid)
  PrefabRef button;   // the level button template
  int count = 500;    // the largest level count of a mode
  int spareRows = 1;  // rows built beyond those the view shows, each side

  // Builds the pool once; later calls do nothing.
  void build();
  // The copies built, in pool order (each one stands for a level that
  // changes as the grid scrolls; see levelOf).
  const std::vector<ObjectRef>& built() const { return copies_; }
  // True when the template holds one level button identifier, on its root:
  // then each copy is one button and nothing below it is.
  bool oneButtonPerCopy() const { return oneButtonPerCopy_; }
  // Shows levels 1..`levels` (at most `count`) of `mode`, levels 1..`open`
  // open, and scrolls back to the top.
  void show(int mode, int levels, int open);
  // The level a copy's button stands for now; 0 for a button not built
  // here or bound to no level.
  int levelOf(const Button& b) const;
  // The levels shown (show's `levels`, clamped).
  int levels() const { return levels_; }
  // Scrolls the view so level `n`'s row is at its top (as far as the
  // scroll extent allows) and binds the copies there at once.
  void scrollTo(int n);
  void lateUpdate() override { bind(); }
  static void reflect(TypeBuilder<LevelGrid>& t) {
    t.field("button", &LevelGrid::button).field("count", &LevelGrid::count).field("spareRows", &LevelGrid::spareRows);
  }

 private:
  struct Slot {
    int level = 0;                   // bound level; 0 = none
    std::vector<Ref<Text>> numbers;  // the texts that read "#" in the template
  };
  // Binds every copy to the level of the cells around the scroll offset.
  void bind();
  void bindSlot(size_t slot, int level);
  void fitContent();

  bool built_ = false;
  bool oneButtonPerCopy_ = false;
  std::vector<ObjectRef> copies_;
  std::vector<Slot> slots_;
  int columns_ = 1;
  float cellW_ = 96, cellH_ = 96, gapX_ = 16, gapY_ = 16, padX_ = 0, padY_ = 0;
  int mode_ = 0, levels_ = 0, open_ = 0;
  bool shown_ = false;  // show() has said which levels are open
  bool dirty_ = true;   // show() changed what each level looks like
};

}  // namespace tr
