#include "menu/GarageLook.h"

#include "menu/MenuHandler.h"
#include "platform/core/game_object.h"
#include "platform/prefs/prefs.h"
#include "platform/render/material.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "state/pref_keys.h"

namespace tr {
TR_REGISTER(GarageLook)

namespace {
bool sameColor(const Color& a, const Color& b) {
  auto near = [](float x, float y) { return x - y < 0.004f && y - x < 0.004f; };
  return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b);
}
}  // namespace

void GarageLook::update() {
  MenuHandler* menu = MenuHandler::Instance.get();
  if (!menu) return;
  int car = menu->whichCarIsActive;
  bool known = car >= 0 && size_t(car) < menu->playerCarsData.size();

  if (Text* t = carName.get()) {
    std::string name = known && size_t(car) < carNames.size() ? carNames[size_t(car)] : std::string();
    if (t->text != name) t->setText(name);
  }

  Material* paint = menu->paintOfCarShown();
  for (size_t i = 0; i < chosenMarks.size(); ++i) {
    GameObject* mark = chosenMarks[i].get();
    if (!mark) continue;
    GameObject* swatch = i < swatches.size() ? swatches[i].get() : nullptr;
    Image* img = swatch ? swatch->getComponent<Image>() : nullptr;
    bool chosen = paint && img && sameColor(paint->color, img->color);
    if (mark->activeSelf() != chosen) mark->setActive(chosen);
  }

  if (Button* b = buy.get()) {
    bool shortOfCoins = known && Prefs::getInt(keys::Coins) < menu->playerCarsData[size_t(car)].playerCarPrice;
    b->normalColor = shortOfCoins ? shortColor : Color(1, 1, 1, 1);
  }
}

}  // namespace tr
