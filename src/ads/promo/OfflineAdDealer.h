// The cross-promotion creative cache: downloads the images of the
// switched-on cross-promotion groups from the addresses of the ad
// configuration and keeps them, with one loaded flag each, in memory for the
// whole run. The banner slots and the cross-promotion interstitials read
// them through Instance; they never download anything themselves.
//
// One persistent instance: the first dealer created registers as Instance
// and survives scene loads; a later copy destroys its own object.
//
// Each download routine waits (once per frame, without a time limit) for
// its address, downloads and decodes the image, and on success stores the
// image first and sets its flag one wait later. A network error, a server
// error status and an answer that is not a PNG or JPEG image alike log the
// request's error text and leave the flag false. Addresses are outside
// input: the image request's limits apply (http/https only, redirects,
// size, time and image-side caps). Nothing downloaded is written to disk.
#pragma once
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/single_instance.h"
#include "platform/core/reflect.h"
#include "platform/net/image_request.h"
#include "platform/render/texture.h"

namespace tr {

class AdsDataManager;

class OfflineAdDealer : public Component {
 public:
  TR_COMPONENT(OfflineAdDealer)
  static inline SingleInstance<OfflineAdDealer> Instance;

  using TexturePtr = std::shared_ptr<Texture>;
  // The images; each meaningful only while its flag below is true.
  TexturePtr exitInterAdTexture, loadingInterAdTexture, failInterAdTexture, pauseInterAdTexture,
      completeInterAdTexture;
  TexturePtr iconAdTexture1, smallAdTexture1, largeAdTexture1, iconAdTexture2, smallAdTexture2, largeAdTexture2,
      iconAdTexture3, smallAdTexture3, largeAdTexture3, iconAdTexture4, smallAdTexture4, largeAdTexture4;

  bool exitInterAdTextureLoaded = false, loadingInterAdTextureLoaded = false, failInterAdTextureLoaded = false,
       pauseInterAdTextureLoaded = false, completeInterAdTextureLoaded = false;
  bool iconAdTextureLoaded1 = false, smallAdTextureLoaded1 = false, largeAdTextureLoaded1 = false,
       iconAdTextureLoaded2 = false, smallAdTextureLoaded2 = false, largeAdTextureLoaded2 = false,
       iconAdTextureLoaded3 = false, smallAdTextureLoaded3 = false, largeAdTextureLoaded3 = false,
       iconAdTextureLoaded4 = false, smallAdTextureLoaded4 = false, largeAdTextureLoaded4 = false;

  // The limits every download runs under (the image request's defaults).
  ImageRequestLimits limits;
  // Each creative is scaled down, when it is decoded, to the box of the
  // slot that shows it (pixels on the 1280x720 reference canvas), and all
  // that are kept stay within creativeBudgetBytes of pixels: one that would
  // not fit is refused like a failed download (logged, flag left false), so
  // its slot shows the built-in picture. The interstitials' box is below
  // their 1120x630 frame so that all seventeen fit the budget together.
  struct Box {
    int width, height;
  };
  Box iconBox{150, 150}, smallBox{384, 60}, largeBox{300, 250}, interstitialBox{720, 405};
  size_t creativeBudgetBytes = size_t(8) << 20;
  // Pixel bytes of the creatives held now.
  size_t keptCreativeBytes() const;

  void awake() override;

  // Starts the downloads of the switched-on groups, in the fixed order:
  // icons, small, large, then the loading, fail, pause, complete and exit
  // interstitials. A group whose routines cannot be started is skipped
  // without a message; the later groups still start. Calling it again
  // starts a new set; the last download to end wins.
  void GetAds();

  // Low memory: forgets every creative nothing on screen holds (its flag
  // goes false, so no slot shows it until the next GetAds); returns how many.
  size_t dropUnshown();

  static void reflect(TypeBuilder<OfflineAdDealer>& t);

 private:
  Routine GetIconAdTexture1();
  Routine GetIconAdTexture2();
  Routine GetIconAdTexture3();
  Routine GetIconAdTexture4();
  Routine GetSmallAdTexture1();
  Routine GetSmallAdTexture2();
  Routine GetSmallAdTexture3();
  Routine GetSmallAdTexture4();
  Routine GetLargeAdTexture1();
  Routine GetLargeAdTexture2();
  Routine GetLargeAdTexture3();
  Routine GetLargeAdTexture4();
  Routine GetLoadingTexture();
  Routine GetFailTexture();
  Routine GetPauseTexture();
  Routine GetCompleteTexture();
  Routine GetExitTexture();

  // One download: wait for the address, fetch, store the image, then the flag.
  Box boxFor(TexturePtr OfflineAdDealer::*image) const;
  Routine Download(std::string AdsDataManager::*address, TexturePtr OfflineAdDealer::*image,
                   bool OfflineAdDealer::*loaded);
};

}  // namespace tr
