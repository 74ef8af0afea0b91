// Cross-promotion banner slots: which picture a slot shows and which store
// page its one tap opens, for each combination of the family switch, the
// creative's flag, the display mode and the fallback switch; the button's
// placement; rebuilding on every enable; the store link's referrer text.
#include "promo_fixture.h"

namespace tr::test {
namespace {

using AdType = OfflineAdOnOffController::AdType;
constexpr const char* kStore = "https://play.google.com/store/apps/details?id=";

json slotObject(int whichAd) {
  json marker = rectAt(-30, 40, 10, 10, {1, 0});
  marker["rotation"] = 15;
  return {{"name", "Slot"},
          {"active", false},
          {"components",
           {fill(),
            {{"type", "OfflineAdOnOffController"},
             {"whichAd", whichAd},
             {"adTemplate", "promo/TestAd"},
             {"adPos", "@Canvas/Slot/AdPos"},
             {"packageName", "com.example.builtin"}}}},
          {"children", {{{"name", "AdPos"}, {"components", {marker}}}}}};
}

class SlotTest : public PromoTest {
 protected:
  void loadSlot(AdType type) { loadSlot(int(type)); }
  void loadSlot(int type) {
    load(json::array({slotObject(type)}));
    slot = at("Canvas/Slot")->getComponent<OfflineAdOnOffController>();
    ASSERT_NE(slot, nullptr);
    slot->adTexture = builtIn;
  }
  void enable() {
    slot->gameObject().setActive(true);
    t.frames(1);
  }
  GameObject* button() const { return slot->ad.get(); }
  bool shown() const { return button() && button()->activeInHierarchy(); }
  std::shared_ptr<Texture> picture() const { return button()->getComponent<Image>()->sprite; }
  void tap() { button()->getComponent<Button>()->click(); }

  std::shared_ptr<Texture> builtIn = solid(Color(0, 1, 0, 1));
  std::shared_ptr<Texture> creative = solid(Color(1, 0, 1, 1));
  OfflineAdOnOffController* slot = nullptr;
};

// One row: switches, flag, mode -> what the slot shows and opens.
struct SlotCase {
  const char* name;
  bool family, loaded, fallback;
  const char* mode;
  enum Shows { Hidden, BuiltIn, Creative } shows;
};

class SlotDecision : public SlotTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(SlotDecision, ShowsThePictureAndOpensItsPackageOnce) {
  const SlotCase& c = GetParam();
  loadSlot(AdType::Small_2);
  config().OfflineSmallBannerAdsOnOff = c.family;
  config().OfflineSmallBannerAdsOnOff_1 = c.fallback;
  config().OfflineSmallBannerAds = c.mode;
  config().smallAdTargetLink2 = "com.example.configured";
  dealer().smallAdTexture2 = creative;
  dealer().smallAdTextureLoaded2 = c.loaded;
  enable();

