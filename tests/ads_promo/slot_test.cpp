// Cross-promotion banner slots: which picture a slot shows and which store
// page its one tap opens, for each combination of the family switch, the
// creative's flag, the display mode and the fallback switch; the button's
// placement; rebuilding on every enable; the store link's referrer text.
#include "promo_fixture.h"

namespace tr::test {
namespace {

using AdType = OfflineAdOnOffController::AdType;
// Tests what a banner slot shows and opens. A test loads a scene with one inactive slot, sets
// switches, modes and creatives on the configuration and the cache, then calls enable(), because
// the slot decides when it is enabled and keeps that decision until the next time. The button it
// built is read through picture() and pressed through tap(), and the address opened is compared in
// full. One set of cases covers the decision itself, another repeats it for each slot type with
// that type's own fields.
constexpr const char* kStore = "https://play.google.com/store/apps/details?id=";

json slotObject(int whichAd) {
  // The marker's corner, offset, rotation and size all differ from the template's, so the
  // placement test can tell which values the button took from where.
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
  // Takes a plain number so that a test can pass values outside the enumeration.
  void loadSlot(int type) {
    load(json::array({slotObject(type)}));
    slot = at("Canvas/Slot")->getComponent<OfflineAdOnOffController>();
    ASSERT_NE(slot, nullptr);
    // The slot data names no picture, so the built-in one is set here, before the first enable.
    slot->adTexture = builtIn;
  }
  // The frame after switching on also lets a button dropped by an earlier disable be destroyed.
  void enable() {
    slot->gameObject().setActive(true);
    t.frames(1);
  }
  // Null while the slot is switched off, so picture() and tap() may be used only after enable().
  GameObject* button() const { return slot->ad.get(); }
  // Looks at the whole chain of parents, so a button under an inactive slot counts as not shown.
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
  // family is the switch for the whole banner family, loaded the creative's flag, and fallback the
  // switch ending in _1 that allows the built-in picture.
  bool family, loaded, fallback;
  const char* mode;
  enum Shows { Hidden, BuiltIn, Creative } shows;
};

class SlotDecision : public SlotTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(SlotDecision, ShowsThePictureAndOpensItsPackageOnce) {
  const SlotCase& c = GetParam();
  // The fields set below are those of Small_2 and must change along with this type.
  loadSlot(AdType::Small_2);
  config().OfflineSmallBannerAdsOnOff = c.family;
  config().OfflineSmallBannerAdsOnOff_1 = c.fallback;
  config().OfflineSmallBannerAds = c.mode;
  config().smallAdTargetLink2 = "com.example.configured";
  dealer().smallAdTexture2 = creative;
  dealer().smallAdTextureLoaded2 = c.loaded;
  // Comes after all the settings, which would otherwise not count until the next enable.
  enable();

