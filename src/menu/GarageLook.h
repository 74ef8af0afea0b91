// What the garage shows about the car in view, kept up each frame from the
// menu controller: the car's name, a ring on the paint swatch nearest the colour
// the car wears, and the BUY button dimmed while the coins fall short of the
// car's price (it still answers a tap with the not-enough-coins notice).
#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class Button;
class Text;

class GarageLook : public Component {
 public:
  TR_COMPONENT(GarageLook)
  std::vector<std::string> carNames;  // in garage order
  Ref<Text> carName;
  std::vector<ObjectRef> swatches;    // objects carrying the swatch Image
  std::vector<ObjectRef> chosenMarks; // one per swatch, same order
  Ref<Button> buy;
  Color shortColor{0.45f, 0.45f, 0.45f, 0.55f};  // tints BUY while coins are short

  void update() override;
  static void reflect(TypeBuilder<GarageLook>& t) {
    t.field("carNames", &GarageLook::carNames)
        .field("carName", &GarageLook::carName)
        .field("swatches", &GarageLook::swatches)
        .field("chosenMarks", &GarageLook::chosenMarks)
        .field("buy", &GarageLook::buy)
        .field("shortColor", &GarageLook::shortColor);
  }
};

}  // namespace tr
