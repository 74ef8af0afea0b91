// The level's sky switch and paint panel. When the level scene is created it
// applies the sky the menu stored (one of five sky keys set to 1); it also
// opens and closes the level's paint panel for the paint button and the
// swatches.
#pragma once
#include <memory>

#include "platform/core/component.h"
#include "platform/core/single_instance.h"
#include "platform/core/reflect.h"
#include "platform/render/render_settings.h"
#include "platform/ui/button.h"

namespace tr {

class ChangeSkyBoxes : public Component {
 public:
  TR_COMPONENT(ChangeSkyBoxes)

  // The live component of the loaded level; empty once its scene is gone.
  // The garage's paint swatches close the panel through it.
  static inline SingleInstance<ChangeSkyBoxes> instance;

  std::shared_ptr<SkyMaterial> sky_City;
  std::shared_ptr<SkyMaterial> sky_Mountains;
  std::shared_ptr<SkyMaterial> sky_Desert;
  std::shared_ptr<SkyMaterial> sky_Meadows;
  std::shared_ptr<SkyMaterial> sky_Night;
  ObjectRef color_Change_Panel;    // the paint panel
  Ref<Button> Color_Change_Button;  // the button that opens it

  // Runs before any component of the scene first runs, so the sky is set
  // before the first frame is drawn. Every sky key that reads 1 is applied
  // in turn ("City", "Mountains", "Desert", "Meadows", "Night"): the last
  // one wins; with none set the scene's own sky stays.
  void awake() override;

  // Shows the paint panel and hides the paint button.
  void _EnableColorPanel();
  // Hides the paint panel and shows the paint button again.
  void _DisablrColorPanel();

  static void reflect(TypeBuilder<ChangeSkyBoxes>& t) {
    t.field("sky_City", &ChangeSkyBoxes::sky_City)
        .field("sky_Mountains", &ChangeSkyBoxes::sky_Mountains)
        .field("sky_Desert", &ChangeSkyBoxes::sky_Desert)
        .field("sky_Meadows", &ChangeSkyBoxes::sky_Meadows)
        .field("sky_Night", &ChangeSkyBoxes::sky_Night)
        .field("color_Change_Panel", &ChangeSkyBoxes::color_Change_Panel)
        .field("Color_Change_Button", &ChangeSkyBoxes::Color_Change_Button)
        .op("_EnableColorPanel", &ChangeSkyBoxes::_EnableColorPanel)
        .op("_DisablrColorPanel", &ChangeSkyBoxes::_DisablrColorPanel);
  }
};

}  // namespace tr
