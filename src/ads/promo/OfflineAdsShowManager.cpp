/*
 * Serves the five moments through one routine: each show operation hands Show a constant table of
 * member pointers, so the moments differ only in the members they name. Show reads the switch and
 * mode from the live AdsDataManager, settles on a picture and address, copies the template under
 * the top canvas and wires its button to TaskOnClick. The lookups come before the copy, so a
 * moment that is switched off, or has no canvas, engine or template, puts nothing on screen.
 */
#include "ads/promo/OfflineAdsShowManager.h"

#include "ads/core/AdsDataManager.h"
#include "ads/promo/OfflineAdDealer.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/os/os.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace tr {
TR_REGISTER(OfflineAdsShowManager)

using Self = OfflineAdsShowManager;
using D = AdsDataManager;
using C = OfflineAdDealer;
using TexturePtr = std::shared_ptr<Texture>;

// What one moment reads: its switch and mode, the built-in image and
// address, the creative with its flag, and the configured address.
struct OfflineAdsShowManager::Moment {
  // Pointers to members, not values: Show applies them to the live configuration, manager and
  // dealer at each call, so a value changed during the run counts from the next call on.
  bool D::*onOff;
  std::string D::*mode;
  TexturePtr Self::*builtInImage;
  std::string Self::*builtInLink;
  TexturePtr C::*creative;
  bool C::*loaded;
  std::string D::*configuredLink;
};

namespace {

constexpr OfflineAdsShowManager::Moment kLoading{
    &D::OfflineLoadingInterstitialAdsOnOff, &D::OfflineLoadingAds,     &Self::APK_LoadingInterTexture,
    &Self::APK_LoadingInterLink,            &C::loadingInterAdTexture, &C::loadingInterAdTextureLoaded,
    &D::loadingInterAdTargetLink};
constexpr OfflineAdsShowManager::Moment kFail{
    &D::OfflineFailInterstitialAdsOnOff, &D::OfflineFailAds,     &Self::APK_FailInterTexture,
    &Self::APK_FailInterLink,            &C::failInterAdTexture, &C::failInterAdTextureLoaded,
    &D::failInterAdTargetLink};
constexpr OfflineAdsShowManager::Moment kPause{
    &D::OfflinePausegInterstitialAdsOnOff, &D::OfflinePauseAds,     &Self::APK_PauseInterTexture,
    &Self::APK_PauseInterLink,             &C::pauseInterAdTexture, &C::pauseInterAdTextureLoaded,
    &D::pauseInterAdTargetLink};
constexpr OfflineAdsShowManager::Moment kComplete{
    &D::OfflineCompleteInterstitialAdsOnOff, &D::OfflineCompleteAds,     &Self::APK_CompleteInterTexture,
    &Self::APK_CompleteInterLink,            &C::completeInterAdTexture, &C::completeInterAdTextureLoaded,
    &D::completeInterAdTargetLink};
constexpr OfflineAdsShowManager::Moment kExit{
    &D::OfflineExitInterstitialAdsOnOff, &D::OfflineExitAds,     &Self::APK_ExitInterTexture,
    &Self::APK_ExitInterLink,            &C::exitInterAdTexture, &C::exitInterAdTextureLoaded,
    &D::exitInterAdTargetLink};

// The canvas drawn last (highest sorting order, the later one on a tie), so
// the interstitial stands over everything on screen.
Canvas* topCanvas() {
  World* w = World::current();
  Canvas* top = nullptr;
  // With no current world the result stays null and Show stops. For sorting orders 0, 5, 5, 2 the
  // third canvas wins, because >= lets an equal later one replace the earlier.
  if (w)
    for (Canvas* c : w->findObjectsOfType<Canvas>())
      if (c->isActiveAndEnabled() && (!top || c->sortingOrder >= top->sortingOrder)) top = c;
  return top;
}

}  // namespace

void OfflineAdsShowManager::awake() { Instance.registerFirst(*this); }

void OfflineAdsShowManager::ShowLoadingAd() { Show(kLoading); }
void OfflineAdsShowManager::ShowFailAd() { Show(kFail); }
void OfflineAdsShowManager::ShowPauseAd() { Show(kPause); }
void OfflineAdsShowManager::ShowCompleteAd() { Show(kComplete); }
void OfflineAdsShowManager::ShowExitAd() { Show(kExit); }

void OfflineAdsShowManager::Show(const Moment& m) {
  AdsDataManager* config = AdsDataManager::Instance.get();
  if (!config || !(config->*m.onOff)) return;
  Canvas* canvas = topCanvas();
  Engine* engine = Engine::current();
  if (!canvas || !engine) return;
  GameObject* tpl = OfflineInterAd.get();  // loaded on first use; a missing one is logged
  if (!tpl) return;

  // Picture and address change only as a pair: both start as the built-in ones and both are
  // replaced below, so a tap never opens the address that belongs to the other picture.
  TexturePtr picture = this->*m.builtInImage;
  std::string address = this->*m.builtInLink;
  if (config->*m.mode == "OnOff")
    if (OfflineAdDealer* dealer = OfflineAdDealer::Instance.get(); dealer && dealer->*m.loaded) {
      picture = dealer->*m.creative;
      address = config->*m.configuredLink;
    }

  GameObject* shown = engine->instantiate(*tpl, canvas->gameObject().ref());
  if (!shown) return;
  Button* tap = shown->getComponentInChildren<Button>(true);
  if (!tap) {
    logError("the interstitial template '" + OfflineInterAd.name + "' has no button");
    return;
  }
  // A button without an Image keeps its template look but still gets its tap action below.
  if (auto* image = tap->gameObject().getComponent<Image>()) image->sprite = std::move(picture);
  // The tap comes later, when this manager may be gone, so the listener holds a handle and checks
  // it. The address is captured by value: a configuration change after this point does not alter
  // an interstitial already shown.
  Ref<OfflineAdsShowManager> self(this);
  tap->onClick.addListener([self, address] {
    if (auto* manager = self.get()) manager->TaskOnClick(address);
  });
}

void OfflineAdsShowManager::TaskOnClick(const std::string& targetAddress) { Os::openUrl(targetAddress); }

}  // namespace tr
