// A cross-promotion banner slot: one icon, small or large slot of the menus
// and panels. Each time the slot's object is switched on it builds a fresh
// button from `adTemplate` under itself, placed where the marker `adPos`
// stands, and decides from the ad configuration and the creative cache
// whether the button shows the downloaded creative (tap: the configured
// store package) or the built-in `adTexture` (tap: `packageName`), or stays
// hidden. Switching the object off destroys the button, so the next switch-on
// reflects the configuration and cache of that moment.
//
// The template must carry a RectTransform, an Image (it gets the picture)
// and a Button (it gets the one tap action).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/prefab_ref.h"
#include "platform/core/reflect.h"
#include "platform/render/texture.h"
#include "platform/ui/rect_transform.h"

namespace tr {

class OfflineAdOnOffController : public Component {
 public:
  TR_COMPONENT(OfflineAdOnOffController)

  // The slot types; the name of the value is written into the store link's
  // referrer ("Icon_1" ... "Large_4").
  enum class AdType : int32_t {
    Icon_1 = 0, Icon_2 = 1, Icon_3 = 2, Icon_4 = 3,
    Small_1 = 4, Small_2 = 5, Small_3 = 6, Small_4 = 7,
    Large_1 = 8, Large_2 = 9, Large_3 = 10, Large_4 = 11,
  };
  // The app store's product-page address for a package identifier: the
  // package name follows it directly.
  static constexpr const char* kStorePageAddress = "https://play.google.com/store/apps/details?id=";

  AdType whichAd = AdType::Icon_1;
  PrefabRef adTemplate;
  Ref<RectTransform> adPos;  // anchors, pivot, position and rotation the button copies
  std::string packageName;   // store package of the built-in ad
  std::shared_ptr<Texture> adTexture;  // the built-in image
  ObjectRef ad;              // the button built while the slot is on; empty otherwise
  // The store's product-page address the package identifier is appended to
  // (a setting of the slot; the Android store's page by default).
  std::string storePageAddress = kStorePageAddress;

  void onEnable() override;
  void onDisable() override;

  // Opens the store page of package `targetAddress`, with the referrer
  // "<product name without white space>_<slot type>". The only tap action.
  void TaskOnClick(const std::string& targetAddress);
  // The address TaskOnClick opens for this product name.
  std::string StoreLink(const std::string& targetAddress, const std::string& productName) const;

  // "Icon_1" ... "Large_4"; empty for a value outside the twelve.
  static std::string_view AdTypeName(AdType t);
  // The text without any Unicode white-space character (UTF-8 in and out).
  static std::string WithoutWhiteSpace(std::string_view text);

  static void reflect(TypeBuilder<OfflineAdOnOffController>& t) {
    t.field("whichAd", &OfflineAdOnOffController::whichAd)
        .field("adTemplate", &OfflineAdOnOffController::adTemplate)
        .field("adPos", &OfflineAdOnOffController::adPos)
        .field("packageName", &OfflineAdOnOffController::packageName)
        .field("adTexture", &OfflineAdOnOffController::adTexture)
        .field("storePageAddress", &OfflineAdOnOffController::storePageAddress)
        .op("TaskOnClick", &OfflineAdOnOffController::TaskOnClick);
  }

 private:
  void buildButton();
  void configureButton();
};

}  // namespace tr
