// Packs rectangles into a growing 2D area in rows ("shelves"): each
// rectangle goes on the first shelf tall enough with room left, or opens a
// new shelf below. Used by the glyph atlas; positions never move on growth.
#pragma once
#include <optional>
#include <vector>

namespace tr {

class ShelfPacker {
 public:
  struct Spot {
    int x, y;
  };

  void reset(int width, int height);
  // Space for a w*h rectangle, or nothing when the area is full.
  std::optional<Spot> insert(int w, int h);
  // Enlarges the area; placed rectangles keep their positions.
  void grow(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }

 private:
  struct Shelf {
    int y, height, used;
  };
  std::vector<Shelf> shelves_;
  int width_ = 0, height_ = 0;
};

}  // namespace tr