  ASSERT_NE(button(), nullptr) << "the button is built whatever is decided";
  if (c.shows == SlotCase::Hidden) {
    EXPECT_FALSE(shown());
    // A hidden button has no picture or address to check.
    return;
  }
  ASSERT_TRUE(shown());
  const bool isCreative = c.shows == SlotCase::Creative;
  EXPECT_EQ(picture(), isCreative ? creative : builtIn);
  tap();
  const std::string package = isCreative ? "com.example.configured" : "com.example.builtin";
  ASSERT_EQ(opened().size(), 1u) << "one tap action, one page";
  // A creative case gives the store address, then com.example.configured, then the referrer made
  // of the product name, an underscore and the slot type.
  EXPECT_EQ(opened()[0], kStore + package + "&referrer=utm_source=TarmacRun_Small_2");
}

// With the family off, the fallback alone decides: built-in when on, hidden when off. With the
// family on, "OnOff" shows a loaded creative and otherwise follows the fallback, while "OffOn"
// shows the built-in picture. Other text hides the slot even with the fallback on, and case
// matters: "onoff" is not "OnOff". Interstitials differ here, since they treat unknown text as
// "OffOn".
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
  // Flag and image can disagree. The address must then follow the picture really shown, so the
  // configured package is not used.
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
  // The fallback switch of the slot's family is enough to make the button visible; no creative is
  // needed to test the placement.
  config().OfflineIconBannerAdsOnOff_1 = true;
  enable();
  ASSERT_TRUE(shown());
  auto* r = button()->getComponent<RectTransform>();
  // The button is a child of the slot itself, beside the marker and not under it.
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
  // Switched off before the settings change, so that the next enable() is a real change of state
  // and the slot decides again.
  slot->gameObject().setActive(false);
  // Only the large family's fallback is left on, so it must be the one that makes the slot appear.
  config().OfflineSmallBannerAdsOnOff_1 = false;
  config().OfflineLargeBannerAdsOnOff_1 = true;
  enable();
  EXPECT_TRUE(shown());
}

TEST_F(SlotTest, ATypeOutsideTheTwelveStaysHidden) {
  // The valid types run from 0 to 11, so these are the values just past either end. Each pass
  // loads a fresh scene.
  for (int type : {12, -1}) {
    SCOPED_TRACE(type);
    loadSlot(type);
    // Every family's fallback is on, so the slot cannot be hidden merely because a switch is off.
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
  // Keeps a reference to the first button only, to see later that it was destroyed and not reused
  // or left behind.
  ObjectRef first = button();
  for (int i = 0; i < 3; ++i) {
    slot->gameObject().setActive(false);
    EXPECT_FALSE(slot->ad) << "switching off forgets the button";
    enable();
  }
  EXPECT_FALSE(first) << "the first button was destroyed";
  // Three more enables would give five children if old buttons were kept.
  EXPECT_EQ(slot->gameObject().childCount(), 2u) << "the marker and one button";
  // A single address shows that tap actions do not pile up over the enables.
  tap();
  EXPECT_EQ(opened().size(), 1u);
}

TEST_F(SlotTest, TheSlotPicksUpADownloadAtItsNextEnable) {
  loadSlot(AdType::Small_4);
  config().OfflineSmallBannerAdsOnOff = config().OfflineSmallBannerAdsOnOff_1 = true;
  config().OfflineSmallBannerAds = "OnOff";
  enable();
  EXPECT_EQ(picture(), builtIn);
  // Image and flag are set by hand, in place of a real download.
  dealer().smallAdTexture4 = creative;
  dealer().smallAdTextureLoaded4 = true;
  // Frames alone must not change the picture; a slot that polled the cache would fail here.
  t.frames(2);
  EXPECT_EQ(picture(), builtIn) << "decided once per enable";
  slot->gameObject().setActive(false);
  enable();
  EXPECT_EQ(picture(), creative);
}

TEST_F(SlotTest, WithoutAnAdConfigurationTheSlotStaysHidden) {
  loadSlot(AdType::Icon_2);
  // This destroys the whole ad kit object, so the cache and the manager go with it, and config(),
  // dealer() and manager() must not be used afterwards.
  config().gameObject().world().destroy(config().gameObject().ref());
  t.frames(1);
  // Makes sure the slot really finds no configuration, so that the hidden result below has the
  // intended cause.
  ASSERT_FALSE(AdsDataManager::Instance);
  enable();
  EXPECT_FALSE(shown());
}

TEST(SlotStoreLink, TheReferrerIsTheProductNameWithoutWhiteSpaceAndTheSlotType) {
  // One type from each family, to show that the type's name is part of the text.
  OfflineAdOnOffController::AdType types[] = {AdType::Icon_1, AdType::Small_3, AdType::Large_4};
  // White space is removed wherever it stands, including the Unicode kinds, and letters with
  // accents stay. Nothing else is encoded or shortened.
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
      // The store address is left at its default, which the expected text therefore checks too.
      slot.whichAd = type;
      const std::string name(OfflineAdOnOffController::AdTypeName(type));
      // A product name of white space only leaves nothing before the underscore: for Icon_1 the
      // link ends in "utm_source=_Icon_1".
      EXPECT_EQ(slot.StoreLink("com.example.x", r.product),
                std::string(kStore) + "com.example.x&referrer=utm_source=" + r.referrer + "_" + name);
    }
}

TEST_F(SlotTest, AnEmptyPackageStillOpensTheStoreAddressWithTheReferrer) {
  loadSlot(AdType::Large_1);
  // A changed address shows that the link is built from this field and not from a fixed text.
  slot->storePageAddress = "https://store.example/app?pkg=";
  // Called directly, without enabling the slot, because only the handling of the package matters
  // here.
  slot->TaskOnClick("");
  ASSERT_EQ(opened().size(), 1u);
  EXPECT_EQ(opened()[0], "https://store.example/app?pkg=&referrer=utm_source=TarmacRun_Large_1");
}

}  // namespace
}  // namespace tr::test

