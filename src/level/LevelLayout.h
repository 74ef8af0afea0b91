// Fits the level scene to the stored mode and level, around GameManager:
//  - wires the scene's HUD hit counter and follow camera into every car
//    (the car prefabs cannot reference scene objects themselves);
//  - in modes 2 and 3, builds the layout of the stored level (a checkpoint
//    circuit or a race; the scene names them in mode2Layouts and
//    mode3Layouts, loaded on first use) and puts every car on its
//    "Spawn_Point" before GameManager activates one;
//  - once the level runs, hands the level's route to the active car's
//    vehicle controller (the autopilot drives it) and mounts the rear-view
//    cameras on that car; puts the fireworks on the finish line and the
//    follow camera behind the car; turns on the level's parts that only
//    the stored mode uses (a child "Mode<n>Only", e.g. "Mode0Only").
#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/prefab_ref.h"
#include "platform/core/reflect.h"
#include "state/modes.h"

namespace tr {

class GameManager;
class Text;

class LevelLayout : public Component {
 public:
  TR_COMPONENT(LevelLayout)
  Ref<GameManager> gameManager;
  std::vector<PrefabRef> mode2Layouts;  // entry i: level i + 1 of mode 2
  std::vector<PrefabRef> mode3Layouts;  // entry i: level i + 1 of mode 3
  Ref<Text> hitCounter;
  ObjectRef followCamera;
  ObjectRef rearView;  // holds the rear-view cameras
  Vec3 rearViewOffset{0, 2.2f, -1.2f};
  ObjectRef fireworks;  // moved to the level's finish line
  Ref<Text> objectiveLabel;  // a short line saying what this mode asks

  // The layout built for modes 2 and 3 (empty in modes 0 and 1).
  ObjectRef activeLayout() const { return layout_; }
  // The route handed to the car (world space); empty until the first frame.
  const std::vector<Vec3>& route() const { return route_; }
  // Where the level's finish line stands (world space), once handed over;
  // null when the level has none.
  const Vec3* finishPoint() const { return hasFinish_ ? &finish_ : nullptr; }

  void awake() override;
  void update() override;
  static void reflect(TypeBuilder<LevelLayout>& t);

 private:
  void wireCars();
  void buildLayout(ModeKind kind);
  void handOver();
  ObjectRef layout_;
  std::vector<Vec3> route_;
  Vec3 finish_{0};
  bool hasFinish_ = false;
  bool handedOver_ = false;
};

}  // namespace tr
