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
float distance2(const Color& a, const Color& b) {
  float r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b;
  return r * r + g * g + bl * bl;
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

  // The ring sits on the swatch nearest the colour the car wears: its paint
  // when painted, else the swatch closest to its own colour, so switching
  // cars never leaves the panel without a ring.
  Material* paint = menu->paintOfCarShown();
  size_t ringed = chosenMarks.size();
  float best = 0;
  for (size_t i = 0; paint && i < swatches.size() && i < chosenMarks.size(); ++i) {
    GameObject* swatch = swatches[i].get();
    Image* img = swatch ? swatch->getComponent<Image>() : nullptr;
    if (!img) continue;
    float d = distance2(paint->color, img->color);
    if (ringed == chosenMarks.size() || d < best) ringed = i, best = d;
  }
  for (size_t i = 0; i < chosenMarks.size(); ++i)
    if (GameObject* mark = chosenMarks[i].get())
      if (mark->activeSelf() != (i == ringed)) mark->setActive(i == ringed);

  if (Button* b = buy.get()) {
    bool shortOfCoins = known && Prefs::getInt(keys::Coins) < menu->playerCarsData[size_t(car)].playerCarPrice;
    b->normalColor = shortOfCoins ? shortColor : Color(1, 1, 1, 1);
  }
}

}  // namespace tr