namespace tr::test {
namespace {

// Each slot type reads its own row, spelled out as the slot table gives it:
// family switch, creative, loaded flag, store package, mode, fallback switch.
struct SlotRow {
  // Also the index of the row's picture in SlotRows, so it has to match the row's position in the
  // table.
  OfflineAdOnOffController::AdType type;
  const char* name;
  // The remaining fields are pointers to members; they are applied to the configuration or the
  // cache of the scene loaded at that moment.
  bool AdsDataManager::*family;
  OfflineAdDealer::TexturePtr OfflineAdDealer::*creative;
  bool OfflineAdDealer::*loaded;
  std::string AdsDataManager::*package;
  std::string AdsDataManager::*mode;
  bool AdsDataManager::*fallback;
};
using D = AdsDataManager;
using C = OfflineAdDealer;
using T = OfflineAdOnOffController::AdType;
// Rows must stay in the order of the enumeration, because a picture is stored by row position and
// looked up by type. Slots of one family share the family switch, the mode and the fallback, while
// creative, flag and package belong to a single slot.
const SlotRow kSlotRows[] = {
    {T::Icon_1, "Icon_1", &D::OfflineIconBannerAdsOnOff, &C::iconAdTexture1, &C::iconAdTextureLoaded1,
     &D::iconAdTargetLink1, &D::OfflineIconBannerAds, &D::OfflineIconBannerAdsOnOff_1},
    {T::Icon_2, "Icon_2", &D::OfflineIconBannerAdsOnOff, &C::iconAdTexture2, &C::iconAdTextureLoaded2,
     &D::iconAdTargetLink2, &D::OfflineIconBannerAds, &D::OfflineIconBannerAdsOnOff_1},
    {T::Icon_3, "Icon_3", &D::OfflineIconBannerAdsOnOff, &C::iconAdTexture3, &C::iconAdTextureLoaded3,
     &D::iconAdTargetLink3, &D::OfflineIconBannerAds, &D::OfflineIconBannerAdsOnOff_1},
    {T::Icon_4, "Icon_4", &D::OfflineIconBannerAdsOnOff, &C::iconAdTexture4, &C::iconAdTextureLoaded4,
     &D::iconAdTargetLink4, &D::OfflineIconBannerAds, &D::OfflineIconBannerAdsOnOff_1},
    {T::Small_1, "Small_1", &D::OfflineSmallBannerAdsOnOff, &C::smallAdTexture1, &C::smallAdTextureLoaded1,
     &D::smallAdTargetLink1, &D::OfflineSmallBannerAds, &D::OfflineSmallBannerAdsOnOff_1},
    {T::Small_2, "Small_2", &D::OfflineSmallBannerAdsOnOff, &C::smallAdTexture2, &C::smallAdTextureLoaded2,
     &D::smallAdTargetLink2, &D::OfflineSmallBannerAds, &D::OfflineSmallBannerAdsOnOff_1},
    {T::Small_3, "Small_3", &D::OfflineSmallBannerAdsOnOff, &C::smallAdTexture3, &C::smallAdTextureLoaded3,
     &D::smallAdTargetLink3, &D::OfflineSmallBannerAds, &D::OfflineSmallBannerAdsOnOff_1},
    {T::Small_4, "Small_4", &D::OfflineSmallBannerAdsOnOff, &C::smallAdTexture4, &C::smallAdTextureLoaded4,
     &D::smallAdTargetLink4, &D::OfflineSmallBannerAds, &D::OfflineSmallBannerAdsOnOff_1},
    {T::Large_1, "Large_1", &D::OfflineLargeBannerAdsOnOff, &C::largeAdTexture1, &C::largeAdTextureLoaded1,
     &D::largeAdTargetLink1, &D::OfflineLargeBannerAds, &D::OfflineLargeBannerAdsOnOff_1},
    {T::Large_2, "Large_2", &D::OfflineLargeBannerAdsOnOff, &C::largeAdTexture2, &C::largeAdTextureLoaded2,
     &D::largeAdTargetLink2, &D::OfflineLargeBannerAds, &D::OfflineLargeBannerAdsOnOff_1},
    {T::Large_3, "Large_3", &D::OfflineLargeBannerAdsOnOff, &C::largeAdTexture3, &C::largeAdTextureLoaded3,
     &D::largeAdTargetLink3, &D::OfflineLargeBannerAds, &D::OfflineLargeBannerAdsOnOff_1},
    {T::Large_4, "Large_4", &D::OfflineLargeBannerAdsOnOff, &C::largeAdTexture4, &C::largeAdTextureLoaded4,
     &D::largeAdTargetLink4, &D::OfflineLargeBannerAds, &D::OfflineLargeBannerAdsOnOff_1},
};

class SlotRows : public SlotTest, public ::testing::WithParamInterface<SlotRow> {
 protected:
  // Every row's creative loaded with a picture of its own, every package
  // its own, every switch on and every mode "OnOff".
  void everyRowDistinct() {
    // Gives each creative its own shade, row 3 for instance a red of 3 / 12 = 0.25. The comparison
    // itself goes by texture pointer.
    int i = 0;
    for (const SlotRow& r : kSlotRows) {
      config().*r.family = true;
      config().*r.fallback = true;
      config().*r.mode = "OnOff";
      config().*r.package = std::string("com.example.") + r.name;
      dealer().*r.creative = solid(Color(float(i) / 12, 0, 1, 1));
      dealer().*r.loaded = true;
      // Remembered in row order, so that pictures[size_t(type)] is the creative of that type.
      pictures.push_back(dealer().*r.creative);
      ++i;
    }
  }
  std::vector<std::shared_ptr<Texture>> pictures;
};

TEST_P(SlotRows, TheSlotShowsItsOwnCreativeAndOpensItsOwnPackage) {
  const SlotRow& r = GetParam();
  loadSlot(r.type);
  // Needs a loaded scene, and must run before enable() for its values to count.
  everyRowDistinct();
  enable();
  ASSERT_TRUE(shown());
  // All twelve creatives are loaded and differ, so reading a neighbouring row's field gives a
  // wrong picture instead of passing by luck.
  EXPECT_EQ(picture(), pictures[size_t(r.type)]) << "another row's creative";
  tap();
  ASSERT_EQ(opened().size(), 1u);
  EXPECT_EQ(opened()[0], std::string(kStore) + "com.example." + r.name + "&referrer=utm_source=TarmacRun_" + r.name);
}

TEST_P(SlotRows, ItsOwnSwitchesFlagAndModeDecide) {
  const SlotRow& r = GetParam();
  loadSlot(r.type);
  everyRowDistinct();
  // From here each step changes fields of this row alone, while the other families stay fully
  // switched on. A slot that read another family's field would give a different result.
  config().*r.family = false;  // its family off: the fallback shows the built-in
  enable();
  ASSERT_TRUE(shown());
  EXPECT_EQ(picture(), builtIn) << "the family switch is the row's";
  slot->gameObject().setActive(false);
  config().*r.fallback = false;  // and its fallback off: nothing
  enable();
  EXPECT_FALSE(shown()) << "the fallback switch is the row's";
  slot->gameObject().setActive(false);
  // The fallback is still off, so once the family is on again only the loaded flag can be what
  // hides the slot.
  config().*r.family = true;
  dealer().*r.loaded = false;  // its creative not loaded, no fallback: nothing
  enable();
  EXPECT_FALSE(shown()) << "the loaded flag is the row's";
  slot->gameObject().setActive(false);
  dealer().*r.loaded = true;
  // With the creative loaded again, another family's mode, still "OnOff", would bring up the
  // creative; the built-in picture proves that this row's mode was read. The fallback is off and
  // is not needed in this mode.
  config().*r.mode = "OffOn";  // its mode: the built-in
  enable();
  ASSERT_TRUE(shown());
  EXPECT_EQ(picture(), builtIn) << "the mode field is the row's";
}

// Each test runs once per table row and carries the slot type's name, so a failure names the row
// to look at.
INSTANTIATE_TEST_SUITE_P(Types, SlotRows, ::testing::ValuesIn(kSlotRows),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace tr::test
