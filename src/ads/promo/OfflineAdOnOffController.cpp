/*
 * Builds a banner slot's button in two guarded steps and turns a tap into a store link. onEnable
 * first copies and places the template, switched off, and then picks the picture and package from
 * the table row of the slot's type. The choice is made once per switch-on, so a download that
 * finishes later shows only after the slot is switched off and on again. The ad handle links the
 * steps: configuring needs it, and onDisable destroys what it names.
 */
#include "ads/promo/OfflineAdOnOffController.h"

#include "ads/core/AdsDataManager.h"
#include "ads/core/GuardedStep.h"
#include "ads/promo/OfflineAdDealer.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/font/utf8.h"
#include "platform/os/os.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"

namespace tr {
TR_REGISTER(OfflineAdOnOffController)

namespace {

using AdType = OfflineAdOnOffController::AdType;
using TexturePtr = std::shared_ptr<Texture>;

// What one slot type reads: the family switch, the creative and its flag,
// the configured store package, the display mode and the fallback switch.
struct SlotRow {
  bool AdsDataManager::*familySwitch;
  TexturePtr OfflineAdDealer::*creative;
  bool OfflineAdDealer::*loaded;
  std::string AdsDataManager::*storePackage;
  std::string AdsDataManager::*mode;
  bool AdsDataManager::*fallbackSwitch;
};

using D = AdsDataManager;
using C = OfflineAdDealer;
// Rows are found by position, so they must follow the values of AdType: Small_2 is 5 and reads the
// sixth row. Slots of one family share its switches and mode, and differ in creative, flag and
// store package.
constexpr SlotRow kRows[] = {
    {&D::OfflineIconBannerAdsOnOff, &C::iconAdTexture1, &C::iconAdTextureLoaded1, &D::iconAdTargetLink1,
     &D::OfflineIconBannerAds, &D::OfflineIconBannerAdsOnOff_1},
    {&D::OfflineIconBannerAdsOnOff, &C::iconAdTexture2, &C::iconAdTextureLoaded2, &D::iconAdTargetLink2,
     &D::OfflineIconBannerAds, &D::OfflineIconBannerAdsOnOff_1},
    {&D::OfflineIconBannerAdsOnOff, &C::iconAdTexture3, &C::iconAdTextureLoaded3, &D::iconAdTargetLink3,
     &D::OfflineIconBannerAds, &D::OfflineIconBannerAdsOnOff_1},
    {&D::OfflineIconBannerAdsOnOff, &C::iconAdTexture4, &C::iconAdTextureLoaded4, &D::iconAdTargetLink4,
     &D::OfflineIconBannerAds, &D::OfflineIconBannerAdsOnOff_1},
    {&D::OfflineSmallBannerAdsOnOff, &C::smallAdTexture1, &C::smallAdTextureLoaded1, &D::smallAdTargetLink1,
     &D::OfflineSmallBannerAds, &D::OfflineSmallBannerAdsOnOff_1},
    {&D::OfflineSmallBannerAdsOnOff, &C::smallAdTexture2, &C::smallAdTextureLoaded2, &D::smallAdTargetLink2,
     &D::OfflineSmallBannerAds, &D::OfflineSmallBannerAdsOnOff_1},
    {&D::OfflineSmallBannerAdsOnOff, &C::smallAdTexture3, &C::smallAdTextureLoaded3, &D::smallAdTargetLink3,
     &D::OfflineSmallBannerAds, &D::OfflineSmallBannerAdsOnOff_1},
    {&D::OfflineSmallBannerAdsOnOff, &C::smallAdTexture4, &C::smallAdTextureLoaded4, &D::smallAdTargetLink4,
     &D::OfflineSmallBannerAds, &D::OfflineSmallBannerAdsOnOff_1},
    {&D::OfflineLargeBannerAdsOnOff, &C::largeAdTexture1, &C::largeAdTextureLoaded1, &D::largeAdTargetLink1,
     &D::OfflineLargeBannerAds, &D::OfflineLargeBannerAdsOnOff_1},
    {&D::OfflineLargeBannerAdsOnOff, &C::largeAdTexture2, &C::largeAdTextureLoaded2, &D::largeAdTargetLink2,
     &D::OfflineLargeBannerAds, &D::OfflineLargeBannerAdsOnOff_1},
    {&D::OfflineLargeBannerAdsOnOff, &C::largeAdTexture3, &C::largeAdTextureLoaded3, &D::largeAdTargetLink3,
     &D::OfflineLargeBannerAds, &D::OfflineLargeBannerAdsOnOff_1},
    {&D::OfflineLargeBannerAdsOnOff, &C::largeAdTexture4, &C::largeAdTextureLoaded4, &D::largeAdTargetLink4,
     &D::OfflineLargeBannerAds, &D::OfflineLargeBannerAdsOnOff_1},
};

// Also indexed by AdType, so the order must match the enum. The text goes into the referrer, and
// changing it changes what the store link reports.
constexpr std::string_view kNames[] = {"Icon_1",  "Icon_2",  "Icon_3",  "Icon_4",  "Small_1", "Small_2",
                                       "Small_3", "Small_4", "Large_1", "Large_2", "Large_3", "Large_4"};

// Throws for a value outside the table, which can come from the reflected whichAd field. The
// guarded step in onEnable catches it, and the button stays hidden.
const SlotRow& rowOf(AdType t) {
  const auto i = int32_t(t);
  if (i < 0 || i >= int32_t(std::size(kRows))) throw AdKitMissing("no slot type " + std::to_string(i));
  return kRows[i];
}

// Unicode's White_Space characters.
bool isWhiteSpace(char32_t c) {
  // The range from 0x2000 ends at 0x200A, so the zero-width space U+200B is kept.
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

}  // namespace

// Gives empty text where rowOf throws, so a link can still be built for an unknown type.
std::string_view OfflineAdOnOffController::AdTypeName(AdType t) {
  const auto i = int32_t(t);
  return i >= 0 && i < int32_t(std::size(kNames)) ? kNames[i] : std::string_view{};
}

// Decodes one character at a time but copies its original bytes, so the kept text is not encoded
// anew. "My Game 2" becomes "MyGame2".
std::string OfflineAdOnOffController::WithoutWhiteSpace(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // The loop has no step of its own, because decodeUtf8Next moves pos past the character it reads.
  for (size_t pos = 0; pos < text.size();) {
    const size_t start = pos;
    if (!isWhiteSpace(decodeUtf8Next(text, pos))) out.append(text.substr(start, pos - start));
  }
  return out;
}

void OfflineAdOnOffController::onEnable() {
  // A failure after the button exists ends the set-up silently; the button
  // stays as far as it got (switched off unless it was already shown).
  silentStep([&] { buildButton(); });
  // A separate step, so that a failure while placing the button does not prevent configuring it.
  // Without a button there is nothing to configure.
  if (ad) silentStep([&] { configureButton(); });
}

void OfflineAdOnOffController::onDisable() {
  if (GameObject* o = ad.get()) o->world().destroy(o->ref());
  ad.reset();
}

void OfflineAdOnOffController::buildButton() {
  GameObject* tpl = adTemplate.get();
  Engine* engine = Engine::current();
  if (!tpl || !engine) throw AdKitMissing("no ad template");
  GameObject* button = engine->instantiate(*tpl, gameObject().ref());
  if (!button) throw AdKitMissing("the ad template could not be copied");
  // Stored before the placing begins, so that onDisable can destroy the button even if a later
  // line fails.
  ad = button->ref();
  auto* rect = button->getComponent<RectTransform>();
  RectTransform* pos = adPos.get();
  // The marker is optional: without it the button keeps the template's own placement. The size is
  // not copied in either case.
  if (rect && pos) {
    rect->anchorMax = pos->anchorMax;
    rect->anchorMin = pos->anchorMin;
    rect->pivot = pos->pivot;
    rect->anchoredPosition = pos->anchoredPosition;
    rect->rotation = pos->rotation;
  }
  // Stays off until configureButton has a picture for it, so an undecided slot does not show the
  // bare template.
  button->setActive(false);
}

void OfflineAdOnOffController::configureButton() {
  GameObject* button = ad.get();
  const SlotRow& row = rowOf(whichAd);
  AdsDataManager* config = AdsDataManager::Instance.get();
  // Every check that throws comes before show can run, so a failed check leaves the button hidden.
  if (!config) throw AdKitMissing("no ad configuration");
  auto* image = button->getComponentInChildren<Image>(true);
  auto* tap = button->getComponentInChildren<Button>(true);
  if (!image || !tap) throw AdKitMissing("the ad template has no image or no button");

  // Shows the button with this picture; a tap opens this package's page.
  auto show = [&](TexturePtr picture, std::string package) {
    image->sprite = std::move(picture);
    // The listener outlives this call, so it holds a handle to the slot and its own copy of the
    // package name.
    Ref<OfflineAdOnOffController> self(this);
    tap->onClick.addListener([self, package] {
      if (auto* slot = self.get()) slot->TaskOnClick(package);
    });
    // Switched on last, when the picture and the tap action are both in place.
    button->setActive(true);
  };

  // No creative cache counts as nothing downloaded: the built-in ad.
  OfflineAdDealer* dealer = OfflineAdDealer::Instance.get();
  const bool loaded = dealer && dealer->*row.loaded;
  // With the family switched on and the creative loaded, the mode alone decides and the fallback
  // switch is not read. If either is missing, only the fallback switch counts, so a slot still
  // waiting for its download shows the built-in ad when that switch is on and nothing when it is
  // off.
  if (config->*row.familySwitch && loaded) {
    const std::string& mode = config->*row.mode;
    // This mode shows the built-in ad even though a creative is ready.
    if (mode == "OffOn") {
      show(adTexture, packageName);
    } else if (mode == "OnOff") {
      // Once the picture is in the button's Image, the creative has a second owner, and
      // dropUnshown passes over it. An empty creative falls back to the built-in ad together with
      // its own package, so picture and link stay matched.
      TexturePtr creative = dealer->*row.creative;
      if (creative)
        show(creative, config->*row.storePackage);
      else
        show(adTexture, packageName);
    }
    // Any other mode leaves the slot hidden.
  } else if (config->*row.fallbackSwitch) {
    show(adTexture, packageName);
  }
}

// The page address must already contain a query, because the referrer is joined on with an
// ampersand. For package com.example.game, product "My Game" and slot Small_2, the page address is
// followed by com.example.game&referrer=utm_source=MyGame_Small_2.
std::string OfflineAdOnOffController::StoreLink(const std::string& targetAddress,
                                                const std::string& productName) const {
  return storePageAddress + targetAddress + "&referrer=utm_source=" + WithoutWhiteSpace(productName) + "_" +
         std::string(AdTypeName(whichAd));
}

// The product name is read at the moment of the tap, while the package was fixed when the button
// was configured.
void OfflineAdOnOffController::TaskOnClick(const std::string& targetAddress) {
  Os::openUrl(StoreLink(targetAddress, Os::productName()));
}

}  // namespace tr
