#include "platform/font/shelf_packer.h"

namespace tr {

void ShelfPacker::reset(int width, int height) {
  shelves_.clear();
  width_ = width;
  height_ = height;
}

void ShelfPacker::grow(int width, int height) {
  if (width > width_) width_ = width;
  if (height > height_) height_ = height;
}

std::optional<ShelfPacker::Spot> ShelfPacker::insert(int w, int h) {
  if (w <= 0 || h <= 0 || w > width_) return std::nullopt;
  // Best fit among existing shelves: the lowest one that still holds h, so
  // small glyphs do not waste tall rows.
  Shelf* best = nullptr;
  for (Shelf& s : shelves_)
    if (s.height >= h && width_ - s.used >= w && (!best || s.height < best->height)) best = &s;
  // A shelf much taller than needed wastes space; open a new one if possible.
  int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
  bool roomBelow = height_ - top >= h;
  if (best && (best->height <= h + h / 2 + 2 || !roomBelow)) {
    Spot spot{best->used, best->y};
    best->used += w;
    return spot;
  }
  if (!roomBelow) return std::nullopt;
  shelves_.push_back({top, h, w});
  return Spot{0, top};
}

}  // namespace tr
