// The UI's two font atlases (DejaVu Sans regular and bold), loaded on first use.
#pragma once

namespace tr {

class FontAtlas;

class UiFonts {
 public:
  static FontAtlas& atlas(bool bold);
};

}  // namespace tr
