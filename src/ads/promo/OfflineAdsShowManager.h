// The cross-promotion interstitials: full-screen images of our other games
// shown over the current screen at loading, fail, pause, complete and exit.
// Each show operation, when its switch is on, copies the template
// `OfflineInterAd` onto the topmost canvas of the loaded scenes (drawn over
// everything there) and gives it either the downloaded creative with the
// configured address ("OnOff", when the creative is loaded) or the built-in
// image with the built-in address (every other case). The manager keeps
// nothing of what it showed: every call stacks one more interstitial, and
// the template's own close control removes it.
//
// The template: its first Button (scene order) is the creative; its Image
// gets the picture and its tap opens the address unchanged. Any later
// button is free for closing (OfflineInterAdClose).
//
// One persistent instance, like the creative cache (Instance).
#pragma once
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/single_instance.h"
#include "platform/core/prefab_ref.h"
#include "platform/core/reflect.h"
#include "platform/render/texture.h"

namespace tr {

class OfflineAdsShowManager : public Component {
 public:
  TR_COMPONENT(OfflineAdsShowManager)
  static inline SingleInstance<OfflineAdsShowManager> Instance;

  PrefabRef OfflineInterAd;
  std::shared_ptr<Texture> APK_PauseInterTexture, APK_LoadingInterTexture, APK_FailInterTexture,
      APK_CompleteInterTexture, APK_ExitInterTexture;
  std::string APK_PauseInterLink, APK_LoadingInterLink, APK_FailInterLink, APK_CompleteInterLink,
      APK_ExitInterLink;

  void awake() override;

  void ShowLoadingAd();
  void ShowFailAd();
  void ShowPauseAd();
  void ShowCompleteAd();
  void ShowExitAd();
  // Opens the address unchanged; every tap action does this.
  void TaskOnClick(const std::string& targetAddress);

  static void reflect(TypeBuilder<OfflineAdsShowManager>& t) {
    t.field("OfflineInterAd", &OfflineAdsShowManager::OfflineInterAd)
        .field("APK_PauseInterTexture", &OfflineAdsShowManager::APK_PauseInterTexture)
        .field("APK_LoadingInterTexture", &OfflineAdsShowManager::APK_LoadingInterTexture)
        .field("APK_FailInterTexture", &OfflineAdsShowManager::APK_FailInterTexture)
        .field("APK_CompleteInterTexture", &OfflineAdsShowManager::APK_CompleteInterTexture)
        .field("APK_ExitInterTexture", &OfflineAdsShowManager::APK_ExitInterTexture)
        .field("APK_PauseInterLink", &OfflineAdsShowManager::APK_PauseInterLink)
        .field("APK_LoadingInterLink", &OfflineAdsShowManager::APK_LoadingInterLink)
        .field("APK_FailInterLink", &OfflineAdsShowManager::APK_FailInterLink)
        .field("APK_CompleteInterLink", &OfflineAdsShowManager::APK_CompleteInterLink)
        .field("APK_ExitInterLink", &OfflineAdsShowManager::APK_ExitInterLink)
        .op("ShowLoadingAd", &OfflineAdsShowManager::ShowLoadingAd)
        .op("ShowFailAd", &OfflineAdsShowManager::ShowFailAd)
        .op("ShowPauseAd", &OfflineAdsShowManager::ShowPauseAd)
        .op("ShowCompleteAd", &OfflineAdsShowManager::ShowCompleteAd)
        .op("ShowExitAd", &OfflineAdsShowManager::ShowExitAd)
        .op("TaskOnClick", &OfflineAdsShowManager::TaskOnClick);
  }

  // What one moment reads (defined with the five moments).
  struct Moment;

 private:
  void Show(const Moment& m);
};

}  // namespace tr