  ASSERT_NE(button(), nullptr) << "the button is built whatever is decided";
  if (c.shows == SlotCase::Hidden) {
    EXPECT_FALSE(shown());
    return;
  }
  ASSERT_TRUE(shown());
  const bool isCreative = c.shows == SlotCase::Creative;
  EXPECT_EQ(picture(), isCreative ? creative : builtIn);
  tap();
  const std::string package = isCreative ? "com.example.configured" : "com.example.builtin";
  ASSERT_EQ(opened().size(), 1u) << "one tap action, one page";
  EXPECT_EQ(opened()[0], kStore + package + "&referrer=utm_source=TarmacRun_Small_2");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SlotDecision,
    ::testing::Values(
        SlotCase{"FamilyOffFallbackOnShowsTheBuiltInEvenWithTheCreative", false, true, true, "OnOff",
                 SlotCase::BuiltIn},
        SlotCase{"OnOffWithTheCreativeShowsIt", true, true, false, "OnOff", SlotCase::Creative},
        SlotCase{"OffOnShowsTheBuiltInThoughTheCreativeIsLoaded", true, true, true, "OffOn", SlotCase::BuiltIn},
        SlotCase{"EmptyModeHidesWhateverTheFallbackSays", true, true, true, "", SlotCase::Hidden},
        SlotCase{"UnknownModeHides", true, true, true, "onoff", SlotCase::Hidden},
        SlotCase{"BothSwitchesOffHide", false, true, false, "OnOff", SlotCase::Hidden},
        SlotCase{"CreativeNotLoadedFallsBack", true, false, true, "OnOff", SlotCase::BuiltIn},
        SlotCase{"CreativeNotLoadedNoFallbackHides", true, false, false, "OnOff", SlotCase::Hidden}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SlotTest, OnOffWithAFlagButNoImageShowsTheBuiltInAndItsPackage) {
  loadSlot(AdType::Icon_1);
  config().OfflineIconBannerAdsOnOff = true;
  config().OfflineIconBannerAds = "OnOff";
  config().iconAdTargetLink1 = "com.example.configured";
  dealer().iconAdTextureLoaded1 = true;  // but no image
  enable();
  ASSERT_TRUE(shown());
  EXPECT_EQ(picture(), builtIn);
  tap();
  ASSERT_EQ(opened().size(), 1u);
  EXPECT_EQ(opened()[0], std::string(kStore) + "com.example.builtin&referrer=utm_source=TarmacRun_Icon_1");
}

TEST_F(SlotTest, TheButtonStandsWhereTheMarkerIs) {
  loadSlot(AdType::Icon_3);
  config().OfflineIconBannerAdsOnOff_1 = true;
  enable();
  ASSERT_TRUE(shown());
  auto* r = button()->getComponent<RectTransform>();
  EXPECT_EQ(button()->parent().get(), &slot->gameObject());
  EXPECT_EQ(r->anchorMin, Vec2(1, 0));
  EXPECT_EQ(r->anchorMax, Vec2(1, 0));
  EXPECT_EQ(r->pivot, Vec2(1, 0));
  EXPECT_EQ(r->anchoredPosition, Vec2(-30, 40));
  EXPECT_EQ(r->rotation, 15);
  EXPECT_EQ(r->sizeDelta, Vec2(200, 100)) << "the size is the template's";
}

TEST_F(SlotTest, ALargeSlotFollowsTheLargeFallbackOnly) {
  loadSlot(AdType::Large_4);
  config().OfflineSmallBannerAdsOnOff_1 = true;
  config().OfflineIconBannerAdsOnOff_1 = true;
  enable();
  EXPECT_FALSE(shown()) << "the other families' fallbacks do not count";
  slot->gameObject().setActive(false);
  config().OfflineSmallBannerAdsOnOff_1 = false;
  config().OfflineLargeBannerAdsOnOff_1 = true;
  enable();
  EXPECT_TRUE(shown());
}

TEST_F(SlotTest, ATypeOutsideTheTwelveStaysHidden) {
  for (int type : {12, -1}) {
    SCOPED_TRACE(type);
    loadSlot(type);
    config().OfflineIconBannerAdsOnOff_1 = config().OfflineSmallBannerAdsOnOff_1 =
        config().OfflineLargeBannerAdsOnOff_1 = true;
    enable();
    ASSERT_NE(button(), nullptr);
    EXPECT_FALSE(shown());
  }
}

TEST_F(SlotTest, ReEnablingLeavesExactlyOneButtonWithOneTapAction) {
  loadSlot(AdType::Small_1);
  config().OfflineSmallBannerAdsOnOff_1 = true;
  enable();
  ObjectRef first = button();
  for (int i = 0; i < 3; ++i) {
    slot->gameObject().setActive(false);
    EXPECT_FALSE(slot->ad) << "switching off forgets the button";
    enable();
  }
  EXPECT_FALSE(first) << "the first button was destroyed";
  EXPECT_EQ(slot->gameObject().childCount(), 2u) << "the marker and one button";
  tap();
  EXPECT_EQ(opened().size(), 1u);
}

TEST_F(SlotTest, TheSlotPicksUpADownloadAtItsNextEnable) {
  loadSlot(AdType::Small_4);
  config().OfflineSmallBannerAdsOnOff = config().OfflineSmallBannerAdsOnOff_1 = true;
  config().OfflineSmallBannerAds = "OnOff";
  enable();
  EXPECT_EQ(picture(), builtIn);
  dealer().smallAdTexture4 = creative;
  dealer().smallAdTextureLoaded4 = true;
  t.frames(2);
  EXPECT_EQ(picture(), builtIn) << "decided once per enable";
  slot->gameObject().setActive(false);
  enable();
  EXPECT_EQ(picture(), creative);
}

TEST_F(SlotTest, WithoutAnAdConfigurationTheSlotStaysHidden) {
  loadSlot(AdType::Icon_2);
  config().gameObject().world().destroy(config().gameObject().ref());
  t.frames(1);
  ASSERT_FALSE(AdsDataManager::Instance);
  enable();
  EXPECT_FALSE(shown());
}

TEST(SlotStoreLink, TheReferrerIsTheProductNameWithoutWhiteSpaceAndTheSlotType) {
  OfflineAdOnOffController::AdType types[] = {AdType::Icon_1, AdType::Small_3, AdType::Large_4};
  struct Row {
    std::string product, referrer;
  } rows[] = {
      {"My Car Game", "MyCarGame"},
      {" \t\n\r\v\f", ""},                                   // only white space
      {"A\u00a0B\u2003C\u3000D\u2028E\u0085F", "ABCDEF"},    // Unicode white space
      {"Caf\u00e9 Racer\u00a0\u00e9", "Caf\u00e9Racer\u00e9"},  // other characters kept
  };
  EXPECT_EQ(OfflineAdOnOffController::AdTypeName(AdType::Small_2), "Small_2");
  for (AdType type : types)
    for (const Row& r : rows) {
      // The link does not need the slot in a scene.
      OfflineAdOnOffController slot;
      slot.whichAd = type;
      const std::string name(OfflineAdOnOffController::AdTypeName(type));
      EXPECT_EQ(slot.StoreLink("com.example.x", r.product),
                std::string(kStore) + "com.example.x&referrer=utm_source=" + r.referrer + "_" + name);
    }
}

TEST_F(SlotTest, AnEmptyPackageStillOpensTheStoreAddressWithTheReferrer) {
  loadSlot(AdType::Large_1);
  slot->storePageAddress = "https://store.example/app?pkg=";
  slot->TaskOnClick("");
  ASSERT_EQ(opened().size(), 1u);
  EXPECT_EQ(opened()[0], "https://store.example/app?pkg=&referrer=utm_source=TarmacRun_Large_1");
}

}  // namespace
}  // namespace tr::test
