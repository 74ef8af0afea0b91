// The tutorial's nine panels inside one overlay.
#include "menu/TutorialManager.h"
#include "menu_fixture.h"

namespace tr::test {
namespace {

using namespace menu_paths;

// Finds the tutorial component in the open menu, so tests can either press the real buttons or
// call its methods directly.
class TutorialTest : public RealScenes {
 protected:
  void SetUp() override {
    RealScenes::SetUp();
    ASSERT_NO_FATAL_FAILURE(openMenu());
    tutorial = at("Tutorial")->getComponent<TutorialManager>();
    ASSERT_NE(tutorial, nullptr);
  }
  std::string panel(int k) { return kTutorial + "/Panel_" + std::to_string(k); }
  // Which panels show, as a string of nine 0/1 digits.
  std::string open() {
    // Digit k, counted from 1, stands for panel k: with only panel 4 showing the result is
    // 000100000.
    std::string s;
    for (int k = 1; k <= 9; ++k) s += shown(panel(k)) ? '1' : '0';
    return s;
  }
  TutorialManager* tutorial = nullptr;
};

TEST_F(TutorialTest, NineRealPanelsStepThroughInOrderAndTheLastClosesEverything) {
  press(kHome + "/Side/Tutorial");
  EXPECT_TRUE(shown(kTutorial));
  for (int k = 1; k <= 9; ++k) {
    // Panel k sits at index k - 1, so for k = 3 the expected text is 001000000. Exactly one panel
    // may show at each step.
    std::string expect(9, '0');
    expect[size_t(k) - 1] = '1';
    EXPECT_EQ(open(), expect) << "panel " << k;
    EXPECT_GT(textAt(panel(k) + "/Body").size(), 40u) << "panel " << k << " carries an instruction";
    press(panel(k) + "/Next");
  }
  EXPECT_FALSE(shown(kTutorial));
  EXPECT_EQ(open(), "000000000");
  // Reads each panel's own flag, which catches a panel left on inside the closed overlay.
  for (int k = 1; k <= 9; ++k) EXPECT_FALSE(at(panel(k))->activeSelf()) << k;
}

TEST_F(TutorialTest, CloseInTheMiddleThenReopenStartsAtPanelOne) {
  press(kHome + "/Side/Tutorial");
  for (int k = 1; k <= 3; ++k) press(panel(k) + "/Next");
  EXPECT_EQ(open(), "000100000");
  press(kTutorial + "/Close");
  EXPECT_FALSE(shown(kTutorial));
  EXPECT_FALSE(at(panel(4))->activeSelf());
  press(kHome + "/Side/Tutorial");
  EXPECT_EQ(open(), "100000000");
}

// ShowPanel_k closes panel k and opens the next, so calls 1 to 4 end on panel 5. ShowTPanel opens
// panel 1 without closing panel 5, and ShowPanel_1 then moves only that one on to panel 2.
TEST_F(TutorialTest, ShowTPanelOverAnOpenPanelOpensPanelOneAsWell) {
  tutorial->ShowTPanel();
  tutorial->ShowPanel_1();
  tutorial->ShowPanel_2();
  tutorial->ShowPanel_3();
  tutorial->ShowPanel_4();
  EXPECT_EQ(open(), "000010000");
  tutorial->ShowTPanel();
  EXPECT_EQ(open(), "100010000") << "two panels until one is moved on";
  tutorial->ShowPanel_1();
  EXPECT_EQ(open(), "010010000");
  tutorial->HideTPanel();
  EXPECT_EQ(open(), "000000000");
}

}  // namespace
}  // namespace tr::test
