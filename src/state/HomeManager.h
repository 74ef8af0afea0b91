// The home screen ("MainMenu"): play opens the menu scene ("garage"); exit
// asks for confirmation on its own panel and quits.
#pragma once
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class HomeManager : public Component {
 public:
  TR_COMPONENT(HomeManager)
  ObjectRef HomePanel;
  ObjectRef ExitPanel;

  void start() override;
  void Exit();
  void Yes();
  void No();
  void Play();
  static void reflect(TypeBuilder<HomeManager>& t);
};

}  // namespace tr
