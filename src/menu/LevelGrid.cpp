#include "menu/LevelGrid.h"

#include "menu/LevelButtonIdentifier.h"

#include <algorithm>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"

namespace tr {
TR_REGISTER(LevelGrid)

void LevelGrid::build() {
  if (built_) return;
  built_ = true;
  GameObject* tpl = button.get();  // null with the reason logged
  Engine* engine = Engine::current();
  if (!tpl || !engine) return;
  const auto ids = tpl->getComponentsInChildren<LevelButtonIdentifier>(true);
  oneButtonPerCopy_ = ids.size() == 1 && &ids[0]->gameObject() == tpl;
  copies_.reserve(size_t(std::max(count, 0)));
  for (int n = 1; n <= count; ++n) {
    GameObject* copy = engine->instantiate(*tpl, gameObject().ref());
    if (!copy) return;
    copies_.push_back(copy->ref());
    const std::string number = std::to_string(n);
    copy->setName("Level" + number);
    for (Text* t : copy->getComponentsInChildren<Text>(true))
      if (t->text == "#") t->text = number;
  }
}

}  // namespace tr
