// The ad kit shows its adaptive banner across the bottom of the screen as
// soon as it loads, over whatever the menu draws there: every button of the
// menu's panels sits above that strip, so none is covered.
#include <vector>

#include "menu_fixture.h"
#include "platform/ui/rect_transform.h"

namespace tr::test {
namespace {

using namespace menu_paths;

// The tallest adaptive banner: 15% of the screen height, 108 of the
// canvas's 720 units.
constexpr float kBannerStrip = 720 * 0.15f;

class BannerClearance : public RealScenes {
 protected:
  // Buttons of the panel, shown, that reach into the banner strip.
  std::vector<std::string> covered(const std::string& panel) {
    std::vector<std::string> out;
    GameObject* p = at(panel);
    if (!p) return {"<no panel>"};
    EXPECT_TRUE(p->activeInHierarchy()) << panel;
    for (Button* b : p->getComponentsInChildren<Button>(false)) {
      auto* r = b->gameObject().getComponent<RectTransform>();
      if (r && r->rect().y < kBannerStrip) out.push_back(b->gameObject().name());
    }
    return out;
  }
};

TEST_F(BannerClearance, HomeAndGarageButtonsSitAboveTheBannerStrip) {
  ASSERT_NO_FATAL_FAILURE(openMenu());
  EXPECT_EQ(covered(kHome), std::vector<std::string>{});
  press(kHome + "/Side/Play");
  frames(1);
  EXPECT_EQ(covered(kGarage), std::vector<std::string>{});
  // A locked car shows its price, BUY and the video button on the bottom bar.
  press(kGarage + "/NextCar");
  frames(1);
  EXPECT_TRUE(shown(kBottom + "/Buy"));
  EXPECT_EQ(covered(kGarage), std::vector<std::string>{});
}

TEST_F(BannerClearance, ModeAndSkyButtonsSitAboveTheBannerStrip) {
  ASSERT_NO_FATAL_FAILURE(openMenu());
  press(kHome + "/Side/Play");
  press(kBottom + "/Select");
  frames(1);
  EXPECT_EQ(covered(kModes), std::vector<std::string>{});
  menu->SelectMode(0);
  frames(1);
  press(level(1));
  frames(1);
  EXPECT_EQ(covered(kSkies), std::vector<std::string>{});
}

}  // namespace
}  // namespace tr::test
